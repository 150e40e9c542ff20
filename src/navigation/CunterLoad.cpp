/*
 * Shows the cargo count from the save object and colours it by what is left.
 */
#include "navigation/CunterLoad.h"

#include "platform/Inspector.h"

#include <string>

#include "platform/ui/Text.h"
#include "progress/SAVEandLOAD.h"

void CunterLoad::onStart() {
    startRoutine(Start0());
}

hh::Routine CunterLoad::Start0() {
    // The items raise BoxsCunt in their own onStart, so allBoxs is taken only after this delay;
    // read at once, it could miss some of them.
    co_await hh::wait(0.3);
    if (!saveAndLoad) co_return;
    if (totalItemText) {
        totalItemText->color = hh::Color(0, 1, 0, 1);
        totalItemText->text = std::to_string(saveAndLoad->CuntVegetablesWin);
    }
    if (currentItemText) currentItemText->text = std::to_string(saveAndLoad->BoxsCunt);
    allBoxs = saveAndLoad->BoxsCunt;
}

void CunterLoad::onFixedStep() {
    if (!saveAndLoad || !currentItemText) return;
    int32_t boxes = saveAndLoad->BoxsCunt;
    // Only a changed count is drawn again: the text's cache holds otherwise.
    std::string shown = std::to_string(boxes);
    if (currentItemText->text != shown) currentItemText->text = shown;
    // With 10 loaded and 7 required, 10 is green, 6 is red, and 9 to 7 keep the colour already
    // set.
    if (boxes == allBoxs)
        currentItemText->color = hh::Color(0, 1, 0, 1);
    else if (boxes < saveAndLoad->CuntVegetablesWin)
        currentItemText->color = hh::Color(1, 0, 0, 1);
}

void CunterLoad::inspect(hh::Inspector& in) {
    in.field("allBoxs", allBoxs);
}
