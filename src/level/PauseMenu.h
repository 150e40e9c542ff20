// The pause button: freezes game time and silences the game while the pause panel is open.
#pragma once

#include "platform/Component.h"

namespace hh {
class GameObject;
class Button;
class Inspector;
}  // namespace hh
class SAVEandLOAD;

class PauseMenu : public hh::Component {
public:
    // Shared by every pause menu: the game is paused.
    static bool gameIsPause;

    hh::GameObject* pauseMenu = nullptr;
    SAVEandLOAD* saveandLoad = nullptr;
    hh::Button* Pause_Button = nullptr;

    void onStart() override;
    void inspect(hh::Inspector& in) override;

    // Pauses, or resumes when paused.
    void Pause_and_Resume_Game();
    // Always resumes.
    void Resume();
    // Hides the panel and lets time run, leaving the pause flag and the sound as they are.
    void Resume00();
};
