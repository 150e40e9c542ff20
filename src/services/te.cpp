/*
 * Runs one interstitial from network start-up to display: onStart() schedules the request, and
 * GameOver() shows the result if it has loaded by then.
 */
#include "services/te.h"

#include "platform/Log.h"
#include "platform/services/AdNetwork.h"

void te::onStart() {
    hh::MobileAds::Initialize();
    startRoutine(requestLater());
}

void te::onDestroy() {
    if (interstitial) interstitial->Destroy();
}

hh::Routine te::requestLater() {
    co_await hh::wait(3);
    RequestInterstitial();
}

void te::RequestInterstitial() {
    // A repeated request destroys the previous advertisement before its pointer is replaced.
    if (interstitial) interstitial->Destroy();
    interstitial = hh::InterstitialAd::create(adUnitId);
    // The handlers are attached before LoadAd() so that no event of the load goes unlogged.
    interstitial->OnAdLoaded = [] { hh::Log::write("HandleAdLoaded event received"); };
    interstitial->OnAdFailedToLoad = [](const hh::AdError& e) {
        hh::Log::write("HandleFailedToReceiveAd event received with message: " + e.message);
    };
    interstitial->OnAdOpening = [] { hh::Log::write("HandleAdOpening event received"); };
    interstitial->OnAdClosed = [] { hh::Log::write("HandleAdClosed event received"); };
    interstitial->LoadAd();
}

void te::GameOver() {
    if (interstitial && interstitial->isLoaded()) interstitial->Show();
}
