/*
 * Builds two things on a menu canvas: a button at the top right for asking for coins, and a ribbon
 * that shows the amount won. Nothing is kept here. The pieces are handed to the progress store as
 * pointers, and the button's click calls back into that same store, so the store must live as long
 * as the button. With a null store both are still built, but the click does nothing and no
 * reference is set.
 */
#include "scenes/CoinOffer.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/SAVEandLOAD.h"
#include "scenes/Build.h"
#include "services/Network_Ads.h"

using namespace hh;

GameObject* buildCoinOffer(Scene& s, GameObject* canvas, SAVEandLOAD* store, Animator* balanceAnim) {
    Network_Ads::ensure();

    // The offer: an orange button under the balance, a coin and a play mark on it.
    Button* offer = build::button(s, canvas, "WatchAdsObj", "", {0, 0}, {300, 150}, build::kOrange);
    // The button was made at {0, 0}; this ties it to the top right corner, 190 in and 250 down, at
    // the same size.
    offer->gameObject->getComponent<RectTransform>()->set({1, 1}, {-190, -250}, {300, 150});
    GameObject* coin = build::element(s, offer->gameObject, "WatchAdsCoin", {0.5f, 0.5f}, {-80, 8}, {96, 96});
    build::image(coin, "ui/coin.svg")->raycastTarget = false;
    build::caption(s, offer->gameObject, "WatchAdsLabel", "FREE\nCOINS", {50, 6}, {170, 110}, 34,
                   Color::white())
        ->outline = 3;
    if (store) offer->onClick.addListener([store] { store->WinSomeCoinsButton(); });

    // Its pop when the gift is shown.
    Animator* anim = offer->gameObject->addComponent<Animator>();
    anim->addState("idle");
    Animator::State& pop = anim->addState("winCoinAnim");
    // The scale peaks at 1.25 after 0.15 s and is back at 1 by 0.4 s, so the pop leaves no lasting
    // change of size.
    pop.tracks.push_back(
        {Animator::Property::Scale,
         nullptr,
         {Animator::key(0, 1, 1), Animator::key(0.15f, 1.25f, 1.25f), Animator::key(0.4f, 1, 1)}});

    // The gift: a ribbon in the middle of the screen with the amount.
    GameObject* gift = build::panel(s, canvas, "WinCoinObj", "", {0, 180}, {640, 220});
    GameObject* bigCoin = build::element(s, gift, "WinCoinIcon", {0.5f, 0.5f}, {-220, 0}, {150, 150});
    build::image(bigCoin, "ui/coin.svg")->raycastTarget = false;
    Text* amount = build::caption(s, gift, "winCoinText", "", {70, 0}, {420, 150}, 80, build::kGreen);
    amount->outline = 4;
    AudioSource* sound = gift->addComponent<AudioSource>();
    sound->setClip(SoundBank::get("money"));

    if (store) {
        store->WatchAdsObj = offer->gameObject;
        store->WinCoinObj = gift;
        store->winCoinText = amount;
        store->moneySound = sound;
        store->WatchAdsAnim = anim;
        // A null argument leaves the store's present BalanceAnim as it is instead of clearing it.
        if (balanceAnim) store->BalanceAnim = balanceAnim;
    }
    return offer->gameObject;
}
