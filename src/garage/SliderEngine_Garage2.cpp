#include "garage/SliderEngine_Garage2.h"

#include "platform/Inspector.h"

#include <string>

#include "garage/AllSoundGarage2.h"
#include "garage/Garage2.h"
#include "garage/UpgradeSteps.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/NumberFormat.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/SAVEandLOAD.h"

namespace {
constexpr int kPaySteps = 10;
constexpr double kPayDelay = 0.035;
constexpr int kRiseSteps = 10;
constexpr float kRisePerStep = 0.0105f;

hh::AudioSource* sound(Garage2* g, hh::AudioSource* AllSoundGarage2::*which) {
    return g && g->allSoundGarage2 ? g->allSoundGarage2->*which : nullptr;
}
void play(hh::AudioSource* s) {
    if (s) s->play();
}
void stop(hh::AudioSource* s) {
    if (s) s->stop();
}
void tint(hh::Image* i, const hh::Color& c) {
    if (i) i->color = c;
}
}  // namespace

void SliderEngine_Garage2::restingColors() {
    tint(engineHighLight, colorHighLight_Normal);
    tint(engineBackgroundFill, colorBackgroundFill_Normal);
    tint(engineImageFill, colorFill_Normal);
    tint(engineBackgroundIcon, colorBackgroundIcon_Normal);
}

void SliderEngine_Garage2::onStart() {
    if (engineSubPriceText) engineSubPriceText->gameObject->setActive(false);
    restingColors();
    if (!saveAndLoad) return;
    priceEngine = saveAndLoad->intPriceEngineText;
    CarSele_Save_Load_Engine = UpgradeSteps::parse(listText(saveAndLoad->CarSelected_Save_Load, kListEntry));
    if (engineImageFill) engineImageFill->setFillAmount(CarSele_Save_Load_Engine);
    if (enginePriceText) enginePriceText->text = hh::NumberFormat::general(priceEngine);
    if (EnginePerfect) EnginePerfect->setActive(false);
    EngineCapacitycurrent();
}

void SliderEngine_Garage2::onFrame() {
    if (hh::Input::keyDown(hh::Key::D)) startRoutine(ChingeColorEngineButton());
}

void SliderEngine_Garage2::EngineCapacitycurrent() {
    if (UpgradeSteps::isTop(CarSele_Save_Load_Engine)) {
        if (engineButt) engineButt->setActive(false);
        if (EnginePerfect) EnginePerfect->setActive(true);
    } else if (std::optional<float> f = UpgradeSteps::factor(CarSele_Save_Load_Engine)) {
        priceEngineInt = UpgradeSteps::price(priceEngine, *f);
    }
    if (enginePriceText) enginePriceText->text = std::to_string(priceEngineInt);
}

void SliderEngine_Garage2::setBuyInteractable(bool on) {
    hh::Button* b =
        engineButt ? engineButt->getComponentInChildren<hh::Button>(hh::FindInactive::yes) : nullptr;
    if (b) b->interactable = on;
}

void SliderEngine_Garage2::BuyEngineButton() {
    play(sound(garage2, &AllSoundGarage2::button_Click_Sound));
    startRoutine(ChingeColorEngineButton());
    if (!saveAndLoad || paying_ || UpgradeSteps::isTop(CarSele_Save_Load_Engine)) return;
    if (saveAndLoad->Balance00 >= static_cast<float>(priceEngineInt)) {
        setBuyInteractable(false);
        play(sound(garage2, &AllSoundGarage2::sub_Balance_Sound));
        paying_ = true;
        stepRaised_ = false;
        fromStep_ = CarSele_Save_Load_Engine;
        buyRoutine_ = startRoutine(BuyEngine());
        if (garage2 && garage2->GarageAnim) garage2->GarageAnim->play("buyEngineAnim");
        play(sound(garage2, &AllSoundGarage2::buy_Engine_Sound));
    } else {
        if (garage2 && garage2->GarageAnim) garage2->GarageAnim->play("noGoldAnim");
        play(sound(garage2, &AllSoundGarage2::balance_NotEn_Sound));
    }
}

hh::Routine SliderEngine_Garage2::ChingeColorEngineButton() {
    tint(engineHighLight, colorHighLight_Change);
    tint(engineBackgroundFill, colorBackgroundFill_Change);
    tint(engineImageFill, colorFill_Change);
    tint(engineBackgroundIcon, colorBackgroundIcon_Change);
    co_await hh::wait(0.6);
    restingColors();
}

hh::Routine SliderEngine_Garage2::BuyEngine() {
    if (garage2 && garage2->BalanceAnim) garage2->BalanceAnim->setBool("subBalance", true);
    payRoutine_ = startRoutine(CunterSubPrice());
    for (int i = 0; i < kRiseSteps; ++i) {
        CarSele_Save_Load_Engine += kRisePerStep;
        if (engineImageFill) engineImageFill->setFillAmount(CarSele_Save_Load_Engine);
        co_await hh::wait(0.01);
    }
    raiseStep();
    co_await hh::wait(0.55);
    EngineCapacitycurrent();
    setBuyInteractable(true);
    if (payLeft_ == 0) paying_ = false;
}

void SliderEngine_Garage2::raiseStep() {
    if (stepRaised_) return;
    stepRaised_ = true;
    CarSele_Save_Load_Engine = UpgradeSteps::cut(CarSele_Save_Load_Engine);
    if (!saveAndLoad || !saveAndLoad->CarSelected_Save_Load) return;
    StringList& list = saveAndLoad->CarSelected_Save_Load;
    if (list->size() <= kListEntry) list->resize(kListEntry + 1);
    (*list)[kListEntry] = UpgradeSteps::text(CarSele_Save_Load_Engine);
    saveAndLoad->SaveRefrance();
}

hh::Routine SliderEngine_Garage2::CunterSubPrice() {
    if (engineSubPriceText) engineSubPriceText->gameObject->setActive(true);
    subPriceEngineInt = priceEngineInt;
    payStep_ = UpgradeSteps::perStep(priceEngineInt, kPaySteps);
    payLeft_ = kPaySteps;
    play(sound(garage2, &AllSoundGarage2::cunterSound));
    play(sound(garage2, &AllSoundGarage2::sub_Balance_Sound));
    while (payLeft_ > 0) {
        co_await hh::wait(kPayDelay);
        if (engineSubPriceText) engineSubPriceText->text = "-" + std::to_string(subPriceEngineInt) + "$";
        subPriceEngineInt -= payStep_;
        if (saveAndLoad) saveAndLoad->Balance00 -= static_cast<float>(payStep_);
        payLeft_ -= 1;
    }
    endCountDown();
}

void SliderEngine_Garage2::endCountDown() {
    payLeft_ = 0;
    if (engineSubPriceText) engineSubPriceText->gameObject->setActive(false);
    if (garage2 && garage2->BalanceAnim) garage2->BalanceAnim->setBool("subBalance", false);
    stop(sound(garage2, &AllSoundGarage2::cunterSound));
    stop(sound(garage2, &AllSoundGarage2::sub_Balance_Sound));
}

void SliderEngine_Garage2::settle() {
    if (!paying_) return;
    stopRoutine(payRoutine_);
    stopRoutine(buyRoutine_);
    // The count-down's remaining steps, each as it would have been taken.
    while (payLeft_ > 0) {
        subPriceEngineInt -= payStep_;
        if (saveAndLoad) saveAndLoad->Balance00 -= static_cast<float>(payStep_);
        payLeft_ -= 1;
    }
    if (!stepRaised_) {
        CarSele_Save_Load_Engine = fromStep_ + kRisePerStep * kRiseSteps;
        raiseStep();
    }
    if (engineImageFill) engineImageFill->setFillAmount(CarSele_Save_Load_Engine);
    endCountDown();
    EngineCapacitycurrent();
    setBuyInteractable(true);
    paying_ = false;
}

void SliderEngine_Garage2::onDisable() {
    settle();
}

void SliderEngine_Garage2::onApplicationQuit() {
    if (!paying_ || !saveAndLoad) return;
    settle();
    saveAndLoad->SavePlayer();
}

void SliderEngine_Garage2::inspect(hh::Inspector& in) {
    in.field("priceEngineInt", priceEngineInt);
    in.field("subPriceEngineInt", subPriceEngineInt);
    in.field("priceEngine", priceEngine);
    in.field("CarSele_Save_Load_Engine", CarSele_Save_Load_Engine);
}
