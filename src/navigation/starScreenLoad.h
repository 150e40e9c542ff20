// The start screen's loader: logs the network state, waits for the remote settings check, runs the
// first progress bar and then opens the start menu; the update prompt's buttons land here too.
#pragma once

#include "platform/Component.h"

namespace hh {
class GameObject;
class Slider;
class Text;
}  // namespace hh
class UpdateGameScripts;

// The game's name for the start screen's loader.
class starScreenLoad : public hh::Component {
public:
    // ---- Set by the scene author ----
    // The remote settings check; with none the start goes on as if nothing had been fetched.
    UpdateGameScripts* updateGame = nullptr;
    hh::Slider* loadSlider = nullptr;
    hh::Text* DescriptionUpdateText = nullptr;
    hh::Text* versoinUpdateText = nullptr;
    hh::GameObject* InternetPanel = nullptr;

    static constexpr int kStartMenuIndex = 1;

    // Empties the bar and logs how the device is connected.
    void onCreate() override;

    // ---- Operations ----
    // Called when the remote settings check is done: the bar runs once the check lets the game start.
    void StarGame();
    void Open_Url_Update();
    void Open_Url_Rate();
    void ExitApp();

    // ---- Routines ----
    hh::Routine starLoad();
    hh::Routine load();

    // Whether the remote settings check lets the game start (true without a check).
    bool updated() const;
};
