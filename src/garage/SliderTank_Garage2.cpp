#include "garage/SliderTank_Garage2.h"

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

void SliderTank_Garage2::restingColors() {
    tint(tankhighLight, colorHighLight_Normal);
    tint(tankbackgroundFill, colorBackgroundFill_Normal);
    tint(tankImageFill, colorFill_Normal);
    tint(tankBackgroundIcon, colorBackgroundIcon_Normal);
}

void SliderTank_Garage2::onStart() {
    if (tankSubPriceText) tankSubPriceText->gameObject->setActive(false);
    restingColors();
    if (!saveAndLoad) return;
    priceTank = saveAndLoad->intPriceTankText;
    CarSele_Save_Load_Tank = UpgradeSteps::parse(listText(saveAndLoad->CarSelected_Save_Load, kListEntry));
    if (tankImageFill) tankImageFill->setFillAmount(CarSele_Save_Load_Tank);
    if (tankPriceText) tankPriceText->text = hh::NumberFormat::general(priceTank);
    if (tankPerfect) tankPerfect->setActive(false);
    TankCapacitycurrent();
}

void SliderTank_Garage2::onFrame() {
    if (hh::Input::keyDown(hh::Key::D)) startRoutine(ChingeColorTankButton());
}

void SliderTank_Garage2::TankCapacitycurrent() {
    if (UpgradeSteps::isTop(CarSele_Save_Load_Tank)) {
        if (tankButt) tankButt->setActive(false);
        if (tankPerfect) tankPerfect->setActive(true);
    } else if (std::optional<float> f = UpgradeSteps::factor(CarSele_Save_Load_Tank)) {
        priceTankInt = UpgradeSteps::price(priceTank, *f);
    }
    if (tankPriceText) tankPriceText->text = std::to_string(priceTankInt);
}

void SliderTank_Garage2::setBuyInteractable(bool on) {
    hh::Button* b = tankButt ? tankButt->getComponentInChildren<hh::Button>(hh::FindInactive::yes) : nullptr;
    if (b) b->interactable = on;
}

void SliderTank_Garage2::BuyTankButton() {
    play(sound(garage2, &AllSoundGarage2::button_Click_Sound));
    startRoutine(ChingeColorTankButton());
    if (!saveAndLoad || paying_ || UpgradeSteps::isTop(CarSele_Save_Load_Tank)) return;
    if (saveAndLoad->Balance00 >= static_cast<float>(priceTankInt)) {
        setBuyInteractable(false);
        play(sound(garage2, &AllSoundGarage2::sub_Balance_Sound));
        paying_ = true;
        stepRaised_ = false;
        fromStep_ = CarSele_Save_Load_Tank;
        buyRoutine_ = startRoutine(BuyTank());
        if (garage2 && garage2->GarageAnim) garage2->GarageAnim->play("buyTankAnim");
        play(sound(garage2, &AllSoundGarage2::buy_Tank_Sound));
    } else {
        if (garage2 && garage2->GarageAnim) garage2->GarageAnim->play("noGoldAnim");
        play(sound(garage2, &AllSoundGarage2::balance_NotEn_Sound));
    }
}

hh::Routine SliderTank_Garage2::ChingeColorTankButton() {
    tint(tankhighLight, colorHighLight_Change);
    tint(tankbackgroundFill, colorBackgroundFill_Change);
    tint(tankImageFill, colorFill_Change);
    tint(tankBackgroundIcon, colorBackgroundIcon_Change);
    co_await hh::wait(0.6);
    restingColors();
}

hh::Routine SliderTank_Garage2::BuyTank() {
    if (garage2 && garage2->BalanceAnim) garage2->BalanceAnim->setBool("subBalance", true);
    payRoutine_ = startRoutine(CunterSubPrice());
    for (int i = 0; i < kRiseSteps; ++i) {
        CarSele_Save_Load_Tank += kRisePerStep;
        if (tankImageFill) tankImageFill->setFillAmount(CarSele_Save_Load_Tank);
        co_await hh::wait(0.01);
    }
    raiseStep();
    co_await hh::wait(0.55);
    TankCapacitycurrent();
    setBuyInteractable(true);
    if (payLeft_ == 0) paying_ = false;
}

void SliderTank_Garage2::raiseStep() {
    if (stepRaised_) return;
    stepRaised_ = true;
    CarSele_Save_Load_Tank = UpgradeSteps::cut(CarSele_Save_Load_Tank);
    if (!saveAndLoad || !saveAndLoad->CarSelected_Save_Load) return;
    StringList& list = saveAndLoad->CarSelected_Save_Load;
    if (list->size() <= kListEntry) list->resize(kListEntry + 1);
    (*list)[kListEntry] = UpgradeSteps::text(CarSele_Save_Load_Tank);
    saveAndLoad->SaveRefrance();
}

hh::Routine SliderTank_Garage2::CunterSubPrice() {
    if (tankSubPriceText) tankSubPriceText->gameObject->setActive(true);
    subPriceTankInt = priceTankInt;
    payStep_ = UpgradeSteps::perStep(priceTankInt, kPaySteps);
    payLeft_ = kPaySteps;
    play(sound(garage2, &AllSoundGarage2::cunterSound));
    play(sound(garage2, &AllSoundGarage2::sub_Balance_Sound));
    while (payLeft_ > 0) {
        co_await hh::wait(kPayDelay);
        if (tankSubPriceText) tankSubPriceText->text = "-" + std::to_string(subPriceTankInt) + "$";
        subPriceTankInt -= payStep_;
        if (saveAndLoad) saveAndLoad->Balance00 -= static_cast<float>(payStep_);
        payLeft_ -= 1;
    }
    endCountDown();
}

void SliderTank_Garage2::endCountDown() {
    payLeft_ = 0;
    if (tankSubPriceText) tankSubPriceText->gameObject->setActive(false);
    if (garage2 && garage2->BalanceAnim) garage2->BalanceAnim->setBool("subBalance", false);
    stop(sound(garage2, &AllSoundGarage2::cunterSound));
    stop(sound(garage2, &AllSoundGarage2::sub_Balance_Sound));
}

void SliderTank_Garage2::settle() {
    if (!paying_) return;
    stopRoutine(payRoutine_);
    stopRoutine(buyRoutine_);
    // The count-down's remaining steps, each as it would have been taken.
    while (payLeft_ > 0) {
        subPriceTankInt -= payStep_;
        if (saveAndLoad) saveAndLoad->Balance00 -= static_cast<float>(payStep_);
        payLeft_ -= 1;
    }
    if (!stepRaised_) {
        CarSele_Save_Load_Tank = fromStep_ + kRisePerStep * kRiseSteps;
        raiseStep();
    }
    if (tankImageFill) tankImageFill->setFillAmount(CarSele_Save_Load_Tank);
    endCountDown();
    TankCapacitycurrent();
    setBuyInteractable(true);
    paying_ = false;
}

void SliderTank_Garage2::onDisable() {
    settle();
}

void SliderTank_Garage2::onApplicationQuit() {
    if (!paying_ || !saveAndLoad) return;
    settle();
    saveAndLoad->SavePlayer();
}

void SliderTank_Garage2::inspect(hh::Inspector& in) {
    in.field("priceTankInt", priceTankInt);
    in.field("subPriceTankInt", subPriceTankInt);
    in.field("priceTank", priceTank);
    in.field("CarSele_Save_Load_Tank", CarSele_Save_Load_Tank);
}
