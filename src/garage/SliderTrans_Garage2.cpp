/*
 * Binds the transmission panel's fields to the shared UpgradePanel code, with kTrans choosing the
 * list entry, base price, animation and sound; the operations forward to a view made by panel(),
 * and hiding or quitting finishes a purchase still held in purchase_.
 */
#include "garage/SliderTrans_Garage2.h"

#include "garage/AllSoundGarage2.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Inspector.h"
#include "progress/SAVEandLOAD.h"

namespace {
constexpr UpgradeKind kTrans{SliderTrans_Garage2::kListEntry, &SAVEandLOAD::intPriceTransText, "buyTransAnim",
                             &AllSoundGarage2::buy_Trans_Sound};
}  // namespace

UpgradePanel SliderTrans_Garage2::panel() {
    return {.owner = *this,
            .kind = kTrans,
            .saveAndLoad = saveAndLoad,
            .garage2 = garage2,
            .images = {transHighLight, transImageFill, transBackgroundFill, transBackgroundIcon},
            .normal = {colorHighLight_Normal, colorBackgroundFill_Normal, colorFill_Normal,
                       colorBackgroundIcon_Normal},
            .change = {colorHighLight_Change, colorBackgroundFill_Change, colorFill_Change,
                       colorBackgroundIcon_Change},
            .priceText = transPriceText,
            .subPriceText = transSubPriceText,
            .buyButton = transButt,
            .perfect = TransPerfect,
            .priceInt = priceTransInt,
            .subPriceInt = subPriceTransInt,
            .basePrice = priceTrans,
            .step = CarSele_Save_Load_Trans,
            .purchase = purchase_};
}

// Reads the base price and step from the store, so saveAndLoad must be set by now; without it only
// the resting colours are set and the owed amount hidden.
void SliderTrans_Garage2::onStart() {
    panel().start();
}

void SliderTrans_Garage2::onFrame() {
    if (hh::Application::developerMode() && hh::Input::keyDown(hh::Key::D))
        startRoutine(ChingeColorTransButton());
}

// Works the price out again from priceTrans and the step: a base of 1000 at step 0.4 has factor 3,
// so 3000 is shown.
void SliderTrans_Garage2::TransCapacitycurrent() {
    panel().showPrice();
}

void SliderTrans_Garage2::BuyTransButton() {
    panel().buyPressed();
}

hh::Routine SliderTrans_Garage2::ChingeColorTransButton() {
    return UpgradePanel::flash(panel());
}

hh::Routine SliderTrans_Garage2::BuyTrans() {
    return UpgradePanel::rise(panel());
}

// The routine from BuyTrans starts its own count-down on the same purchase_.pay, so the two must
// not run together.
hh::Routine SliderTrans_Garage2::CunterSubPrice() {
    return UpgradePanel::countDown(panel());
}

void SliderTrans_Garage2::settle() {
    panel().settle();
}

void SliderTrans_Garage2::onDisable() {
    settle();
}

// Unlike onDisable, this also writes the save file, though only when a purchase was under way and
// the store is set.
void SliderTrans_Garage2::onApplicationQuit() {
    panel().quit();
}

void SliderTrans_Garage2::inspect(hh::Inspector& in) {
    in.field("priceTransInt", priceTransInt);
    in.field("subPriceTransInt", subPriceTransInt);
    in.field("priceTrans", priceTrans);
    in.field("CarSele_Save_Load_Trans", CarSele_Save_Load_Trans);
}
