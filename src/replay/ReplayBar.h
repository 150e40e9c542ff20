// The playback bar of a replay, on the object "ReplayBar": pause and go on, restart, 1x / 2x / 4x,
// and the way out; it shows where the replay is and, at the end, whether it matched the run.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {
class Text;
class GameObject;
class RectTransform;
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
    // Where the bar (this object) and the verdict line sit on the screen: while the run plays, and
    // once it has ended, when the result card or a game-over panel fills the middle of the screen.
    struct Place {
        hh::Vec2 anchor;
        hh::Vec2 position;
    };
    hh::RectTransform* verdictBox = nullptr;
    Place barPlaying, barEnded, verdictPlaying, verdictEnded;

    // ---- Bound to the bar's buttons ----
    void PauseReplay();
    void RestartReplay();
    void ReplaySpeed(int speed);
    void ExitReplay();

    // Brings the texts up to date (after every window frame).
    void refresh();
    void inspect(hh::Inspector& in) override;

private:
    // Moves the bar and the verdict to their places for a run that has or has not ended.
    void place(bool ended);

    std::string shown_;
    bool placedEnded_ = false;
    bool placed_ = false;
};
