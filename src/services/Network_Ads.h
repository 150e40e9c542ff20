// The game's advertisements: a banner at the top of the screen, interstitials at scene changes and
// rewarded advertisements that pay a prize. Keeps one of each kind requested in advance, re-requests
// them on a fixed timetable, pauses the game and its sound while a full-screen one is open, and hands
// earned rewards to the progress store. Lives on an object kept across scene loads; found by type.
#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"

namespace hh {
class Ad;
class BannerView;
class InterstitialAd;
class RewardedAd;
class GameObject;
}  // namespace hh

class Network_Ads : public hh::Component {
public:
    // The object that carries the advertising component, made (and kept across loads) on first use.
    // Scenes call this when they are built; later calls return the same component.
    static Network_Ads* ensure();

    // ---- Set by the scene author (advertisement unit identifiers) ----
    std::string banner_adUnit = "hillhaul-house-banner";
    // The game's name for the interstitial unit.
    std::string interstital_adUnit = "hillhaul-house-interstitial";
    std::string rewarded_adUnit = "hillhaul-house-rewarded";

    // ---- State ----
    // The game's name: an interstitial is loaded and may be shown.
    bool InterIsLoded = false;
    bool RewardedIsLoaded = false;
    // A full-screen advertisement is being shown or about to be.
    bool WaitAds = false;
    std::shared_ptr<hh::BannerView> banner;
    std::shared_ptr<hh::InterstitialAd> interstitial;
    std::shared_ptr<hh::RewardedAd> rewardedAd;

    // ---- Engine hooks ----
    // Initialises the advertising network.
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void inspect(hh::Inspector& in) override;

    // ---- Operations ----
    // Clears the three flags, then requests the banner after 3 s, the rewarded advertisement after
    // 15 s and the interstitial after 10 s.
    void ReloadedAds();
    // Creates the banner (top of the screen); it is not loaded, so not shown, yet.
    void RequestBanner();
    // Loads the banner with a new request, which displays it.
    void ShowBanner();
    // The game's name: destroys the banner.
    void DestoryBanner();
    void Request_Interstitial();
    // The game's name: creates and loads a rewarded advertisement.
    void Requst_Rewarded();
    // Shows the interstitial when one is loaded; otherwise clears the flags.
    void Show_Interstitial_Ad();
    // Shows the rewarded advertisement when one is loaded; otherwise clears the flags.
    void Show_Rewarded_Ad();

    // Calls one of the operations above by name after `delay` seconds of game time.
    void invoke(const std::string& method, float delay);
    // Timed routine: after `time` s requests a new "rewardedAd" or "interstitialAd".
    hh::Routine wait(std::string AdName, float time);
    // Network recovery: waits (60 s a check) for a connection, then starts over.
    hh::Routine ReloadedAd();

private:
    // What sets the interstitial apart from the rewarded advertisement in its events.
    struct FullScreen;
    hh::Routine invokeLater(std::string method, float delay);
    // Without a network connection: the banner goes and the recovery routine starts (once).
    // Whether the device was offline.
    bool recoverWhenOffline();
    // Subscribes a full-screen advertisement's loaded, failed, opening and closed events and turns
    // the application's sound down for its load.
    void watchFullScreen(hh::Ad& ad, const FullScreen& kind);
    // Shows `ad` when `loaded` says it is there and it is; otherwise clears `loaded` and WaitAds.
    template <class AdT>
    void showFullScreen(bool& loaded, AdT* ad);
    bool recovering_ = false;
};
