/*
 * Pages the strip of truck cards and leads out to other scenes through the loading overlay. The
 * index of the card on view changes as soon as a button is pressed, while routines move the strip
 * and play the card animation afterwards. Each way out follows the same order: settle running
 * purchases, save the progress, then ask the overlay to load the scene. Going to the selected
 * truck first slides back to its card when another is on view.
 */
#include "garage/SelectCarScript1.h"

#include "platform/Inspector.h"

#include <string>

#include "garage/AllSoundCarSelect1.h"
#include "garage/CarStrip.h"
#include "garage/ChingeCarColorAndTires1.h"
#include "navigation/loadingScript.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/SAVEandLOAD.h"

#include "services/Network_Ads.h"

void SelectCarScript1::onStart() {
    // The search includes inactive objects, so a disabled ad object is found too.
    Network_ads = hh::GameObject::findObjectOfType<Network_Ads>(hh::FindInactive::yes);
    stars();
    startRoutine(starSound());
    CarStrip::showSelected(saveAndLoad, cars, -18, checkMarkCarsToggle, stepCarIntNextAndPrevious);
    startRoutine(CarAnimm());
}

void SelectCarScript1::onFixedStep() {
    // Polling lets the display follow a star total that changes while the screen is open; stars()
    // returns early when nothing has changed.
    stars();
}

void SelectCarScript1::stars() {
    if (!saveAndLoad) return;
    int all = saveAndLoad->allStars;
    // shownStars_ starts at -1, so the first call draws the display even for a total of 0.
    if (all == shownStars_) return;
    shownStars_ = all;
    if (allStarsEarnedTEXT) allStarsEarnedTEXT->text = std::to_string(all);
    if (starsSlider) starsSlider->setValue(static_cast<float>(all));
}

hh::Routine SelectCarScript1::starSound() {
    co_await hh::wait(0.5);
    if (allSoundCarSelect1 && allSoundCarSelect1->selectSound)
        allSoundCarSelect1->selectSound->setMute(false);
}

hh::Routine SelectCarScript1::CarAnimm() {
    co_await hh::wait(0.3);
    if (carAnim) carAnim->play("carAnim");
}

void SelectCarScript1::NextCar0() {
    // Index 9 is the last card, so nothing happens there: no animation, no slide, no sound.
    if (stepCarIntNextAndPrevious > 8) return;
    startRoutine(CarAnimm());
    startRoutine(NextCar());
    stepCarIntNextAndPrevious += 1;
}

void SelectCarScript1::PreviousCar0() {
    if (stepCarIntNextAndPrevious <= 0) return;
    startRoutine(CarAnimm());
    startRoutine(PreviousCar());
    stepCarIntNextAndPrevious -= 1;
}

void SelectCarScript1::setPaging(bool on) {
    CarStrip::setPaging(PreviousCarButton, nextCarButton, on);
}

hh::Routine SelectCarScript1::NextCar() {
    co_await slide(-50);
}

hh::Routine SelectCarScript1::PreviousCar() {
    co_await slide(50);
}

// 35 steps of 50 move the strip 1750, exactly one card. Steps of 0.007 s make about a quarter of a
// second, and paging stays off for that time and 0.1 s more, which keeps two slides from adding
// up.
hh::Routine SelectCarScript1::slide(float dx) {
    if (allSoundCarSelect1 && allSoundCarSelect1->button_Next_Prev_Sound)
        allSoundCarSelect1->button_Next_Prev_Sound->play();
    setPaging(false);
    for (int i = 0; i < 35; ++i) {
        co_await hh::wait(0.007);
        if (cars) cars->setAnchoredPosition(cars->anchoredPosition() + hh::Vec2{dx, 0});
    }
    co_await hh::wait(0.1);
    setPaging(true);
}

void SelectCarScript1::GoToCarSelected() {
    if (allSoundCarSelect1 && allSoundCarSelect1->buttonLevelSound)
        allSoundCarSelect1->buttonLevelSound->play();
    int s = saveAndLoad ? SAVEandLOAD::truckIndex(saveAndLoad->carNameSelect) : -1;
    // With no known truck selected the press only makes its sound; the strip and the index stay
    // put.
    if (s < 0) return;
    int d = stepCarIntNextAndPrevious;
    if (d == s) {
        GoToScene();
    } else if (d >= 0 && d <= 9) {
        // A view past the selected truck slides the strip right, one before it slides left. From
        // card 2 to truck 6 goCarSpeed is 200, so each step is -280 and 25 steps cover -7000, four
        // cards.
        if (d > s) {
            goCarSpeed = 50 * (d - s);
            startRoutine(GoToCarSum());
        } else {
            goCarSpeed = 50 * (s - d);
            startRoutine(GoToCarSub());
        }
    }
    stepCarIntNextAndPrevious = s;
}

hh::Routine SelectCarScript1::GoToCarSum() {
    co_await returnSlide(static_cast<float>(goCarSpeed) * 1.4f);
}

hh::Routine SelectCarScript1::GoToCarSub() {
    co_await returnSlide(-static_cast<float>(goCarSpeed) * 1.4f);
}

// The factor 1.4 in the callers fits these 25 steps: 50 x 1.4 x 25 is 1750 per card. Changing
// either number alone would stop the strip off its card.
hh::Routine SelectCarScript1::returnSlide(float dx) {
    for (int i = 0; i < 25; ++i) {
        co_await hh::wait(0.0005);
        if (cars) cars->setAnchoredPosition(cars->anchoredPosition() + hh::Vec2{dx, 0});
    }
    co_await hh::wait(0.1);
    GoToScene();
}

// Inactive cards are searched as well, since a purchase may belong to a card that is not active at
// the moment.
void SelectCarScript1::settlePurchases() {
    for (ChingeCarColorAndTires1* card :
         hh::GameObject::findObjectsOfType<ChingeCarColorAndTires1>(hh::FindInactive::yes))
        card->settle();
}

// Settling must come before the save, or the file would hold a purchase that is only partly paid.
void SelectCarScript1::GoToScene() {
    if (!saveAndLoad) return;
    settlePurchases();
    saveAndLoad->SavePlayer();
    if (saveAndLoad->loadingScript) saveAndLoad->loadingScript->lLoadLevelSpeed(kLevelSelectIndex);
}

void SelectCarScript1::BackButton() {
    if (!saveAndLoad) return;
    settlePurchases();
    saveAndLoad->SavePlayer();
    if (allSoundCarSelect1 && allSoundCarSelect1->buttonBackSound)
        allSoundCarSelect1->buttonBackSound->play();
    if (saveAndLoad->loadingScript) saveAndLoad->loadingScript->lLoadLevelSpeed(kStartMenuIndex);
}

void SelectCarScript1::GarageButton() {
    // The garage opens after an interstitial and 2 s: the loading overlay shows the press at once.
    if (saveAndLoad && saveAndLoad->loadingScript) saveAndLoad->loadingScript->ShowLoading();
    // The advertisement is shown only if one is loaded; the way to the garage continues either
    // way.
    if (Network_ads && Network_ads->InterIsLoded) Network_ads->Show_Interstitial_Ad();
    startRoutine(garage());
}

// Purchases are settled after the two-second wait, right before the save, so a count-down that was
// still running or began during the wait is covered too.
hh::Routine SelectCarScript1::garage() {
    co_await hh::wait(2);
    if (allSoundCarSelect1 && allSoundCarSelect1->buttonGarageSound)
        allSoundCarSelect1->buttonGarageSound->play();
    if (!saveAndLoad) co_return;
    settlePurchases();
    saveAndLoad->SavePlayer();
    if (saveAndLoad->loadingScript) saveAndLoad->loadingScript->lLoadLevelSpeed(kGarageIndex);
}

void SelectCarScript1::ToggleOnOff() {
    CarStrip::markSelected(saveAndLoad, checkMarkCarsToggle, selectText);
}

void SelectCarScript1::inspect(hh::Inspector& in) {
    in.field("stepCarIntNextAndPrevious", stepCarIntNextAndPrevious);
    in.field("goCarSpeed", goCarSpeed);
}
