// The coin offer the menu scenes carry: the offer button (watch an advertisement for coins), the gift
// display with its amount, the animator and the coin sound, wired into the scene's progress store.
#pragma once

namespace hh {
class Scene;
class GameObject;
class Animator;
}  // namespace hh
class SAVEandLOAD;

// Adds `WatchAdsObj`, `WinCoinObj` and `winCoinText` to `canvas` and sets the store's references
// (`WatchAdsObj`, `WinCoinObj`, `winCoinText`, `moneySound`, `WatchAdsAnim`); `balanceAnim` is the
// balance display's animator, when the scene has one. Also makes sure the advertising component
// exists. Returns the offer button's object.
hh::GameObject* buildCoinOffer(hh::Scene& scene, hh::GameObject* canvas, SAVEandLOAD* store,
                               hh::Animator* balanceAnim = nullptr);
