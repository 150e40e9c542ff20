#include "garage/BuyAndChingeTires_Garage2.h"

#include "platform/Inspector.h"

#include <cmath>
#include <limits>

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

constexpr float kTireFactor[10] = {0, 0, 1, 1.5f, 2, 3, 5, 7, 10, 13};

}  // namespace

int32_t BuyAndChingeTires_Garage2::tirePrice(float basePrice, const std::optional<std::string>& truck,
                                             int tireNumber) {
    int k = SAVEandLOAD::truckIndex(truck);
    // 200 for the first truck, 100 more for each one after it.
    float amount = k >= 0 ? static_cast<float>(200 + 100 * k) : 0.0f;
    float factor = tireNumber >= 1 && tireNumber <= 10 ? kTireFactor[tireNumber - 1] : 0.0f;
    volatile float product = amount * factor;
    volatile float sum = basePrice + product;
    float p = sum;
    if (std::isnan(p)) return 0;
    if (p >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (p <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(p);
}

int BuyAndChingeTires_Garage2::tireKey() const {
    const std::string& n = gameObject->name;
    if (n.size() != 6 || n.compare(0, 4, "tire") != 0 || n[4] < '0' || n[4] > '9' || n[5] < '0' || n[5] > '9')
        return 0;
    int v = (n[4] - '0') * 10 + (n[5] - '0');
    return v >= 1 && v <= 10 ? v : 0;
}

bool BuyAndChingeTires_Garage2::owned() const {
    return saveAndLoad && listContains(saveAndLoad->storgeCarTires,
                                       gameObject->name + saveAndLoad->carNameSelect.value_or(""));
}

void BuyAndChingeTires_Garage2::onStart() {
    if (saveAndLoad)
        priceTire = tirePrice(saveAndLoad->intPriceTiresText, saveAndLoad->carNameSelect, tireKey());
    if (subPriceTireText) subPriceTireText->gameObject->setActive(false);
    buttonBuyTireObj = gameObject->child(1);
    boughtTireObj = gameObject->child(2);
    hh::GameObject* priceObj = buttonBuyTireObj ? buttonBuyTireObj->child(3) : nullptr;
    priceTireText = priceObj ? priceObj->getComponent<hh::Text>() : nullptr;
    if (priceTireText) priceTireText->text = std::to_string(priceTire);
    if (subPriceTireText && priceTireText) subPriceTireText->text = priceTireText->text;
    bool mine = owned();
    if (buttonBuyTireObj) buttonBuyTireObj->setActive(!mine);
    if (boughtTireObj) boughtTireObj->setActive(mine);
    ColorTireBackground();
    CheckmarkSelectTires00();
}

void BuyAndChingeTires_Garage2::ColorTireBackground() {
    hh::GameObject* back = gameObject->child(0);
    hh::Image* image = back ? back->getComponent<hh::Image>() : nullptr;
    hh::GameObject* inner = back ? back->child(0) : nullptr;
    hh::Image* innerImage = inner ? inner->getComponent<hh::Image>() : nullptr;
    bool mine = boughtTireObj && boughtTireObj->activeSelf();
    if (image) image->color = mine ? hh::Color(0, 1, 0.11f, 0.6f) : hh::Color(1, 0.08f, 0, 0.55f);
    if (innerImage)
        innerImage->color = mine ? hh::Color(0.3f, 0.17f, 0.18f, 0.69f) : hh::Color(0.14f, 0, 0, 0.69f);
}

void BuyAndChingeTires_Garage2::CheckmarkSelectTires00() {
    if (!garage2) return;
    int n = garage2->tireNumber;
    if (n < 1 || n > 10) return;
    size_t sel = static_cast<size_t>(n - 1);
    for (size_t i = 0; i < garage2->tiresTextSelected.size(); ++i) {
        hh::Text* t = garage2->tiresTextSelected[i];
        if (!t) continue;
        t->color = i == sel ? hh::Color(0, 1, 0, 1) : hh::Color(1, 0, 0, 1);
        t->text = i == sel ? "Selected" : "Un select";
    }
    for (size_t i = 0; i < garage2->checkmarkTiresObj.size(); ++i)
        if (hh::GameObject* o = garage2->checkmarkTiresObj[i]) o->setActive(i == sel);
}

void BuyAndChingeTires_Garage2::CheckmarkSelectTires() {
    if (int n = tireKey(); n && garage2) garage2->tireNumber = n;
    CheckmarkSelectTires00();
}

void BuyAndChingeTires_Garage2::ChingeCarTires() {
    play(sound(garage2, &AllSoundGarage2::chinge_wheel_Sound));
    int n = tireKey();
    if (n && garage2 && saveAndLoad) {
        size_t i = static_cast<size_t>(n - 1);
        hh::Image* tyre = i < saveAndLoad->tiers.size() ? saveAndLoad->tiers[i] : nullptr;
        if (tyre)
            for (hh::Image* w : garage2->wheel)
                if (w) w->sprite = tyre->sprite;
        garage2->tireNumber = n;
    }
    if (owned()) {
        CheckmarkSelectTires00();
        SaveCarTiresSelected();
    }
}

void BuyAndChingeTires_Garage2::SaveCarTiresSelected() {
    if (!saveAndLoad) return;
    if (SAVEandLOAD::truckIndex(saveAndLoad->carNameSelect) >= 0) {
        if (!saveAndLoad->CarSelected_Save_Load) saveAndLoad->CarSelected_Save_Load = newStringList();
        StringList& list = saveAndLoad->CarSelected_Save_Load;
        if (list->size() < 2) list->resize(2);
        (*list)[1] = gameObject->name + *saveAndLoad->carNameSelect;
    }
    saveAndLoad->SaveRefrance();
}

void BuyAndChingeTires_Garage2::BuyCarTires() {
    if (!saveAndLoad) return;
    if (saveAndLoad->Balance00 >= static_cast<float>(priceTire) && !owned() && payLeft_ == 0) {
        payRoutine_ = startRoutine(CunterSubPrice());
        if (garage2 && garage2->GarageAnim) garage2->GarageAnim->play("buyTireAnim");
        if (!saveAndLoad->storgeCarTires) saveAndLoad->storgeCarTires = newStringList();
        saveAndLoad->storgeCarTires->push_back(gameObject->name + saveAndLoad->carNameSelect.value_or(""));
        ChingeCarTires();
        if (buttonBuyTireObj) buttonBuyTireObj->setActive(false);
        if (boughtTireObj) boughtTireObj->setActive(true);
        CheckmarkSelectTires00();
        ColorTireBackground();
        saveAndLoad->SavePlayer();
        return;
    }
    if (garage2 && garage2->GarageAnim) garage2->GarageAnim->play("noGoldAnim");
    play(sound(garage2, &AllSoundGarage2::balance_NotEn_Sound));
}

hh::Routine BuyAndChingeTires_Garage2::CunterSubPrice() {
    play(sound(garage2, &AllSoundGarage2::sub_Balance_Sound));
    play(sound(garage2, &AllSoundGarage2::cunterSound));
    if (garage2 && garage2->BalanceAnim) garage2->BalanceAnim->setBool("subBalance", true);
    subPriceTireInt = priceTire;
    if (subPriceTireText) subPriceTireText->gameObject->setActive(true);
    payStep_ = UpgradeSteps::perStep(subPriceTireInt, kPaySteps);
    payLeft_ = kPaySteps;
    while (payLeft_ > 0) {
        co_await hh::wait(kPayDelay);
        if (subPriceTireText) subPriceTireText->text = "-" + std::to_string(subPriceTireInt) + "$";
        subPriceTireInt -= payStep_;
        if (saveAndLoad) saveAndLoad->Balance00 -= static_cast<float>(payStep_);
        payLeft_ -= 1;
    }
    endCountDown();
}

void BuyAndChingeTires_Garage2::endCountDown() {
    payLeft_ = 0;
    if (garage2 && garage2->BalanceAnim) garage2->BalanceAnim->setBool("subBalance", false);
    stop(sound(garage2, &AllSoundGarage2::sub_Balance_Sound));
    stop(sound(garage2, &AllSoundGarage2::cunterSound));
    if (subPriceTireText) subPriceTireText->gameObject->setActive(false);
}

void BuyAndChingeTires_Garage2::settle() {
    if (payLeft_ == 0) return;
    stopRoutine(payRoutine_);
    while (payLeft_ > 0) {
        subPriceTireInt -= payStep_;
        if (saveAndLoad) saveAndLoad->Balance00 -= static_cast<float>(payStep_);
        payLeft_ -= 1;
    }
    endCountDown();
}

void BuyAndChingeTires_Garage2::onDisable() {
    settle();
}

void BuyAndChingeTires_Garage2::onApplicationQuit() {
    if (payLeft_ == 0 || !saveAndLoad) return;
    settle();
    saveAndLoad->SavePlayer();
}

void BuyAndChingeTires_Garage2::inspect(hh::Inspector& in) {
    in.field("subPriceTireInt", subPriceTireInt);
    in.field("priceTire", priceTire);
}
