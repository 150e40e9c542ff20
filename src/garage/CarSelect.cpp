/*
 * Fills a ten-row truck list and keeps its colours in step with the player's stars and balance. At
 * start it looks up the widgets, writes the star requirements into them and loads the save; after
 * that onFrame redraws the star total and recolours the rows from the store. Rows are matched by
 * index across the lists, so entry i of each belongs to the same truck. Without a store the frame
 * update does nothing.
 */
#include "garage/CarSelect.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/LevelKeys.h"
#include "progress/SAVEandLOAD.h"

namespace {
const hh::Color kRed{1, 0, 0, 1};
const hh::Color kGreen{0, 1, 0, 1};
}  // namespace

void CarSelect::onStart() {
    // The widgets must be found before the requirements are written, because RequiredStars skips
    // rows whose text is still null.
    GetComponent();
    RequiredStars();
    if (sAVEandLOAD) sAVEandLOAD->LoadPlayer();
    if (scrollCarSelect) scrollCarSelect->setValue(0);
}

void CarSelect::GetComponent() {
    if (hh::GameObject* o = hh::GameObject::find("allStarsEarnedSlider"))
        allStarsEarnedSlidar = o->getComponent<hh::Slider>();
    if (hh::GameObject* o = hh::GameObject::find("allStarsEarnedTEXT"))
        allStarsEarnedTEXT = o->getComponent<hh::Text>();
    for (size_t i = 0; i < 10; ++i) {
        // The author-set price text anchors the row: the star image is searched for below it and
        // the requirement text below that image, so a missing link leaves the ones after it null.
        hh::Text* price = priceText[i];
        starReqiuredColor[i] = price ? price->gameObject->getComponentInChildren<hh::Image>() : nullptr;
        requiredStarstext[i] = starReqiuredColor[i]
                                   ? starReqiuredColor[i]->gameObject->getComponentInChildren<hh::Text>()
                                   : nullptr;
        hh::GameObject* car = hh::GameObject::find(keys::truckId(static_cast<int>(i)));
        carsColor[i] = car ? car->getComponent<hh::Image>() : nullptr;
        CheckmarkSelected[i] =
            carsColor[i] ? carsColor[i]->gameObject->getComponentInChildren<hh::Toggle>(hh::FindInactive::yes)
                         : nullptr;
    }
}

void CarSelect::RequiredStars() {
    for (size_t i = 0; i < 10; ++i)
        if (requiredStarstext[i]) requiredStarstext[i]->text = std::to_string(starsRequired[i]);
}

void CarSelect::onFrame() {
    if (!sAVEandLOAD) return;
    int all = sAVEandLOAD->allStars;
    if (allStarsEarnedSlidar) allStarsEarnedSlidar->setValue(static_cast<float>(all));
    std::string shown = std::to_string(all);
    if (allStarsEarnedTEXT && allStarsEarnedTEXT->text != shown) allStarsEarnedTEXT->text = shown;
    PriceText();
    StarReqiuredText_and_Color();
}

void CarSelect::PriceText() {
    // A balance equal to the price counts as enough: 500 against 500 is green, 499 is red.
    for (size_t i = 0; i < 10; ++i)
        if (priceText[i])
            priceText[i]->color = sAVEandLOAD->Balance00 >= static_cast<float>(PriceInt[i]) ? kGreen : kRed;
}

void CarSelect::StarReqiuredText_and_Color() {
    for (size_t i = 0; i < 10; ++i) {
        const hh::Color& c = sAVEandLOAD->allStars < starsRequired[i] ? kRed : kGreen;
        if (requiredStarstext[i]) requiredStarstext[i]->color = c;
        if (starReqiuredColor[i]) starReqiuredColor[i]->color = c;
    }
}
