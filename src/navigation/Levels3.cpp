/*
 * Builds the level screen in one pass from the saved lists. onStart copies the selected truck
 * first, because lockState, stars and background all work from that copy, and it checks
 * saveAndLoad on behalf of the two that read it without a check of their own. Keys are the truck
 * followed by an object's name in the scene, so renaming a button, marker or star there cuts it
 * off from its saved entries.
 */
#include "navigation/Levels3.h"

#include "platform/Inspector.h"

#include "navigation/loadingScript.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/SAVEandLOAD.h"

void Levels3::onStart() {
    if (!saveAndLoad) return;
    car_n_select = saveAndLoad->carNameSelect;
    lockState();
    stars();
    background();
}

void Levels3::lockState() {
    if (!PanalLevelsSelected) return;
    const std::string truck = car_n_select.value_or("");
    for (size_t i = 0; i < 12; ++i) {
        hh::GameObject* button = PanalLevelsSelected->child(i + 1);
        // Child 1 is both the padlock that gets hidden and the marker whose name gives the level.
        LevelLockObj[i] = button ? button->child(1) : nullptr;
        LevelButton[i] = button ? button->getComponent<hh::Button>() : nullptr;
    }
    // Level 1 is always open.
    if (LevelLockObj[0]) LevelLockObj[0]->setActive(false);
    if (LevelButton[0]) LevelButton[0]->interactable = true;
    for (size_t i = 1; i < 12; ++i) {
        hh::GameObject* button = PanalLevelsSelected->child(i + 1);
        if (!button) continue;
        // Open when unlocked, and always once finished: a level the truck has finished never shows
        // its padlock (its marker child names the level).
        hh::GameObject* marker = button->child(1);
        // One list holds two kinds of key: the button's name stands for unlocked, the marker's for
        // finished.
        bool open = listContains(saveAndLoad->storgeLevelComplate, truck + button->name) ||
                    (marker && listContains(saveAndLoad->storgeLevelComplate, truck + marker->name));
        if (LevelLockObj[i]) LevelLockObj[i]->setActive(!open);
        if (LevelButton[i]) LevelButton[i]->interactable = open;
    }
}

void Levels3::stars() {
    const std::string truck = car_n_select.value_or("");
    hh::Image* happy[3] = {star1Happy, star2Happy, star3Happy};
    std::vector<hh::Image*>* rows[3] = {&star1, &star2, &star3};
    for (size_t s = 0; s < 3; ++s) {
        for (size_t k = 0; k < 12; ++k) {
            hh::GameObject* button = PanalLevelsSelected ? PanalLevelsSelected->child(k + 1) : nullptr;
            hh::GameObject* holder = button ? button->child(0) : nullptr;
            // The three stars sit at children 4, 5 and 6 of the holder.
            hh::GameObject* starObj = holder ? holder->child(3 + s + 1) : nullptr;
            hh::Image* image = starObj ? starObj->getComponent<hh::Image>() : nullptr;
            (*rows[s])[k] = image;
            if (!image) continue;
            hh::GameObject* marker = button->child(1);
            // A star entry alone is not enough, the level must be finished too. An earned star
            // with no happy image to copy from keeps its own sprite.
            bool earned = listContains(saveAndLoad->storgeStar, truck + starObj->name) && marker &&
                          listContains(saveAndLoad->storgeLevelComplate, truck + marker->name);
            if (earned && happy[s])
                image->sprite = happy[s]->sprite;
            else if (!earned)
                image->setEnabled(false);
        }
    }
}

void Levels3::background() {
    int k = SAVEandLOAD::truckIndex(car_n_select);
    // An index that matches no slot hides all the backgrounds.
    for (size_t i = 0; i < backgroundObj.size(); ++i)
        if (backgroundObj[i]) backgroundObj[i]->setActive(static_cast<int>(i) == k);
}

void Levels3::BackButton() {
    if (buttonClickSound) buttonClickSound->play();
    if (saveAndLoad && saveAndLoad->loadingScript)
        saveAndLoad->loadingScript->lLoadLevelSpeed(kCarSelectIndex);
}

void Levels3::inspect(hh::Inspector& in) {
    in.field("car_n_select", car_n_select);
}
