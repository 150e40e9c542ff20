/*
 * Ties one level button to the save data: onStart colours it from the finished levels, and a press
 * stores the choice and starts the stage.
 */
#include "navigation/LevelColorAndActive3.h"

#include <string>

#include "navigation/Levels3.h"
#include "navigation/loadingScript.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "progress/LevelKeys.h"
#include "progress/SAVEandLOAD.h"

void LevelColorAndActive3::onStart() {
    if (!saveAndLoad) return;
    hh::Button* button = gameObject->getComponent<hh::Button>();
    // This child's name is the level part of the key looked up below; without it or the button,
    // the colours stay as they were.
    hh::GameObject* marker = gameObject->child(1);
    if (!button || !marker) return;
    bool finished = listContains(saveAndLoad->storgeLevelComplate,
                                 saveAndLoad->carNameSelect.value_or("") + marker->name);
    if (finished) {
        button->normalColor = hh::Color(0.17f, 0.81f, 0.04f, 1);
        button->highlightedColor = hh::Color(0.43f, 1, 0, 1);
    } else {
        button->normalColor = hh::Color(0.89f, 0.15f, 0.12f, 1);
        button->highlightedColor = hh::Color(0.48f, 0.98f, 0.12f, 1);
    }
}

void LevelColorAndActive3::onFrame() {
    if (hh::Application::developerMode() && hh::Input::keyDown(hh::Key::H)) OnButtonLevelPressed();
}

void LevelColorAndActive3::OnButtonLevelPressed() {
    if (levelsScript && levelsScript->buttonClickSound) levelsScript->buttonClickSound->play();
    if (!saveAndLoad) return;
    // The button is named "Lock" + the level name: characters 4 to 13 are "Level (NN)".
    const std::string& name = gameObject->name;
    constexpr size_t kLock = 4;
    // LockLevel (03) yields Level (03). The length check matters because substr throws when it
    // starts past the end; a shorter name gives an empty level.
    std::string level = name.size() > kLock ? name.substr(kLock, keys::kLevelNameLength) : std::string();
    // Timer compares this string with keys::levelKey, so the truck-then-level form has to stay the
    // same for its thresholds to be found.
    saveAndLoad->levelSelected = saveAndLoad->carNameSelect.value_or("") + level;
    saveAndLoad->SavePlayer();
    if (saveAndLoad->loadingScript) saveAndLoad->loadingScript->LoadStageScene();
}
