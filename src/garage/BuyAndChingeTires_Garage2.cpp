/*
 * Prices, fits and sells one set of tyres, with GarageItemButton doing the steps shared with the
 * colour button. The price depends on the truck and the tyre number; onStart works it out once
 * into priceTire, which the label, the charge and the count-down then read. Trying and buying both
 * go through ChingeCarTires, which swaps the wheel pictures and records the choice only when the
 * tyres are owned.
 */
#include "garage/BuyAndChingeTires_Garage2.h"

#include "garage/AllSoundGarage2.h"
#include "garage/Garage2.h"
#include "garage/UpgradeSteps.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/SAVEandLOAD.h"

namespace {

// Indexed by tyre number minus one. The first two are 0, so those tyres cost the base price alone.
constexpr float kTireFactor[10] = {0, 0, 1, 1.5f, 2, 3, 5, 7, 10, 13};
constexpr GarageItemKind kTire{"tire",
                               10,
                               &SAVEandLOAD::storgeCarTires,
                               1,
                               "buyTireAnim",
                               &Garage2::tiresTextSelected,
                               &Garage2::checkmarkTiresObj,
                               &Garage2::tireNumber};
// Child of the buy group that shows the price.
constexpr size_t kPriceChild = 3;

}  // namespace

int32_t BuyAndChingeTires_Garage2::tirePrice(float basePrice, const std::optional<std::string>& truck,
                                             int tireNumber) {
    // For the third truck k is 2 and the amount 400; tyre 4 has factor 1.5, which adds 600 to the
    // base price. An unknown truck gives a negative index and adds nothing.
    int k = SAVEandLOAD::truckIndex(truck);
    // 200 for the first truck, 100 more for each one after it.
    float amount = k >= 0 ? static_cast<float>(200 + 100 * k) : 0.0f;
    float factor = tireNumber >= 1 && tireNumber <= 10 ? kTireFactor[tireNumber - 1] : 0.0f;
    // The volatile steps force the product to be rounded to a float before the addition. Fused or
    // wider arithmetic could otherwise shift the sum and change the whole price.
    volatile float product = amount * factor;
    volatile float sum = basePrice + product;
    return UpgradeSteps::whole(sum);
}

GarageItemButton BuyAndChingeTires_Garage2::button() {
    return {.owner = *this,
            .kind = kTire,
            .garage2 = garage2,
            .saveAndLoad = saveAndLoad,
            .subPriceText = subPriceTireText,
            .subPriceInt = subPriceTireInt,
            .buyGroup = buttonBuyTireObj,
            .ownedMark = boughtTireObj,
            .pay = pay_};
}

void BuyAndChingeTires_Garage2::onStart() {
    GarageItemButton b = button();
    if (saveAndLoad)
        priceTire = tirePrice(saveAndLoad->intPriceTiresText, saveAndLoad->carNameSelect, b.key());
    // The label must be found before its text can be set and then copied to the count-down's
    // label.
    priceTireText = b.findParts(kPriceChild);
    if (priceTireText) priceTireText->text = std::to_string(priceTire);
    if (subPriceTireText && priceTireText) subPriceTireText->text = priceTireText->text;
    // Switches the owned mark that ColorTireBackground reads next, so the order matters.
    b.showOwned(b.owned());
    ColorTireBackground();
    CheckmarkSelectTires00();
}

void BuyAndChingeTires_Garage2::ColorTireBackground() {
    hh::GameObject* back = gameObject->child(0);
    hh::Image* image = back ? back->getComponent<hh::Image>() : nullptr;
    // The inner picture is the background's own first child; either one may be missing and the
    // other is still coloured.
    hh::GameObject* inner = back ? back->child(0) : nullptr;
    hh::Image* innerImage = inner ? inner->getComponent<hh::Image>() : nullptr;
    bool mine = boughtTireObj && boughtTireObj->activeSelf();
    if (image) image->color = mine ? hh::Color(0, 1, 0.11f, 0.6f) : hh::Color(1, 0.08f, 0, 0.55f);
    if (innerImage)
        innerImage->color = mine ? hh::Color(0.3f, 0.17f, 0.18f, 0.69f) : hh::Color(0.14f, 0, 0, 0.69f);
}

void BuyAndChingeTires_Garage2::CheckmarkSelectTires00() {
    button().markSelected();
}

void BuyAndChingeTires_Garage2::CheckmarkSelectTires() {
    // Only the selection moves here; unlike the colour button's counterpart, this does not fit the
    // item to the truck.
    if (int n = button().key(); n && garage2) garage2->tireNumber = n;
    CheckmarkSelectTires00();
}

void BuyAndChingeTires_Garage2::ChingeCarTires() {
    playGarageSound(garage2, &AllSoundGarage2::chinge_wheel_Sound);
    GarageItemButton b = button();
    int n = b.key();
    if (n && garage2 && saveAndLoad) {
        // Keys start at 1 and the list at 0, so tyre 3 is tiers[2]. A number past the list's end
        // leaves the wheels as they are but is still selected.
        size_t i = static_cast<size_t>(n - 1);
        hh::Image* tyre = i < saveAndLoad->tiers.size() ? saveAndLoad->tiers[i] : nullptr;
        if (tyre)
            for (hh::Image* w : garage2->wheel)
                if (w) w->sprite = tyre->sprite;
        garage2->tireNumber = n;
    }
    if (b.owned()) {
        CheckmarkSelectTires00();
        SaveCarTiresSelected();
    }
}

void BuyAndChingeTires_Garage2::SaveCarTiresSelected() {
    button().recordSelected();
}

void BuyAndChingeTires_Garage2::BuyCarTires() {
    if (!saveAndLoad) return;
    GarageItemButton b = button();
    // Both arguments are the price stored by onStart, so the player is charged what the label
    // shows.
    if (!b.startPurchase(static_cast<float>(priceTire), priceTire)) return;
    ChingeCarTires();
    b.showOwned(true);
    CheckmarkSelectTires00();
    ColorTireBackground();
    // Comes after the fitting, so the save holds the recorded choice too.
    saveAndLoad->SavePlayer();
}

hh::Routine BuyAndChingeTires_Garage2::CunterSubPrice() {
    return GarageItemButton::countDown(button(), priceTire);
}

void BuyAndChingeTires_Garage2::settle() {
    button().settle();
}

void BuyAndChingeTires_Garage2::onDisable() {
    // A count-down still running when the button is disabled is finished at once.
    settle();
}

void BuyAndChingeTires_Garage2::onApplicationQuit() {
    button().quit();
}

void BuyAndChingeTires_Garage2::inspect(hh::Inspector& in) {
    in.field("subPriceTireInt", subPriceTireInt);
    in.field("priceTire", priceTire);
}
