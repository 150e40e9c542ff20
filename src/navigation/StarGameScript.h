// The start menu's buttons: on to truck selection, the options panel with the volume slider, the
// notifications switch, and exit. Every way out writes the save file first.
#pragma once

#include "platform/Component.h"

namespace hh {
class GameObject;
class AudioSource;
}  // namespace hh
class SAVEandLOAD;
class AudioManger;

class StarGameScript : public hh::Component {
public:
    // ---- Set by the scene author ----
    SAVEandLOAD* saveAndLoad = nullptr;
    // The volume control (its slider is the options panel's volume slider).
    AudioManger* audioManger = nullptr;
    hh::GameObject* optionsObject = nullptr;
    hh::GameObject* ButtonCloseOptions = nullptr;
    hh::GameObject* onImage = nullptr;
    hh::GameObject* offImage = nullptr;
    hh::AudioSource* clickSound = nullptr;

    static constexpr int kCarSelectIndex = 2;
    // The stored setting that keeps the notifications switch: 1 on, 0 off.
    static constexpr const char* kNotificationsKey = "notifications";

    void onStart() override;

    // ---- Operations (bound to buttons) ----
    void GoToCarSelect();
    void Options();
    void CloseOptions();
    void notefactions();
    void ExitGame();

    hh::Routine GoToCarSelect0();
    hh::Routine ExitGame0();

private:
    void playClick();
    // gameVolume0 = the slider's value, then the save file is written.
    void keepVolume();
};
