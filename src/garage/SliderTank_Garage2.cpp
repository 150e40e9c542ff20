/*
 * Runs the tank upgrade by handing this component's fields to the shared UpgradePanel code: each
 * call builds a fresh view of references, so results land in the fields, while purchase_ carries a
 * purchase from one call to the next.
 */
#include "garage/SliderTank_Garage2.h"

#include "garage/AllSoundGarage2.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Inspector.h"
#include "progress/SAVEandLOAD.h"

namespace {
// Needs static lifetime: the view keeps only a reference to it, and a routine holds that view
// across its waits.
constexpr UpgradeKind kTank{SliderTank_Garage2::kListEntry, &SAVEandLOAD::intPriceTankText, "buyTankAnim",
                            &AllSoundGarage2::buy_Tank_Sound};
}  // namespace

UpgradePanel SliderTank_Garage2::panel() {
    // The inner braces fill by position, and Images has the fill second while Tints has it third;
    // a swap would still compile but colour the wrong image.
    return {.owner = *this,
            .kind = kTank,
            .saveAndLoad = saveAndLoad,
            .garage2 = garage2,
            .images = {tankhighLight, tankImageFill, tankbackgroundFill, tankBackgroundIcon},
            .normal = {colorHighLight_Normal, colorBackgroundFill_Normal, colorFill_Normal,
                       colorBackgroundIcon_Normal},
            .change = {colorHighLight_Change, colorBackgroundFill_Change, colorFill_Change,
                       colorBackgroundIcon_Change},
            .priceText = tankPriceText,
            .subPriceText = tankSubPriceText,
            .buyButton = tankButt,
            .perfect = tankPerfect,
            .priceInt = priceTankInt,
            .subPriceInt = subPriceTankInt,
            .basePrice = priceTank,
            .step = CarSele_Save_Load_Tank,
            .purchase = purchase_};
}

void SliderTank_Garage2::onStart() {
    panel().start();
}

void SliderTank_Garage2::onFrame() {
    if (hh::Application::developerMode() && hh::Input::keyDown(hh::Key::D))
        startRoutine(ChingeColorTankButton());
}

void SliderTank_Garage2::TankCapacitycurrent() {
    panel().showPrice();
}

void SliderTank_Garage2::BuyTankButton() {
    panel().buyPressed();
}

hh::Routine SliderTank_Garage2::ChingeColorTankButton() {
    return UpgradePanel::flash(panel());
}

// buyPressed checks the balance and marks the purchase as paying before it starts this same
// routine; a direct start does neither.
hh::Routine SliderTank_Garage2::BuyTank() {
    return UpgradePanel::rise(panel());
}

hh::Routine SliderTank_Garage2::CunterSubPrice() {
    return UpgradePanel::countDown(panel());
}

void SliderTank_Garage2::settle() {
    panel().settle();
}

void SliderTank_Garage2::onDisable() {
    settle();
}

void SliderTank_Garage2::onApplicationQuit() {
    panel().quit();
}

void SliderTank_Garage2::inspect(hh::Inspector& in) {
    in.field("priceTankInt", priceTankInt);
    in.field("subPriceTankInt", subPriceTankInt);
    in.field("priceTank", priceTank);
    // The step is the bar's fill fraction (0.4 for four tenths), not a table row.
    in.field("CarSele_Save_Load_Tank", CarSele_Save_Load_Tank);
}
