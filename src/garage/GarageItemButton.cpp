/*
 * Carries out buying and selecting for one garage item, working through references to the button
 * component's own fields. startPurchase checks the balance and ownership, starts the timed
 * count-down and writes the ownership key, after which the coins are taken step by step. A
 * count-down that runs out and one cut short by settle both finish in endCountDown, which clears
 * the sounds, the animation flag and the owed text. Selection has two halves: markSelected redraws
 * the garage's buttons, and recordSelected writes the choice to the store.
 */
#include "garage/GarageItemButton.h"

#include <string>

#include "garage/AllSoundGarage2.h"
#include "garage/Garage2.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/SAVEandLOAD.h"

// With prefix "color" and count 12, "color07" gives 7, "color7" fails on its length and "color13"
// on its range. The length test comes first, which keeps both digit reads inside the text.
int itemKeyNumber(std::string_view text, std::string_view prefix, int count) {
    size_t n = prefix.size();
    if (text.size() != n + 2 || text.substr(0, n) != prefix) return 0;
    char a = text[n], b = text[n + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    int v = (a - '0') * 10 + (b - '0');
    return v >= 1 && v <= count ? v : 0;
}

const hh::Color* paintColor(const SAVEandLOAD& s, int n) {
    const hh::Color* colors[12] = {&s.color01, &s.color02, &s.color03, &s.color04, &s.color05, &s.color06,
                                   &s.color07, &s.color08, &s.color09, &s.color10, &s.color11, &s.color12};
    return n >= 1 && n <= 12 ? colors[n - 1] : nullptr;
}

int GarageItemButton::key() const {
    return itemKeyNumber(owner.gameObject->name, kind.keyPrefix, kind.count);
}

// With no truck selected the key searched for is the bare button name. startPurchase builds its
// key the same way, and the two must stay alike or a bought item would not be found again.
bool GarageItemButton::owned() const {
    return saveAndLoad && listContains(saveAndLoad->*kind.owners,
                                       owner.gameObject->name + saveAndLoad->carNameSelect.value_or(""));
}

hh::Text* GarageItemButton::findParts(size_t priceChild) {
    if (subPriceText) subPriceText->gameObject->setActive(false);
    buyGroup = owner.gameObject->child(1);
    ownedMark = owner.gameObject->child(2);
    hh::GameObject* priceObj = buyGroup ? buyGroup->child(priceChild) : nullptr;
    return priceObj ? priceObj->getComponent<hh::Text>() : nullptr;
}

void GarageItemButton::showOwned(bool isOwned) {
    if (buyGroup) buyGroup->setActive(!isOwned);
    if (ownedMark) ownedMark->setActive(isOwned);
}

void GarageItemButton::markSelected() const {
    if (!garage2) return;
    int n = garage2->*kind.shown;
    // A number outside 1 .. count leaves the marks and labels as they are; 3 turns the entry at
    // index 2 green and the others red.
    if (n < 1 || n > kind.count) return;
    size_t sel = static_cast<size_t>(n - 1);
    const std::vector<hh::Text*>& labels = garage2->*kind.labels;
    for (size_t i = 0; i < labels.size(); ++i) {
        hh::Text* t = labels[i];
        if (!t) continue;
        t->color = i == sel ? hh::Color(0, 1, 0, 1) : hh::Color(1, 0, 0, 1);
        t->text = i == sel ? "Selected" : "Un select";
    }
    const std::vector<hh::GameObject*>& marks = garage2->*kind.marks;
    for (size_t i = 0; i < marks.size(); ++i)
        if (hh::GameObject* o = marks[i]) o->setActive(i == sel);
}

void GarageItemButton::recordSelected() const {
    if (!saveAndLoad) return;
    if (SAVEandLOAD::truckIndex(saveAndLoad->carNameSelect) >= 0) {
        if (!saveAndLoad->CarSelected_Save_Load) saveAndLoad->CarSelected_Save_Load = newStringList();
        StringList& list = saveAndLoad->CarSelected_Save_Load;
        // A list that is too short grows just far enough: for entry 1, an empty list becomes two
        // long and entry 0 stays blank.
        if (list->size() <= kind.listEntry) list->resize(kind.listEntry + 1);
        (*list)[kind.listEntry] = owner.gameObject->name + *saveAndLoad->carNameSelect;
    }
    saveAndLoad->SaveRefrance();
}

bool GarageItemButton::startPurchase(float threshold, int32_t price) {
    if (saveAndLoad->Balance00 >= threshold && !owned() && !pay.running()) {
        pay.routine = owner.startRoutine(countDown(*this, price));
        if (garage2 && garage2->GarageAnim) garage2->GarageAnim->play(kind.buyAnim);
        // Ownership is recorded when the count-down starts, not when it ends, so a second press
        // finds the item owned and takes the refusal path below.
        StringList& owners = saveAndLoad->*kind.owners;
        if (!owners) owners = newStringList();
        owners->push_back(owner.gameObject->name + saveAndLoad->carNameSelect.value_or(""));
        return true;
    }
    if (garage2 && garage2->GarageAnim) garage2->GarageAnim->play("noGoldAnim");
    playGarageSound(garage2, &AllSoundGarage2::balance_NotEn_Sound);
    return false;
}

hh::Routine GarageItemButton::countDown(GarageItemButton b, int32_t price) {
    playGarageSound(b.garage2, &AllSoundGarage2::sub_Balance_Sound);
    playGarageSound(b.garage2, &AllSoundGarage2::cunterSound);
    if (b.garage2 && b.garage2->BalanceAnim) b.garage2->BalanceAnim->setBool("subBalance", true);
    b.subPriceInt = price;
    if (b.subPriceText) b.subPriceText->gameObject->setActive(true);
    b.pay.begin(b.subPriceInt, kPaySteps);
    while (b.pay.running()) {
        co_await hh::wait(kPayDelay);
        if (b.subPriceText) b.subPriceText->text = CoinCountDown::owedText(b.subPriceInt);
        b.pay.take(b.subPriceInt, b.saveAndLoad);
    }
    b.endCountDown();
}

void GarageItemButton::endCountDown() {
    pay.left = 0;
    if (garage2 && garage2->BalanceAnim) garage2->BalanceAnim->setBool("subBalance", false);
    stopGarageSound(garage2, &AllSoundGarage2::sub_Balance_Sound);
    stopGarageSound(garage2, &AllSoundGarage2::cunterSound);
    if (subPriceText) subPriceText->gameObject->setActive(false);
}

void GarageItemButton::settle() {
    if (!pay.running()) return;
    // The routine is stopped before the rest is taken, otherwise it could wake later and go on
    // with a count-down already paid.
    owner.stopRoutine(pay.routine);
    pay.takeRest(subPriceInt, saveAndLoad);
    endCountDown();
}

void GarageItemButton::quit() {
    if (!pay.running() || !saveAndLoad) return;
    settle();
    saveAndLoad->SavePlayer();
}
