// The test component for advertisements: the smallest interstitial cycle (initialise, request after
// 3 s, log each event, show on demand). The game's name for it.
#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"

namespace hh {
class InterstitialAd;
}

class te : public hh::Component {
public:
    // The test unit identifier (a setting).
    std::string adUnitId = "hillhaul-house-test-interstitial";
    std::shared_ptr<hh::InterstitialAd> interstitial;

    void onStart() override;
    void onDestroy() override;

    // Creates the test interstitial, logs its events and loads it.
    void RequestInterstitial();
    // Shows the interstitial when it is loaded.
    void GameOver();

private:
    hh::Routine requestLater();
};
