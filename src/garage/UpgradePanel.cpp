/*
 * Carries an upgrade purchase from button press to stored step. buyPressed checks the balance and
 * starts rise, which starts countDown beside it: one lifts the bar and records the step, the other
 * takes the coins. Both share the component's Purchase, so settle can stop them at any wait and
 * complete what remains. quit does the same and then saves.
 */
#include "garage/UpgradePanel.h"

#include <optional>
#include <string>

#include "garage/AllSoundGarage2.h"
#include "garage/Garage2.h"
#include "garage/UpgradeSteps.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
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
// Ten rises add 0.105, a little over a tenth, so rounding errors cannot leave the sum short before
// the cut: 0.4 becomes about 0.505 and is cut to 0.5.
constexpr float kRisePerStep = 0.0105f;

void tintImage(hh::Image* i, const hh::Color& c) {
    if (i) i->color = c;
}
}  // namespace

void UpgradePanel::tint(const Tints& colors) {
    tintImage(images.highLight, colors.highLight);
    tintImage(images.backgroundFill, colors.backgroundFill);
    tintImage(images.fill, colors.fill);
    tintImage(images.backgroundIcon, colors.backgroundIcon);
}

void UpgradePanel::start() {
    if (subPriceText) subPriceText->gameObject->setActive(false);
    tint(normal);
    if (!saveAndLoad) return;
    basePrice = saveAndLoad->*kind.basePrice;
    // Text that is not a number reads as 0, which has no price factor.
    step = UpgradeSteps::parse(listText(saveAndLoad->CarSelected_Save_Load, kind.listEntry));
    if (images.fill) images.fill->setFillAmount(step);
    if (priceText) priceText->text = hh::NumberFormat::general(basePrice);
    if (perfect) perfect->setActive(false);
    showPrice();
}

void UpgradePanel::showPrice() {
    if (UpgradeSteps::isTop(step)) {
        if (buyButton) buyButton->setActive(false);
        if (perfect) perfect->setActive(true);
    } else if (std::optional<float> f = UpgradeSteps::factor(step)) {
        // factor() compares floats exactly, so the step must be a clean tenth: 0.2 with a base of
        // 1000 gives 1.5 and a price of 1500. For other values priceInt keeps its last amount.
        priceInt = UpgradeSteps::price(basePrice, *f);
    }
    if (priceText) priceText->text = std::to_string(priceInt);
}

void UpgradePanel::setBuyInteractable(bool on) {
    // Inactive children are searched too, since settle may run while the panel is being hidden.
    hh::Button* b =
        buyButton ? buyButton->getComponentInChildren<hh::Button>(hh::FindInactive::yes) : nullptr;
    if (b) b->interactable = on;
}

void UpgradePanel::buyPressed() {
    playGarageSound(garage2, &AllSoundGarage2::button_Click_Sound);
    owner.startRoutine(flash(*this));
    // A press during a purchase gets the click and flash but cannot start a second charge.
    if (!saveAndLoad || purchase.paying || UpgradeSteps::isTop(step)) return;
    if (saveAndLoad->Balance00 >= static_cast<float>(priceInt)) {
        setBuyInteractable(false);
        playGarageSound(garage2, &AllSoundGarage2::sub_Balance_Sound);
        // Set before rise starts, because the routines and settle rely on it; fromStep keeps the
        // step from before the bar moves. No coins are taken here, that is countDown's work.
        purchase.paying = true;
        purchase.stepRaised = false;
        purchase.fromStep = step;
        purchase.buyRoutine = owner.startRoutine(rise(*this));
        if (garage2 && garage2->GarageAnim) garage2->GarageAnim->play(kind.buyAnim);
        playGarageSound(garage2, kind.buySound);
    } else {
        if (garage2 && garage2->GarageAnim) garage2->GarageAnim->play("noGoldAnim");
        playGarageSound(garage2, &AllSoundGarage2::balance_NotEn_Sound);
    }
}

// The view is taken by value: the caller's temporary is gone after the first wait, while the
// fields it refers to live on in the component.
hh::Routine UpgradePanel::flash(UpgradePanel p) {
    p.tint(p.change);
    co_await hh::wait(0.6);
    p.tint(p.normal);
}

hh::Routine UpgradePanel::rise(UpgradePanel p) {
    if (p.garage2 && p.garage2->BalanceAnim) p.garage2->BalanceAnim->setBool("subBalance", true);
    p.purchase.pay.routine = p.owner.startRoutine(countDown(p));
    for (int i = 0; i < kRiseSteps; ++i) {
        p.step += kRisePerStep;
        if (p.images.fill) p.images.fill->setFillAmount(p.step);
        co_await hh::wait(0.01);
    }
    p.raiseStep();
    co_await hh::wait(0.55);
    p.showPrice();
    p.setBuyInteractable(true);
    // The count-down's waits add up to 0.35 s against 0.65 s here, so it is normally over. While
    // it runs, paying must stay set, or settle would skip the coins still owed.
    if (!p.purchase.pay.running()) p.purchase.paying = false;
}

void UpgradePanel::raiseStep() {
    // Both rise and settle come here; the flag keeps one purchase from raising the step twice.
    if (purchase.stepRaised) return;
    purchase.stepRaised = true;
    step = UpgradeSteps::cut(step);
    if (!saveAndLoad || !saveAndLoad->CarSelected_Save_Load) return;
    StringList& list = saveAndLoad->CarSelected_Save_Load;
    // A list too short for this entry is lengthened first, so the write below stays in bounds.
    if (list->size() <= kind.listEntry) list->resize(kind.listEntry + 1);
    (*list)[kind.listEntry] = UpgradeSteps::text(step);
    saveAndLoad->SaveRefrance();
}

hh::Routine UpgradePanel::countDown(UpgradePanel p) {
    if (p.subPriceText) p.subPriceText->gameObject->setActive(true);
    // The owed amount starts at the full price and is handed to pay.take, with the store, at each
    // step.
    p.subPriceInt = p.priceInt;
    p.purchase.pay.begin(p.priceInt, kPaySteps);
    playGarageSound(p.garage2, &AllSoundGarage2::cunterSound);
    playGarageSound(p.garage2, &AllSoundGarage2::sub_Balance_Sound);
    while (p.purchase.pay.running()) {
        co_await hh::wait(kPayDelay);
        if (p.subPriceText) p.subPriceText->text = CoinCountDown::owedText(p.subPriceInt);
        p.purchase.pay.take(p.subPriceInt, p.saveAndLoad);
    }
    p.endCountDown();
}

void UpgradePanel::endCountDown() {
    purchase.pay.left = 0;
    if (subPriceText) subPriceText->gameObject->setActive(false);
    if (garage2 && garage2->BalanceAnim) garage2->BalanceAnim->setBool("subBalance", false);
    stopGarageSound(garage2, &AllSoundGarage2::cunterSound);
    stopGarageSound(garage2, &AllSoundGarage2::sub_Balance_Sound);
}

void UpgradePanel::settle() {
    if (!purchase.paying) return;
    // Both routines stop first, so neither can charge or raise the step again after the rest is
    // taken below.
    owner.stopRoutine(purchase.pay.routine);
    owner.stopRoutine(purchase.buyRoutine);
    purchase.pay.takeRest(subPriceInt, saveAndLoad);
    if (!purchase.stepRaised) {
        // Counted from the step before the purchase, so it does not matter how far the bar had
        // risen.
        step = purchase.fromStep + kRisePerStep * kRiseSteps;
        raiseStep();
    }
    if (images.fill) images.fill->setFillAmount(step);
    endCountDown();
    // Must follow the raised step, from which the next price or the top-step object is chosen.
    showPrice();
    setBuyInteractable(true);
    purchase.paying = false;
}

void UpgradePanel::quit() {
    if (!purchase.paying || !saveAndLoad) return;
    // Settling before the write puts the full charge and the new step into the store first.
    settle();
    saveAndLoad->SavePlayer();
}
