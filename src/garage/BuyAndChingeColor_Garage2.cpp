#include "garage/BuyAndChingeColor_Garage2.h"

#include "platform/Inspector.h"

#include <string>

#include "garage/AllSoundGarage2.h"
#include "garage/Garage2.h"
#include "garage/UpgradeSteps.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/SAVEandLOAD.h"

namespace {

hh::AudioSource* sound(Garage2* g, hh::AudioSource* AllSoundGarage2::*which) {
    return g && g->allSoundGarage2 ? g->allSoundGarage2->*which : nullptr;
}
void play(hh::AudioSource* s) {
    if (s) s->play();
}
void stop(hh::AudioSource* s) {
    if (s) s->stop();
}

}  // namespace

int BuyAndChingeColor_Garage2::colorKey() const {
    const std::string& n = gameObject->name;
    if (n.size() != 7 || n.compare(0, 5, "color") != 0 || n[5] < '0' || n[5] > '9' || n[6] < '0' ||
        n[6] > '9')
        return 0;
    int v = (n[5] - '0') * 10 + (n[6] - '0');
    return v >= 1 && v <= 12 ? v : 0;
}

bool BuyAndChingeColor_Garage2::owned() const {
    return saveAndLoad && listContains(saveAndLoad->storgeCarColor,
                                       gameObject->name + saveAndLoad->carNameSelect.value_or(""));
}

int32_t BuyAndChingeColor_Garage2::colorPrice() const {
    return saveAndLoad ? UpgradeSteps::price(saveAndLoad->intPriceColorText, 1) : 0;
}

void BuyAndChingeColor_Garage2::onStart() {
    if (colorSubPriceText) colorSubPriceText->gameObject->setActive(false);
    buttonBuyColoroObj = gameObject->child(1);
    boughtColorObj = gameObject->child(2);
    hh::GameObject* priceObj = buttonBuyColoroObj ? buttonBuyColoroObj->child(2) : nullptr;
    priceColorText = priceObj ? priceObj->getComponent<hh::Text>() : nullptr;
    if (priceColorText) priceColorText->text = std::to_string(colorPrice());
    bool mine = owned();
    if (buttonBuyColoroObj) buttonBuyColoroObj->setActive(!mine);
    if (boughtColorObj) boughtColorObj->setActive(mine);
    CheckmarkSelectColor00();
    ColorColorBackground();
}

void BuyAndChingeColor_Garage2::CheckmarkSelectColor00() {
    if (!garage2) return;
    int n = garage2->colorNumber;
    if (n < 1 || n > 12) return;
    size_t sel = static_cast<size_t>(n - 1);
    for (size_t i = 0; i < garage2->colorTextSelected.size(); ++i) {
        hh::Text* t = garage2->colorTextSelected[i];
        if (!t) continue;
        t->color = i == sel ? hh::Color(0, 1, 0, 1) : hh::Color(1, 0, 0, 1);
        t->text = i == sel ? "Selected" : "Un select";
    }
    for (size_t i = 0; i < garage2->checkmarkColorObj.size(); ++i)
        if (hh::GameObject* o = garage2->checkmarkColorObj[i]) o->setActive(i == sel);
}

void BuyAndChingeColor_Garage2::ColorColorBackground() {
    hh::GameObject* back = gameObject->child(0);
    hh::Image* image = back ? back->getComponent<hh::Image>() : nullptr;
    if (!image) return;
    bool mine = boughtColorObj && boughtColorObj->activeSelf();
    image->color = mine ? hh::Color(0.33f, 0.91f, 0.05f, 0.52f) : hh::Color(1, 0.14f, 0, 0.51f);
}

void BuyAndChingeColor_Garage2::CheckmarkSelectColor() {
    if (int n = colorKey(); n && garage2) garage2->colorNumber = n;
    ChingeCarColor();
}

void BuyAndChingeColor_Garage2::ChingeCarColor() {
    play(sound(garage2, &AllSoundGarage2::chinge_color_Sound));
    int n = colorKey();
    if (n && garage2 && saveAndLoad) {
        const hh::Color* colors[12] = {&saveAndLoad->color01, &saveAndLoad->color02, &saveAndLoad->color03,
                                       &saveAndLoad->color04, &saveAndLoad->color05, &saveAndLoad->color06,
                                       &saveAndLoad->color07, &saveAndLoad->color08, &saveAndLoad->color09,
                                       &saveAndLoad->color10, &saveAndLoad->color11, &saveAndLoad->color12};
        for (hh::Image* b : garage2->body)
            if (b) b->color = *colors[n - 1];
        garage2->colorNumber = n;
    }
    if (owned()) {
        CheckmarkSelectColor00();
        SaveCarColorSelected();
    }
}

void BuyAndChingeColor_Garage2::SaveCarColorSelected() {
    if (!saveAndLoad) return;
    if (SAVEandLOAD::truckIndex(saveAndLoad->carNameSelect) >= 0) {
        if (!saveAndLoad->CarSelected_Save_Load) saveAndLoad->CarSelected_Save_Load = newStringList();
        StringList& list = saveAndLoad->CarSelected_Save_Load;
        if (list->empty()) list->resize(1);
        (*list)[0] = gameObject->name + *saveAndLoad->carNameSelect;
    }
    saveAndLoad->SaveRefrance();
}

void BuyAndChingeColor_Garage2::BuyCarColor() {
    if (!saveAndLoad) return;
    if (saveAndLoad->Balance00 >= saveAndLoad->intPriceColorText && !owned() && payLeft_ == 0) {
        payRoutine_ = startRoutine(CunterSubPrice());
        if (garage2 && garage2->GarageAnim) garage2->GarageAnim->play("buyColorAnim");
        if (!saveAndLoad->storgeCarColor) saveAndLoad->storgeCarColor = newStringList();
        saveAndLoad->storgeCarColor->push_back(gameObject->name + saveAndLoad->carNameSelect.value_or(""));
        ChingeCarColor();
        if (buttonBuyColoroObj) buttonBuyColoroObj->setActive(false);
        if (boughtColorObj) boughtColorObj->setActive(true);
        CheckmarkSelectColor00();
        ColorColorBackground();
        saveAndLoad->SavePlayer();
        return;
    }
    if (garage2 && garage2->GarageAnim) garage2->GarageAnim->play("noGoldAnim");
    play(sound(garage2, &AllSoundGarage2::balance_NotEn_Sound));
}

hh::Routine BuyAndChingeColor_Garage2::CunterSubPrice() {
    play(sound(garage2, &AllSoundGarage2::sub_Balance_Sound));
    play(sound(garage2, &AllSoundGarage2::cunterSound));
    if (garage2 && garage2->BalanceAnim) garage2->BalanceAnim->setBool("subBalance", true);
    subPriceColorInt = colorPrice();
    if (colorSubPriceText) colorSubPriceText->gameObject->setActive(true);
    payStep_ = UpgradeSteps::perStep(subPriceColorInt, kPaySteps);
    payLeft_ = kPaySteps;
    while (payLeft_ > 0) {
        co_await hh::wait(kPayDelay);
        if (colorSubPriceText) colorSubPriceText->text = "-" + std::to_string(subPriceColorInt) + "$";
        subPriceColorInt -= payStep_;
        if (saveAndLoad) saveAndLoad->Balance00 -= static_cast<float>(payStep_);
        payLeft_ -= 1;
    }
    endCountDown();
}

void BuyAndChingeColor_Garage2::endCountDown() {
    payLeft_ = 0;
    if (garage2 && garage2->BalanceAnim) garage2->BalanceAnim->setBool("subBalance", false);
    stop(sound(garage2, &AllSoundGarage2::sub_Balance_Sound));
    stop(sound(garage2, &AllSoundGarage2::cunterSound));
    if (colorSubPriceText) colorSubPriceText->gameObject->setActive(false);
}

void BuyAndChingeColor_Garage2::settle() {
    if (payLeft_ == 0) return;
    stopRoutine(payRoutine_);
    while (payLeft_ > 0) {
        subPriceColorInt -= payStep_;
        if (saveAndLoad) saveAndLoad->Balance00 -= static_cast<float>(payStep_);
        payLeft_ -= 1;
    }
    endCountDown();
}

void BuyAndChingeColor_Garage2::onDisable() {
    settle();
}

void BuyAndChingeColor_Garage2::onApplicationQuit() {
    if (payLeft_ == 0 || !saveAndLoad) return;
    settle();
    saveAndLoad->SavePlayer();
}

void BuyAndChingeColor_Garage2::inspect(hh::Inspector& in) {
    in.field("subPriceColorInt", subPriceColorInt);
}
