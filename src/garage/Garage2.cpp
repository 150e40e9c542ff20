/*
 * Runs the garage screen for the selected truck. onStart closes the five panels, shows the truck
 * and then reads its saved colour and tyres, which GetColor and GetTiers apply to its images. The
 * panel buttons share togglePanel, which closes the other panels when it opens one. Both exits go
 * through leave, which settles unfinished purchases, saves and asks for the next scene, in that
 * order.
 */
#include "garage/Garage2.h"

#include "platform/Inspector.h"

#include "garage/AllSoundGarage2.h"
#include "garage/BuyAndChingeColor_Garage2.h"
#include "garage/BuyAndChingeTires_Garage2.h"
#include "garage/GarageItemButton.h"
#include "garage/SliderEngine_Garage2.h"
#include "garage/SliderTank_Garage2.h"
#include "garage/SliderTrans_Garage2.h"
#include "navigation/loadingScript.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "progress/SAVEandLOAD.h"

#include "services/Network_Ads.h"

namespace {

void play(hh::AudioSource* s) {
    if (s) s->play();
}

}  // namespace

// The garage, its sound set and the chosen sound may each be null; then nothing plays.
void playGarageSound(const Garage2* garage, hh::AudioSource* AllSoundGarage2::*which) {
    if (garage && garage->allSoundGarage2) play(garage->allSoundGarage2->*which);
}

void stopGarageSound(const Garage2* garage, hh::AudioSource* AllSoundGarage2::*which) {
    hh::AudioSource* s = garage && garage->allSoundGarage2 ? garage->allSoundGarage2->*which : nullptr;
    if (s) s->stop();
}

void Garage2::onStart() {
    for (hh::GameObject* p : {listColorObj, listTiresObj, sliderTankObj, sliderEngineObj, sliderTransObj})
        if (p) p->setActive(false);
    if (saveAndLoad && carsObj) {
        int k = SAVEandLOAD::truckIndex(saveAndLoad->carNameSelect);
        carSelectedObj = k >= 0 ? carsObj->child(static_cast<size_t>(k)) : nullptr;
        if (carSelectedObj) carSelectedObj->setActive(true);
    }
    // GetColor and GetTiers reach the truck's images through carSelectedObj, so it has to be set
    // first. With no truck selected they still read the saved keys but paint nothing.
    GetColor();
    GetTiers();
    if (BalanceAnim) {
        BalanceAnim->setBool("subBalance", false);
        BalanceAnim->setBool("plusBalance", false);
    }
    Network_ads = hh::GameObject::findObjectOfType<Network_Ads>(hh::FindInactive::yes);
    if (Network_ads) Network_ads->RequestBanner();
}

void Garage2::GetColor() {
    if (!saveAndLoad) return;
    std::string key = listText(saveAndLoad->CarSelected_Save_Load, 0).substr(0, 7);
    // A key that gives 0 leaves colorStorge and colorNumber as they were, and the truck is painted
    // with the colour already held.
    if (int n = itemKeyNumber(key, "color", 12)) {
        colorStorge = *paintColor(*saveAndLoad, n);
        colorNumber = n;
    }
    if (!carSelectedObj) return;
    int w = saveAndLoad->wheelCountInCar;
    body.assign(2, nullptr);
    // The truck object's own image is the first body part. For other wheel counts both entries
    // stay null and nothing is painted.
    if (w == 2 || w == 3 || w == 5 || w == 6) {
        body[0] = carSelectedObj->getComponent<hh::Image>();
        if (body[0]) body[0]->color = colorStorge;
    }
    // Trucks with 5 or 6 wheels have a second body part, found under their first child; with 2 or
    // 3 wheels body[1] stays null.
    if (w == 5 || w == 6) {
        hh::GameObject* first = carSelectedObj->child(0);
        hh::GameObject* second = first ? first->child(0) : nullptr;
        body[1] = second ? second->getComponent<hh::Image>() : nullptr;
        if (body[1]) body[1]->color = colorStorge;
    }
}

void Garage2::GetTiers() {
    if (!saveAndLoad) return;
    std::string key = listText(saveAndLoad->CarSelected_Save_Load, 1).substr(0, 6);
    if (int n = itemKeyNumber(key, "tire", 10)) {
        if (static_cast<size_t>(n) <= saveAndLoad->tiers.size())
            wheelStorge = saveAndLoad->tiers[static_cast<size_t>(n - 1)];
        tireNumber = n;
    }
    int w = saveAndLoad->wheelCountInCar;
    // The list has six slots whatever the truck: with 3 wheels, slots 0 to 2 are looked up and 3
    // to 5 stay null. A count other than 2, 3, 5 or 6 leaves all six null.
    wheel.assign(6, nullptr);
    if (!carSelectedObj || !(w == 2 || w == 3 || w == 5 || w == 6)) return;
    for (size_t i = 0; i < static_cast<size_t>(w); ++i) {
        hh::GameObject* c = carSelectedObj->child(i);
        wheel[i] = c ? c->getComponent<hh::Image>() : nullptr;
        if (wheel[i] && wheelStorge) wheel[i]->sprite = wheelStorge->sprite;
    }
}

void Garage2::togglePanel(hh::GameObject* panel) {
    if (BalanceAnim) {
        BalanceAnim->setBool("subBalance", false);
        BalanceAnim->setBool("plusBalance", false);
    }
    play(allSoundGarage2 ? allSoundGarage2->button_Click_Sound : nullptr);
    if (!panel) return;
    // Pressing the button of the open panel closes it and leaves the others as they are.
    if (panel->activeSelf()) {
        panel->setActive(false);
        return;
    }
    for (hh::GameObject* p : {listColorObj, listTiresObj, sliderTankObj, sliderEngineObj, sliderTransObj})
        if (p && p != panel) p->setActive(false);
    panel->setActive(true);
}

void Garage2::ColorButton() {
    togglePanel(listColorObj);
}
void Garage2::TiersButton() {
    togglePanel(listTiresObj);
}
void Garage2::TankButton() {
    togglePanel(sliderTankObj);
}
void Garage2::EngineButton() {
    togglePanel(sliderEngineObj);
}
void Garage2::TransButton() {
    togglePanel(sliderTransObj);
}

void Garage2::settlePurchases() {
    // Inactive objects are searched as well, because leave has already hidden the panels by the
    // time it calls this.
    for (auto* p : hh::GameObject::findObjectsOfType<SliderTank_Garage2>(hh::FindInactive::yes))
        p->settle();
    for (auto* p : hh::GameObject::findObjectsOfType<SliderEngine_Garage2>(hh::FindInactive::yes))
        p->settle();
    for (auto* p : hh::GameObject::findObjectsOfType<SliderTrans_Garage2>(hh::FindInactive::yes))
        p->settle();
    for (auto* p : hh::GameObject::findObjectsOfType<BuyAndChingeColor_Garage2>(hh::FindInactive::yes))
        p->settle();
    for (auto* p : hh::GameObject::findObjectsOfType<BuyAndChingeTires_Garage2>(hh::FindInactive::yes))
        p->settle();
}

void Garage2::leave(int sceneIndex, bool toLevels) {
    if (BalanceAnim) {
        BalanceAnim->setBool("subBalance", false);
        BalanceAnim->setBool("plusBalance", false);
    }
    if (allSoundGarage2) play(toLevels ? allSoundGarage2->go_Level_Sound : allSoundGarage2->go_Back_Sound);
    // Hiding the panels finishes their purchases; the rest are finished here, before the save.
    for (hh::GameObject* p : {listColorObj, listTiresObj, sliderTankObj, sliderEngineObj, sliderTransObj})
        if (p) p->setActive(false);
    settlePurchases();
    // Without a store neither the save nor the scene change happens, since the scene loader is
    // reached through the store.
    if (!saveAndLoad) return;
    saveAndLoad->SavePlayer();
    if (saveAndLoad->loadingScript) saveAndLoad->loadingScript->lLoadLevelSpeed(sceneIndex);
}

void Garage2::ExitButton() {
    leave(kCarSelectIndex, false);
}

void Garage2::LevelsButton() {
    leave(kLevelSelectIndex, true);
}

void Garage2::inspect(hh::Inspector& in) {
    in.field("colorNumber", colorNumber);
    in.field("tireNumber", tireNumber);
}
