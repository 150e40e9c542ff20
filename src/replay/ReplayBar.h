// The playback bar of a replay, on the object "ReplayBar": pause and go on, restart, 1x / 2x / 4x,
// and the way out; it shows where the replay is and, at the end, whether it matched the run.
#pragma once

#include <string>

#include "platform/Component.h"

namespace hh {
class Text;
class GameObject;
}  // namespace hh
class ReplayPlayer;

class ReplayBar : public hh::Component {
public:
    ReplayPlayer* player = nullptr;
    hh::Text* statusText = nullptr;
    hh::Text* verdictText = nullptr;
    hh::Text* pauseText = nullptr;
    // The speed buttons' objects, the chosen one shown lit.
    hh::GameObject* speedButtons[3] = {nullptr, nullptr, nullptr};
    // `hillhaul replay` quits at the way out; in the game it goes back to the level selection.
    bool standalone = true;

    // ---- Bound to the bar's buttons ----
    void PauseReplay();
    void RestartReplay();
    void ReplaySpeed(int speed);
    void ExitReplay();

    // Brings the texts up to date (after every window frame).
    void refresh();
    void inspect(hh::Inspector& in) override;

private:
    std::string shown_;
};
