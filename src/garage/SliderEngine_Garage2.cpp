/*
 * Binds the engine upgrade's fields and settings to the shared UpgradePanel, which does the actual
 * work. Each operation builds a fresh panel from the component's current fields and passes the
 * call on. What has to last between calls, such as the prices, the step and the purchase state,
 * therefore lives in this component.
 */
#include "garage/SliderEngine_Garage2.h"

#include "garage/AllSoundGarage2.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Inspector.h"
#include "progress/SAVEandLOAD.h"

namespace {
constexpr UpgradeKind kEngine{SliderEngine_Garage2::kListEntry, &SAVEandLOAD::intPriceEngineText,
                              "buyEngineAnim", &AllSoundGarage2::buy_Engine_Sound};
}  // namespace

// The designated initialisers must keep the order in which UpgradePanel declares its members. The
// normal and change colours are listed in one order, so that entries at the same position belong
// together.
UpgradePanel SliderEngine_Garage2::panel() {
    return {.owner = *this,
            .kind = kEngine,
            .saveAndLoad = saveAndLoad,
            .garage2 = garage2,
            .images = {engineHighLight, engineImageFill, engineBackgroundFill, engineBackgroundIcon},
            .normal = {colorHighLight_Normal, colorBackgroundFill_Normal, colorFill_Normal,
                       colorBackgroundIcon_Normal},
            .change = {colorHighLight_Change, colorBackgroundFill_Change, colorFill_Change,
                       colorBackgroundIcon_Change},
            .priceText = enginePriceText,
            .subPriceText = engineSubPriceText,
            .buyButton = engineButt,
            .perfect = EnginePerfect,
            .priceInt = priceEngineInt,
            .subPriceInt = subPriceEngineInt,
            .basePrice = priceEngine,
            .step = CarSele_Save_Load_Engine,
            .purchase = purchase_};
}

void SliderEngine_Garage2::onStart() {
    panel().start();
}

void SliderEngine_Garage2::onFrame() {
    if (hh::Application::developerMode() && hh::Input::keyDown(hh::Key::D))
        startRoutine(ChingeColorEngineButton());
}

void SliderEngine_Garage2::EngineCapacitycurrent() {
    panel().showPrice();
}

void SliderEngine_Garage2::BuyEngineButton() {
    panel().buyPressed();
}

// Not a coroutine itself: it hands back the routine made by flash. The panel passed in is a
// temporary that ends with this call, so the routine needs its own copy.
hh::Routine SliderEngine_Garage2::ChingeColorEngineButton() {
    return UpgradePanel::flash(panel());
}

hh::Routine SliderEngine_Garage2::BuyEngine() {
    return UpgradePanel::rise(panel());
}

hh::Routine SliderEngine_Garage2::CunterSubPrice() {
    return UpgradePanel::countDown(panel());
}

void SliderEngine_Garage2::settle() {
    panel().settle();
}

// Disabling the component in mid-purchase settles the payment at once instead of leaving it half
// taken.
void SliderEngine_Garage2::onDisable() {
    settle();
}

void SliderEngine_Garage2::onApplicationQuit() {
    panel().quit();
}

void SliderEngine_Garage2::inspect(hh::Inspector& in) {
    in.field("priceEngineInt", priceEngineInt);
    in.field("subPriceEngineInt", subPriceEngineInt);
    in.field("priceEngine", priceEngine);
    in.field("CarSele_Save_Load_Engine", CarSele_Save_Load_Engine);
}
