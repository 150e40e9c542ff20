/*
 * Pages a strip of truck cards by moving it in small timed steps, with stepCarIntNextAndPrevious
 * as the index of the card on view. Progress is loaded on creation, before the strip is placed at
 * the selected truck. Paging changes the index at once and leaves a routine to move the strip
 * after it. Going to the selected truck slides back to its card if another is on view, then saves
 * and loads the next scene.
 */
#include "garage/SelectCarScript.h"

#include "garage/CarStrip.h"

#include <cmath>
#include <string>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Inspector.h"
#include "platform/NumberFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/SAVEandLOAD.h"

void SelectCarScript::onCreate() {
    if (!saveAndLoad) return;
    saveAndLoad->LoadPlayer();
    stars();
}

void SelectCarScript::onStart() {
    CarStrip::showSelected(saveAndLoad, cars, 40, checkMarkCarsToggle, stepCarIntNextAndPrevious);
}

void SelectCarScript::onFrame() {
    if (hh::Application::developerMode() && hh::Input::keyDown(hh::Key::D)) ToggleOnOff();
}

void SelectCarScript::onFixedStep() {
    Balance0();
}

void SelectCarScript::stars() {
    if (!saveAndLoad) return;
    if (allStarsEarnedTEXT) allStarsEarnedTEXT->text = std::to_string(saveAndLoad->allStars);
    if (starsSlider) starsSlider->setValue(static_cast<float>(saveAndLoad->allStars));
}

void SelectCarScript::Balance0() {
    if (!saveAndLoad || !balnceText) return;
    std::string text = hh::NumberFormat::number(saveAndLoad->Balance00);
    // Turns "1,250.00" into "1,250".
    for (size_t at; (at = text.find(".00")) != std::string::npos;)
        text.erase(at, 3);
    // A balance above 0 but below 1 meets neither test and keeps the colour it had.
    if (saveAndLoad->Balance00 <= 0)
        balnceText->color = hh::Color(1, 0, 0, 1);
    else if (saveAndLoad->Balance00 >= 1)
        balnceText->color = hh::Color(0, 1, 0, 1);
    std::string shown = " " + text;
    // This runs on each fixed step, so the text is assigned only when it differs.
    if (balnceText->text != shown) balnceText->text = shown;
}

void SelectCarScript::setPaging(bool on) {
    CarStrip::setPaging(PreviousCarButton, nextCarButton, on);
}

void SelectCarScript::NextCar0() {
    // Indices run from 0 to 9, so the last step forward is from 8 to 9.
    if (stepCarIntNextAndPrevious > 8) return;
    startRoutine(NextCar());
    stepCarIntNextAndPrevious += 1;
}

void SelectCarScript::PreviousCar0() {
    if (stepCarIntNextAndPrevious <= 0) return;
    startRoutine(PreviousCar());
    stepCarIntNextAndPrevious -= 1;
}

hh::Routine SelectCarScript::NextCar() {
    co_await slide(-50);
}

hh::Routine SelectCarScript::PreviousCar() {
    co_await slide(50);
}

// 35 steps of 50 add up to 1750, the width of one card. Paging is off until the strip has come to
// rest, so that a second press cannot start an overlapping slide.
hh::Routine SelectCarScript::slide(float dx) {
    setPaging(false);
    for (int i = 0; i < 35; ++i) {
        co_await hh::wait(0.0005);
        if (cars) cars->setAnchoredPosition(cars->anchoredPosition() + hh::Vec2{dx, 0});
    }
    co_await hh::wait(0.1);
    setPaging(true);
}

void SelectCarScript::GoToCarSelected() {
    int s = saveAndLoad ? SAVEandLOAD::truckIndex(saveAndLoad->carNameSelect) : -1;
    if (s < 0) return;
    int d = stepCarIntNextAndPrevious;
    if (d == s) {
        startRoutine(GoToScene());
    } else if (d >= 0 && d <= 9) {
        // Set before the routine starts, because the routine reads it. From card 5 back to truck 2
        // it is 150; times 1.4 that is 210 a step, and 25 steps cover 5250, three cards.
        goCarSpeed = 50 * (d > s ? d - s : s - d);
        startRoutine(d > s ? GoToCarSum() : GoToCarSub());
    }
    // The index takes its final value now, while the strip may still be sliding towards it.
    stepCarIntNextAndPrevious = s;
}

hh::Routine SelectCarScript::GoToCarSum() {
    co_await returnSlide(static_cast<float>(goCarSpeed) * 1.4f);
}

hh::Routine SelectCarScript::GoToCarSub() {
    co_await returnSlide(-static_cast<float>(goCarSpeed) * 1.4f);
}

hh::Routine SelectCarScript::returnSlide(float dx) {
    for (int i = 0; i < 25; ++i) {
        co_await hh::wait(0.0005);
        if (cars) cars->setAnchoredPosition(cars->anchoredPosition() + hh::Vec2{dx, 0});
    }
    co_await hh::wait(0.1);
    co_await GoToScene();
}

// Progress is saved before the one-second wait, so the scene load that follows finds it already
// stored.
hh::Routine SelectCarScript::GoToScene() {
    if (saveAndLoad) saveAndLoad->SavePlayer();
    co_await hh::wait(1);
    hh::Engine::current().loadScene(kGarageIndex);
}

void SelectCarScript::BackButton() {
    if (saveAndLoad) saveAndLoad->SavePlayer();
    hh::Engine::current().loadScene(kStartScreenIndex);
}

void SelectCarScript::GarageButton() {
    startRoutine(GarageButton0());
}

hh::Routine SelectCarScript::GarageButton0() {
    co_await hh::wait(0.5);
    if (saveAndLoad) saveAndLoad->SavePlayer();
    hh::Engine::current().loadScene(kCarSelectIndex);
}

void SelectCarScript::ToggleOnOff() {
    CarStrip::markSelected(saveAndLoad, checkMarkCarsToggle, selectText);
}

void SelectCarScript::inspect(hh::Inspector& in) {
    in.field("stepCarIntNextAndPrevious", stepCarIntNextAndPrevious);
    in.field("goCarSpeed", goCarSpeed);
}
