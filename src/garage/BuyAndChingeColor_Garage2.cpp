/*
 * Paints the truck and sells one colour, leaving the steps it shares with the tyre button to
 * GarageItemButton. That object is built anew for each call, while the state that outlasts a call
 * stays in this component. Trying and buying both go through ChingeCarColor, which marks and
 * records the colour only when it is owned.
 */
#include "garage/BuyAndChingeColor_Garage2.h"

#include <string>

#include "garage/AllSoundGarage2.h"
#include "garage/Garage2.h"
#include "garage/UpgradeSteps.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/SAVEandLOAD.h"

namespace {
// The member pointers tell the shared code which list in the save and which Garage2 fields belong
// to colours. The values are positional, so they must follow the order of GarageItemKind's fields.
constexpr GarageItemKind kColor{"color",
                                12,
                                &SAVEandLOAD::storgeCarColor,
                                0,
                                "buyColorAnim",
                                &Garage2::colorTextSelected,
                                &Garage2::checkmarkColorObj,
                                &Garage2::colorNumber};
// Child of the buy group that shows the price.
constexpr size_t kPriceChild = 2;
}  // namespace

GarageItemButton BuyAndChingeColor_Garage2::button() {
    return {.owner = *this,
            .kind = kColor,
            .garage2 = garage2,
            .saveAndLoad = saveAndLoad,
            .subPriceText = colorSubPriceText,
            .subPriceInt = subPriceColorInt,
            .buyGroup = buttonBuyColoroObj,
            .ownedMark = boughtColorObj,
            .pay = pay_};
}

int32_t BuyAndChingeColor_Garage2::colorPrice() const {
    // Worked out afresh at each call, so the label, the charge and the count-down follow the same
    // base price; 0 without a save object.
    return saveAndLoad ? UpgradeSteps::price(saveAndLoad->intPriceColorText, 1) : 0;
}

void BuyAndChingeColor_Garage2::onStart() {
    GarageItemButton b = button();
    priceColorText = b.findParts(kPriceChild);
    if (priceColorText) priceColorText->text = std::to_string(colorPrice());
    // Has to come before ColorColorBackground, which reads ownership from the mark's active state.
    b.showOwned(b.owned());
    CheckmarkSelectColor00();
    ColorColorBackground();
}

void BuyAndChingeColor_Garage2::CheckmarkSelectColor00() {
    button().markSelected();
}

void BuyAndChingeColor_Garage2::ColorColorBackground() {
    hh::GameObject* back = gameObject->child(0);
    hh::Image* image = back ? back->getComponent<hh::Image>() : nullptr;
    if (!image) return;
    // A missing mark counts as not owned and gives the red background.
    bool mine = boughtColorObj && boughtColorObj->activeSelf();
    image->color = mine ? hh::Color(0.33f, 0.91f, 0.05f, 0.52f) : hh::Color(1, 0.14f, 0, 0.51f);
}

void BuyAndChingeColor_Garage2::CheckmarkSelectColor() {
    // A key of 0 means the button has no usable number, and the garage's selection is left alone.
    if (int n = button().key(); n && garage2) garage2->colorNumber = n;
    ChingeCarColor();
}

void BuyAndChingeColor_Garage2::ChingeCarColor() {
    playGarageSound(garage2, &AllSoundGarage2::chinge_color_Sound);
    GarageItemButton b = button();
    int n = b.key();
    if (n && garage2 && saveAndLoad) {
        const hh::Color& paint = *paintColor(*saveAndLoad, n);
        for (hh::Image* part : garage2->body)
            if (part) part->color = paint;
        garage2->colorNumber = n;
    }
    // A colour not yet owned is only tried on: the truck is painted, but nothing is recorded.
    if (b.owned()) {
        CheckmarkSelectColor00();
        SaveCarColorSelected();
    }
}

void BuyAndChingeColor_Garage2::SaveCarColorSelected() {
    button().recordSelected();
}

void BuyAndChingeColor_Garage2::BuyCarColor() {
    if (!saveAndLoad) return;
    GarageItemButton b = button();
    // When the purchase is refused, nothing below runs and the button stays as it was.
    if (!b.startPurchase(saveAndLoad->intPriceColorText, colorPrice())) return;
    ChingeCarColor();
    b.showOwned(true);
    CheckmarkSelectColor00();
    ColorColorBackground();
    // Saved last, so that the new selection is stored along with the purchase.
    saveAndLoad->SavePlayer();
}

hh::Routine BuyAndChingeColor_Garage2::CunterSubPrice() {
    return GarageItemButton::countDown(button(), colorPrice());
}

void BuyAndChingeColor_Garage2::settle() {
    button().settle();
}

void BuyAndChingeColor_Garage2::onDisable() {
    // Leaving in the middle of a count-down takes the remaining coins at once.
    settle();
}

void BuyAndChingeColor_Garage2::onApplicationQuit() {
    button().quit();
}

void BuyAndChingeColor_Garage2::inspect(hh::Inspector& in) {
    in.field("subPriceColorInt", subPriceColorInt);
}
