/*
 * Draws one truck card and runs its purchase and selection, with the store holding the lasting
 * state. onStart finds the truck from the object's name, copies its colour, tyres, price and stars
 * into the card and draws them. BuyAcar puts the truck on the owned list at once, while the
 * routine CunterSubPrice takes the price off the balance in steps through pay_. settle pays
 * whatever is left when the card is disabled or the game quits. The drawing methods reach their
 * widgets by child position, so the order of children under the card matters.
 */
#include "garage/ChingeCarColorAndTires1.h"

#include "platform/Inspector.h"

#include "garage/AllSoundCarSelect1.h"
#include "garage/SelectCarScript1.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/SAVEandLOAD.h"

namespace {

// The pointer to member lets callers name a sound without first checking the screen or its sound
// set; if either is missing the result is null, which play ignores.
hh::AudioSource* sound(SelectCarScript1* screen, hh::AudioSource* AllSoundCarSelect1::*which) {
    if (!screen || !screen->allSoundCarSelect1) return nullptr;
    return screen->allSoundCarSelect1->*which;
}

void play(hh::AudioSource* s) {
    if (s) s->play();
}

// The key's number when `text` starts with `prefix` followed by two digits 01..count.
int keyNumber(const std::string& text, const std::string& prefix, int count) {
    // For prefix "color" and count 12, "color07" gives 0 × 10 + 7 = 7, while "color13" and
    // "color7" give 0. Zero therefore means no usable key.
    size_t n = prefix.size();
    if (text.size() < n + 2 || text.compare(0, n, prefix) != 0) return 0;
    char a = text[n], b = text[n + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    int v = (a - '0') * 10 + (b - '0');
    return v >= 1 && v <= count ? v : 0;
}

const hh::Color* paint(const SAVEandLOAD& store, int n) {
    const hh::Color* colors[12] = {&store.color01, &store.color02, &store.color03, &store.color04,
                                   &store.color05, &store.color06, &store.color07, &store.color08,
                                   &store.color09, &store.color10, &store.color11, &store.color12};
    return n >= 1 && n <= 12 ? colors[n - 1] : nullptr;
}

}  // namespace

void ChingeCarColorAndTires1::onStart() {
    if (carSubPriceText) carSubPriceText->gameObject->setActive(false);
    int k = SAVEandLOAD::truckIndex(gameObject->name);
    if (k >= 0 && saveAndLoad) {
        const StringList& list = saveAndLoad->selectionList(k);
        storgeCarSelectedColor = listText(list, 0);
        storgeCarSelectedTires = listText(list, 1);
        size_t i = static_cast<size_t>(k);
        if (saveAndLoad->storgeCarPrice && i < saveAndLoad->storgeCarPrice->size())
            carPrice = (*saveAndLoad->storgeCarPrice)[i];
        if (saveAndLoad->storgeStarsRequired && i < saveAndLoad->storgeStarsRequired->size())
            starsRequired = (*saveAndLoad->storgeStarsRequired)[i];
    }
    GetCarTires();
    didCarIsBought();
    TextAndColorPriceAndStars();
    GetCarColor();
}

void ChingeCarColorAndTires1::onFixedStep() {
    TextAndColorPriceAndStars();
}

void ChingeCarColorAndTires1::GetCarTires() {
    if (!saveAndLoad) return;
    int n = keyNumber(storgeCarSelectedTires.substr(0, 6), "tire", 10);
    // The tyre list may hold fewer than ten entries; a number beyond its end leaves carTires as it
    // was, and with none set the wheels keep their sprites.
    if (n > 0 && static_cast<size_t>(n) <= saveAndLoad->tiers.size())
        carTires = saveAndLoad->tiers[static_cast<size_t>(n - 1)];
    hh::GameObject* picture = gameObject->child(0);
    if (!picture || !carTires) return;
    // Child 0 is the body that GetCarColor paints, so the wheels start at 1. Positions with no
    // child or no image are skipped, so pictures with fewer wheels work too.
    for (size_t i = 1; i <= 6; ++i) {
        hh::GameObject* w = picture->child(i);
        if (hh::Image* img = w ? w->getComponent<hh::Image>() : nullptr) img->sprite = carTires->sprite;
    }
}

void ChingeCarColorAndTires1::GetCarColor() {
    hh::GameObject* picture = gameObject->child(0);
    if (picture) {
        hh::GameObject* b1 = picture->child(0);
        hh::GameObject* w1 = picture->child(1);
        // The second body part hangs under the first wheel, not directly under the picture.
        hh::GameObject* b2 = w1 ? w1->child(0) : nullptr;
        ChingeCarColorBody1 = b1 ? b1->getComponent<hh::Image>() : nullptr;
        ChingeCarColorBody2 = b2 ? b2->getComponent<hh::Image>() : nullptr;
    }
    if (!saveAndLoad) return;
    hh::Color c = kForSaleGrey;
    if (listContains(saveAndLoad->StorgeBuyCar, gameObject->name)) {
        const hh::Color* p = paint(*saveAndLoad, keyNumber(storgeCarSelectedColor.substr(0, 7), "color", 12));
        // An owned truck whose colour key cannot be read gets a fully transparent tint, since
        // alpha is 0.
        c = p ? *p : hh::Color(0, 0, 0, 0);
    }
    if (ChingeCarColorBody1) ChingeCarColorBody1->color = c;
    if (ChingeCarColorBody2) ChingeCarColorBody2->color = c;
}

void ChingeCarColorAndTires1::didCarIsBought() {
    if (!saveAndLoad) return;
    bool owned = listContains(saveAndLoad->StorgeBuyCar, gameObject->name);
    if (hh::GameObject* sale = gameObject->child(2)) sale->setActive(!owned);
    if (hh::GameObject* mine = gameObject->child(3)) mine->setActive(owned);
    if (checkMarkTogle) checkMarkTogle->gameObject->setActive(owned);
}

void ChingeCarColorAndTires1::TextAndColorPriceAndStars() {
    if (!saveAndLoad) return;
    hh::GameObject* sale = gameObject->child(2);
    if (!sale) return;
    hh::GameObject* starsObj = sale->child(0);
    hh::GameObject* priceObj = sale->child(1);
    hh::Text* starsText = starsObj ? starsObj->getComponent<hh::Text>() : nullptr;
    hh::GameObject* iconObj = starsObj ? starsObj->child(0) : nullptr;
    hh::Image* starIcon = iconObj ? iconObj->getComponent<hh::Image>() : nullptr;
    hh::Text* priceText = priceObj ? priceObj->getComponent<hh::Text>() : nullptr;
    // The texts are rewritten only when their numbers change (this runs every physics step).
    if (priceText && carPrice != shownPrice_) priceText->text = std::to_string(carPrice) + "$";
    if (starsText && starsRequired != shownStars_) starsText->text = std::to_string(starsRequired);
    // Both fields start at -1, so the first pass writes the texts even when the price or the stars
    // are 0.
    shownPrice_ = carPrice;
    shownStars_ = starsRequired;
    const hh::Color red(1, 0, 0, 1), ok(0.7f, 1, 0, 1);
    // The colours are set on every call because the balance and the stars can change while the
    // card's own numbers do not.
    if (priceText) priceText->color = saveAndLoad->Balance00 < static_cast<float>(carPrice) ? red : ok;
    const hh::Color& starColor = saveAndLoad->allStars < starsRequired ? red : ok;
    if (starIcon) starIcon->color = starColor;
    if (starsText) starsText->color = starColor;
}

void ChingeCarColorAndTires1::BuyAcar() {
    if (!saveAndLoad) return;
    bool coins = saveAndLoad->Balance00 >= static_cast<float>(carPrice);
    bool starsOk = saveAndLoad->allStars >= starsRequired;
    // A running count-down blocks a second press, which would otherwise begin a new count-down
    // over the unpaid steps.
    if (coins && starsOk && !pay_.running()) {
        saveAndLoad->carNameSelect = gameObject->name;
        if (selectCarScript) selectCarScript->ToggleOnOff();
        play(sound(selectCarScript, &AllSoundCarSelect1::buyCarSound));
        // The count-down lowers carPrice itself as it pays, so the full price is copied first for
        // the "$ -" text.
        int32_t price = carPrice;
        pay_.routine = startRoutine(CunterSubPrice());
        if (selectCarScript && selectCarScript->priceSubText)
            selectCarScript->priceSubText->text = "$ -" + std::to_string(price);
        // The list entry is what makes the truck owned, so it is added before the two redraws
        // below read it, without waiting for the count-down to finish. A name already present is
        // not added twice.
        if (!listContains(saveAndLoad->StorgeBuyCar, gameObject->name)) {
            if (!saveAndLoad->StorgeBuyCar) saveAndLoad->StorgeBuyCar = newStringList();
            saveAndLoad->StorgeBuyCar->push_back(gameObject->name);
        }
        didCarIsBought();
        GetCarColor();
        return;
    }
    if (coins && starsOk) return;  // a count-down of this card is still running
    if (selectCarScript && selectCarScript->SubTextAnim) {
        // At least one of the two is short here: enough coins means the stars are lacking, enough
        // stars means the coins are, and otherwise both are.
        const char* state = coins     ? "NotEnughtStarsAnim"
                            : starsOk ? "NotEnughtBalanceAnim"
                                      : "NotEnughtStarsAndBalanceAnim";
        selectCarScript->SubTextAnim->play(state);
    }
    startRoutine(BalanceNotEnough());
}

hh::Routine ChingeCarColorAndTires1::BalanceNotEnough() {
    hh::AudioSource* s = sound(selectCarScript, &AllSoundCarSelect1::balanc_Star_NotEn_Sound);
    play(s);
    co_await hh::wait(1);
    if (s) s->stop();
}

hh::Routine ChingeCarColorAndTires1::CunterSubPrice() {
    if (selectCarScript && selectCarScript->SubTextAnim) selectCarScript->SubTextAnim->play("priceSubAnime");
    play(sound(selectCarScript, &AllSoundCarSelect1::cunterSound));
    if (selectCarScript && selectCarScript->BalanceAnim)
        selectCarScript->BalanceAnim->setBool("subBalance", true);
    if (carSubPriceText) carSubPriceText->gameObject->setActive(true);
    pay_.begin(carPrice, kPaySteps);
    co_await hh::wait(kPayDelay);
    while (pay_.running()) {
        if (carSubPriceText) carSubPriceText->text = CoinCountDown::owedText(carPrice);
        pay_.take(carPrice, saveAndLoad);
        if (!pay_.running()) break;
        co_await hh::wait(kPayDelay);
    }
    endCountDown();
}

void ChingeCarColorAndTires1::endCountDown() {
    // Clearing left makes running() false, so a later settle returns early and cannot charge
    // again. Both endings, the finished routine and settle, come through here.
    pay_.left = 0;
    if (hh::AudioSource* s = sound(selectCarScript, &AllSoundCarSelect1::cunterSound)) s->stop();
    if (selectCarScript && selectCarScript->BalanceAnim)
        selectCarScript->BalanceAnim->setBool("subBalance", false);
    if (carSubPriceText) carSubPriceText->gameObject->setActive(false);
}

void ChingeCarColorAndTires1::settle() {
    if (!pay_.running()) return;
    // The rest is charged first, because endCountDown clears the step count that takeRest works
    // from. The stopped routine never reaches its own endCountDown call, so it is made here.
    pay_.takeRest(carPrice, saveAndLoad);
    stopRoutine(pay_.routine);
    endCountDown();
}

void ChingeCarColorAndTires1::onDisable() {
    settle();
}

void ChingeCarColorAndTires1::onApplicationQuit() {
    if (!pay_.running() || !saveAndLoad) return;
    // The rest must be charged before saving, or the stored balance would still contain the unpaid
    // coins.
    settle();
    saveAndLoad->SavePlayer();
}

void ChingeCarColorAndTires1::CheckMarkToggle() {
    if (!saveAndLoad) return;
    play(sound(selectCarScript, &AllSoundCarSelect1::selectSound));
    if (checkMarkTogle && checkMarkTogle->isOn()) {
        // Only a tick records the selection it replaces: the other cards' ticks, switched off by the
        // redraw that follows, run this handler too and must not overwrite it with the new one.
        saveAndLoad->lastcarNameSelect = saveAndLoad->carNameSelect;
        saveAndLoad->carNameSelect = gameObject->name;
        didCarIsBought();
        TextAndColorPriceAndStars();
        if (selectCarScript) selectCarScript->ToggleOnOff();
        saveAndLoad->SavePlayer();
    } else if (selectText) {
        // Losing the tick only relabels this card; the stored selection is left to the card that
        // gained it.
        selectText->color = hh::Color(1, 0, 0, 1);
        selectText->text = "Un Select";
    }
}

void ChingeCarColorAndTires1::Garage() {
    if (!saveAndLoad) return;
    // CheckMarkToggle selects, redraws and saves only while the tick is on, so this method does
    // all three itself and works with the tick off as well.
    saveAndLoad->carNameSelect = gameObject->name;
    CheckMarkToggle();
    if (selectCarScript) selectCarScript->ToggleOnOff();
    play(sound(selectCarScript, &AllSoundCarSelect1::buttonGarageSound));
    saveAndLoad->SavePlayer();
}

void ChingeCarColorAndTires1::test() {
    if (!saveAndLoad) return;
    hh::GameObject* sale = gameObject->child(2);
    hh::GameObject* buy = sale ? sale->child(2) : nullptr;
    std::string entry = (buy ? buy->name : std::string()) + gameObject->name;
    if (!saveAndLoad->StorgeBuyCar) saveAndLoad->StorgeBuyCar = newStringList();
    saveAndLoad->StorgeBuyCar->push_back(entry);
    hh::Log::write(entry);
}

void ChingeCarColorAndTires1::inspect(hh::Inspector& in) {
    in.field("carPrice", carPrice);
    in.field("starsRequired", starsRequired);
    in.field("storgeCarSelectedColor", storgeCarSelectedColor);
    in.field("storgeCarSelectedTires", storgeCarSelectedTires);
}
