#include "garage/SliderTrans_Garage2.h"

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

void SliderTrans_Garage2::restingColors() {
    tint(transHighLight, colorHighLight_Normal);
    tint(transBackgroundFill, colorBackgroundFill_Normal);
    tint(transImageFill, colorFill_Normal);
    tint(transBackgroundIcon, colorBackgroundIcon_Normal);
}

void SliderTrans_Garage2::onStart() {
    if (transSubPriceText) transSubPriceText->gameObject->setActive(false);
    restingColors();
    if (!saveAndLoad) return;
    priceTrans = saveAndLoad->intPriceTransText;
    CarSele_Save_Load_Trans = UpgradeSteps::parse(listText(saveAndLoad->CarSelected_Save_Load, kListEntry));
    if (transImageFill) transImageFill->setFillAmount(CarSele_Save_Load_Trans);
    if (transPriceText) transPriceText->text = hh::NumberFormat::general(priceTrans);
    if (TransPerfect) TransPerfect->setActive(false);
    TransCapacitycurrent();
}

void SliderTrans_Garage2::onFrame() {
    if (hh::Input::keyDown(hh::Key::D)) startRoutine(ChingeColorTransButton());
}

void SliderTrans_Garage2::TransCapacitycurrent() {
    if (UpgradeSteps::isTop(CarSele_Save_Load_Trans)) {
        if (transButt) transButt->setActive(false);
        if (TransPerfect) TransPerfect->setActive(true);
    } else if (std::optional<float> f = UpgradeSteps::factor(CarSele_Save_Load_Trans)) {
        priceTransInt = UpgradeSteps::price(priceTrans, *f);
    }
    if (transPriceText) transPriceText->text = std::to_string(priceTransInt);
}

void SliderTrans_Garage2::setBuyInteractable(bool on) {
    hh::Button* b =
        transButt ? transButt->getComponentInChildren<hh::Button>(hh::FindInactive::yes) : nullptr;
    if (b) b->interactable = on;
}

void SliderTrans_Garage2::BuyTransButton() {
    play(sound(garage2, &AllSoundGarage2::button_Click_Sound));
    startRoutine(ChingeColorTransButton());
    if (!saveAndLoad || paying_ || UpgradeSteps::isTop(CarSele_Save_Load_Trans)) return;
    if (saveAndLoad->Balance00 >= static_cast<float>(priceTransInt)) {
        setBuyInteractable(false);
        play(sound(garage2, &AllSoundGarage2::sub_Balance_Sound));
        paying_ = true;
        stepRaised_ = false;
        fromStep_ = CarSele_Save_Load_Trans;
        buyRoutine_ = startRoutine(BuyTrans());
        if (garage2 && garage2->GarageAnim) garage2->GarageAnim->play("buyTransAnim");
        play(sound(garage2, &AllSoundGarage2::buy_Trans_Sound));
    } else {
        if (garage2 && garage2->GarageAnim) garage2->GarageAnim->play("noGoldAnim");
        play(sound(garage2, &AllSoundGarage2::balance_NotEn_Sound));
    }
}

hh::Routine SliderTrans_Garage2::ChingeColorTransButton() {
    tint(transHighLight, colorHighLight_Change);
    tint(transBackgroundFill, colorBackgroundFill_Change);
    tint(transImageFill, colorFill_Change);
    tint(transBackgroundIcon, colorBackgroundIcon_Change);
    co_await hh::wait(0.6);
    restingColors();
}

hh::Routine SliderTrans_Garage2::BuyTrans() {
    if (garage2 && garage2->BalanceAnim) garage2->BalanceAnim->setBool("subBalance", true);
    payRoutine_ = startRoutine(CunterSubPrice());
    for (int i = 0; i < kRiseSteps; ++i) {
        CarSele_Save_Load_Trans += kRisePerStep;
        if (transImageFill) transImageFill->setFillAmount(CarSele_Save_Load_Trans);
        co_await hh::wait(0.01);
    }
    raiseStep();
    co_await hh::wait(0.55);
    TransCapacitycurrent();
    setBuyInteractable(true);
    if (payLeft_ == 0) paying_ = false;
}

void SliderTrans_Garage2::raiseStep() {
    if (stepRaised_) return;
    stepRaised_ = true;
    CarSele_Save_Load_Trans = UpgradeSteps::cut(CarSele_Save_Load_Trans);
    if (!saveAndLoad || !saveAndLoad->CarSelected_Save_Load) return;
    StringList& list = saveAndLoad->CarSelected_Save_Load;
    if (list->size() <= kListEntry) list->resize(kListEntry + 1);
    (*list)[kListEntry] = UpgradeSteps::text(CarSele_Save_Load_Trans);
    saveAndLoad->SaveRefrance();
}

hh::Routine SliderTrans_Garage2::CunterSubPrice() {
    if (transSubPriceText) transSubPriceText->gameObject->setActive(true);
    subPriceTransInt = priceTransInt;
    payStep_ = UpgradeSteps::perStep(priceTransInt, kPaySteps);
    payLeft_ = kPaySteps;
    play(sound(garage2, &AllSoundGarage2::cunterSound));
    play(sound(garage2, &AllSoundGarage2::sub_Balance_Sound));
    while (payLeft_ > 0) {
        co_await hh::wait(kPayDelay);
        if (transSubPriceText) transSubPriceText->text = "-" + std::to_string(subPriceTransInt) + "$";
        subPriceTransInt -= payStep_;
        if (saveAndLoad) saveAndLoad->Balance00 -= static_cast<float>(payStep_);
        payLeft_ -= 1;
    }
    endCountDown();
}

void SliderTrans_Garage2::endCountDown() {
    payLeft_ = 0;
    if (transSubPriceText) transSubPriceText->gameObject->setActive(false);
    if (garage2 && garage2->BalanceAnim) garage2->BalanceAnim->setBool("subBalance", false);
    stop(sound(garage2, &AllSoundGarage2::cunterSound));
    stop(sound(garage2, &AllSoundGarage2::sub_Balance_Sound));
}

void SliderTrans_Garage2::settle() {
    if (!paying_) return;
    stopRoutine(payRoutine_);
    stopRoutine(buyRoutine_);
    // The count-down's remaining steps, each as it would have been taken.
    while (payLeft_ > 0) {
        subPriceTransInt -= payStep_;
        if (saveAndLoad) saveAndLoad->Balance00 -= static_cast<float>(payStep_);
        payLeft_ -= 1;
    }
    if (!stepRaised_) {
        CarSele_Save_Load_Trans = fromStep_ + kRisePerStep * kRiseSteps;
        raiseStep();
    }
    if (transImageFill) transImageFill->setFillAmount(CarSele_Save_Load_Trans);
    endCountDown();
    TransCapacitycurrent();
    setBuyInteractable(true);
    paying_ = false;
}

void SliderTrans_Garage2::onDisable() {
    settle();
}

void SliderTrans_Garage2::onApplicationQuit() {
    if (!paying_ || !saveAndLoad) return;
    settle();
    saveAndLoad->SavePlayer();
}

void SliderTrans_Garage2::inspect(hh::Inspector& in) {
    in.field("priceTransInt", priceTransInt);
    in.field("subPriceTransInt", subPriceTransInt);
    in.field("priceTrans", priceTrans);
    in.field("CarSele_Save_Load_Trans", CarSele_Save_Load_Trans);
}
