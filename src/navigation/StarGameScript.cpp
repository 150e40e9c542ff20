#include "navigation/StarGameScript.h"

#include "navigation/loadingScript.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "progress/SAVEandLOAD.h"

#include "level/AudioManger.h"

void StarGameScript::playClick() {
    if (clickSound) clickSound->play();
}

void StarGameScript::keepVolume() {
    if (!saveAndLoad) return;
    // The slider's value is the player's only once it shows the stored volume; before the options
    // panel has ever been open it is just the slider's initial value.
    if (audioManger && audioManger->soundMixer && audioManger->showsStoredVolume())
        saveAndLoad->gameVolume0 = audioManger->soundMixer->value();
    saveAndLoad->SavePlayer();
}

void StarGameScript::GoToCarSelect() {
    startRoutine(GoToCarSelect0());
}

hh::Routine StarGameScript::GoToCarSelect0() {
    if (saveAndLoad) saveAndLoad->SavePlayer();
    playClick();
    co_await hh::wait(0.1);
    if (saveAndLoad && saveAndLoad->loadingScript)
        saveAndLoad->loadingScript->lLoadLevelSpeed(kCarSelectIndex);
}

void StarGameScript::Options() {
    playClick();
    keepVolume();
    bool shown = optionsObject && optionsObject->activeSelf();
    if (optionsObject) optionsObject->setActive(!shown);
    if (ButtonCloseOptions) ButtonCloseOptions->setActive(!shown);
}

void StarGameScript::CloseOptions() {
    playClick();
    keepVolume();
    if (optionsObject && optionsObject->activeSelf()) {
        optionsObject->setActive(false);
        if (ButtonCloseOptions) ButtonCloseOptions->setActive(false);
    }
}

void StarGameScript::onStart() {
    // The switch shows the player's last choice (On in a new game).
    if (!onImage || !offImage) return;
    bool on = hh::Settings::getInt(kNotificationsKey, 1) != 0;
    onImage->setActive(on);
    offImage->setActive(!on);
}

void StarGameScript::notefactions() {
    playClick();
    if (!onImage || !offImage) return;
    bool on = onImage->activeSelf();
    onImage->setActive(!on);
    offImage->setActive(on);
    // Kept as a stored setting, so the choice survives a restart.
    hh::Settings::setInt(kNotificationsKey, on ? 0 : 1);
}

void StarGameScript::ExitGame() {
    playClick();
    if (saveAndLoad) saveAndLoad->SavePlayer();
    startRoutine(ExitGame0());
}

hh::Routine StarGameScript::ExitGame0() {
    co_await hh::wait(0.1);
    hh::Application::quit();
}
