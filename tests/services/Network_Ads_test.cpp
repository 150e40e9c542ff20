// The advertising component and the coin offer in a real scene with the progress store: the request
// timetable after start, retries, the recovery once the network is back, the paused game while a
// full-screen advertisement is open, and rewards paid once and only when earned.
#include "services/Network_Ads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Text.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveSystem.h"
#include "scenes/Build.h"
#include "scenes/CoinOffer.h"
#include "support/HeadlessEngine.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMenuScene = 150;
constexpr int kOtherScene = 151;

void buildMenu(hh::Scene& s) {
    hh::GameObject* canvas = hh::build::canvas(s, "Canvas");
    hh::GameObject* store = s.createObject("SAVEandLoadScript");
    buildCoinOffer(s, canvas, store->addComponent<SAVEandLOAD>());
}
void buildOther(hh::Scene& s) {
    s.createObject("Nothing");
}
hh::SceneCatalog::Entry menu(kMenuScene, "AdsMenuTestScene", buildMenu);
hh::SceneCatalog::Entry other(kOtherScene, "AdsOtherTestScene", buildOther);

using hh::test::headlessConfig;

class NetworkAdsTest : public hh::test::HeadlessStateTest {
protected:
    NetworkAdsTest() : HeadlessStateTest(3) {}
    void SetUp() override {
        hh::NetworkReachability::setOverride(hh::Reachability::ViaLocalNetwork);
        settings_.banner.latency = 0.5;
        settings_.interstitial.latency = 1;
        settings_.rewarded.latency = 1;
        hh::AdNetwork::configure(settings_);
    }
    void TearDown() override {
        hh::NetworkReachability::setOverride(std::nullopt);
        hh::AdNetwork::configure(hh::AdSettings{});
    }
    // Runs headless frames until the unscaled clock reaches `t`.
    void runTo(hh::Engine& e, double t) {
        while (e.clock.unscaledTime < t - 1e-6)
            e.runHeadlessFrame();
    }
    Network_Ads* ads() { return hh::GameObject::findObjectOfType<Network_Ads>(hh::FindInactive::yes); }
    SAVEandLOAD* store() { return hh::GameObject::findObjectOfType<SAVEandLOAD>(hh::FindInactive::yes); }
    int requested(hh::AdFormat f) { return hh::AdNetwork::current().loadsRequested(f); }

    hh::AdSettings settings_;
};

TEST_F(NetworkAdsTest, RequestsFollowTheTimetableAfterStart) {
    hh::Engine engine(headlessConfig());
    engine.loadScene(kMenuScene);
    runTo(engine, 2.9);
    EXPECT_FALSE(ads()->banner);
    runTo(engine, 3.05);
    ASSERT_TRUE(ads()->banner);  // made, not loaded: nothing on screen yet
    EXPECT_EQ(ads()->banner->adUnit(), ads()->banner_adUnit);
    EXPECT_FALSE(hh::GameObject::find("AdBanner"));
    runTo(engine, 9.95);
    EXPECT_EQ(requested(hh::AdFormat::Interstitial), 0);
    runTo(engine, 10.05);
    EXPECT_EQ(requested(hh::AdFormat::Interstitial), 1);
    EXPECT_FALSE(ads()->InterIsLoded);
    runTo(engine, 11.05);
    EXPECT_TRUE(ads()->InterIsLoded);  // on its loaded event
    // The game's sound is off for the network while a full-screen advertisement may open.
    EXPECT_TRUE(hh::AdNetwork::current().applicationMuted());
    EXPECT_EQ(hh::AdNetwork::current().applicationVolume(), 0.0f);
    EXPECT_TRUE(hh::AdNetwork::current().initialized());
    runTo(engine, 14.95);
    EXPECT_EQ(requested(hh::AdFormat::Rewarded), 0);
    runTo(engine, 15.05);
    EXPECT_EQ(requested(hh::AdFormat::Rewarded), 1);
    EXPECT_FALSE(ads()->RewardedIsLoaded);
    runTo(engine, 16.05);
    EXPECT_TRUE(ads()->RewardedIsLoaded);
    ads()->ShowBanner();
    runTo(engine, 16.6);
    EXPECT_TRUE(hh::GameObject::find("AdBanner"));
    // The component lives on across scene loads.
    Network_Ads* before = ads();
    engine.loadScene(kOtherScene);
    EXPECT_EQ(ads(), before);
}

TEST_F(NetworkAdsTest, FailedLoadsAreRetriedOnTheirDelays) {
    settings_.interstitial.outcomes = {hh::AdOutcome::NoFill, hh::AdOutcome::Fill};
    settings_.rewarded.outcomes = {hh::AdOutcome::NoFill, hh::AdOutcome::Fill};
    hh::AdNetwork::configure(settings_);
    hh::Engine engine(headlessConfig());
    engine.loadScene(kMenuScene);
    // Interstitial: asked at 10, fails at 11, asked again 18 s later.
    runTo(engine, 28.95);
    EXPECT_EQ(requested(hh::AdFormat::Interstitial), 1);
    EXPECT_FALSE(ads()->InterIsLoded);
    runTo(engine, 29.05);
    EXPECT_EQ(requested(hh::AdFormat::Interstitial), 2);
    // Rewarded: asked at 15, fails at 16, asked again 20 s later.
    runTo(engine, 35.95);
    EXPECT_EQ(requested(hh::AdFormat::Rewarded), 1);
    runTo(engine, 37.05);
    EXPECT_EQ(requested(hh::AdFormat::Rewarded), 2);
    EXPECT_TRUE(ads()->RewardedIsLoaded);
    EXPECT_TRUE(hh::Log::contains("Interstitial failed to load: no fill"));
}

TEST_F(NetworkAdsTest, WithoutANetworkRecoveryWaitsForTheConnection) {
    hh::NetworkReachability::setOverride(hh::Reachability::NotReachable);
    hh::Engine engine(headlessConfig());
    engine.loadScene(kMenuScene);
    runTo(engine, 11.05);  // the interstitial's load failed: "no network"
    EXPECT_TRUE(hh::Log::contains("Interstitial failed to load: no network"));
    EXPECT_FALSE(ads()->banner);
    runTo(engine, 130);
    // Still offline: one recovery waits, and nothing more is asked for than the first requests.
    EXPECT_EQ(requested(hh::AdFormat::Interstitial), 1);
    EXPECT_EQ(requested(hh::AdFormat::Rewarded), 1);
    hh::NetworkReachability::setOverride(hh::Reachability::ViaCarrierData);
    // The check 60 s after the last one (at 131) starts over: requests 10 and 15 s later.
    runTo(engine, 140.9);
    EXPECT_EQ(requested(hh::AdFormat::Interstitial), 1);
    runTo(engine, 141.1);
    EXPECT_EQ(requested(hh::AdFormat::Interstitial), 2);
    runTo(engine, 147.1);
    EXPECT_TRUE(ads()->InterIsLoded);
    EXPECT_TRUE(ads()->RewardedIsLoaded);
}

TEST_F(NetworkAdsTest, AnOpenInterstitialStopsTheGameAndItsSound) {
    hh::Engine engine(headlessConfig());
    engine.loadScene(kMenuScene);
    runTo(engine, 11.1);
    ASSERT_TRUE(ads()->InterIsLoded);
    ads()->Show_Interstitial_Ad();
    runTo(engine, 11.2);
    EXPECT_EQ(hh::Time::timeScale(), 0);
    EXPECT_FALSE(store()->SoundBool);
    EXPECT_EQ(hh::AudioListener::volume(), 0);
    EXPECT_TRUE(ads()->WaitAds);
    double game = engine.clock.gameTime;
    runTo(engine, 13.5);
    EXPECT_EQ(engine.clock.gameTime, game);  // game time stood still
    ASSERT_TRUE(hh::AdNetwork::current().closeOpenAd());
    runTo(engine, 13.6);
    EXPECT_EQ(hh::Time::timeScale(), 1);
    EXPECT_TRUE(store()->SoundBool);
    EXPECT_EQ(hh::AudioListener::volume(), store()->gameVolume0);
    EXPECT_FALSE(ads()->WaitAds);
    EXPECT_FALSE(ads()->InterIsLoded);
    EXPECT_FALSE(hh::AdNetwork::current().applicationMuted());
    // Asked for again 15 s of game time after the close.
    EXPECT_EQ(requested(hh::AdFormat::Interstitial), 1);
    runTo(engine, 13.6 + 15.1);
    EXPECT_EQ(requested(hh::AdFormat::Interstitial), 2);
}

// Both full-screen kinds stop the game while open and, once closed, destroy what was shown, clear
// their flag, bring the banner back and ask for a new one after their own delay.
TEST_F(NetworkAdsTest, EachFullScreenKindStopsTheGameAndIsAskedForAgainAfterItsClose) {
    struct Case {
        const char* kind;
        hh::AdFormat format;
        void (Network_Ads::*show)();
        bool Network_Ads::*loaded;
        std::shared_ptr<hh::Ad> (*held)(Network_Ads&);
        double loadedBy;
        double askedAgainAfter;
    } cases[] = {
        {"interstitial", hh::AdFormat::Interstitial, &Network_Ads::Show_Interstitial_Ad,
         &Network_Ads::InterIsLoded, [](Network_Ads& n) -> std::shared_ptr<hh::Ad> { return n.interstitial; },
         11.1, 15},
        {"rewarded", hh::AdFormat::Rewarded, &Network_Ads::Show_Rewarded_Ad, &Network_Ads::RewardedIsLoaded,
         [](Network_Ads& n) -> std::shared_ptr<hh::Ad> { return n.rewardedAd; }, 16.1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        hh::Engine engine(headlessConfig());
        engine.loadScene(kMenuScene);
        runTo(engine, c.loadedBy);
        ASSERT_TRUE(ads()->*c.loaded);
        std::shared_ptr<hh::Ad> shown = c.held(*ads());
        (ads()->*c.show)();
        runTo(engine, c.loadedBy + 0.1);
        EXPECT_TRUE(shown->isShowing());
        EXPECT_EQ(hh::Time::timeScale(), 0);
        EXPECT_FALSE(store()->SoundBool);
        EXPECT_TRUE(ads()->WaitAds);
        // Closed before a reward could be earned.
        runTo(engine, c.loadedBy + 3);
        ASSERT_TRUE(hh::AdNetwork::current().closeOpenAd());
        double closed = engine.clock.unscaledTime;
        int banners = requested(hh::AdFormat::Banner);
        runTo(engine, closed + 0.05);
        EXPECT_TRUE(shown->destroyed());
        EXPECT_FALSE(ads()->*c.loaded);
        EXPECT_FALSE(ads()->WaitAds);
        EXPECT_EQ(hh::Time::timeScale(), 1);
        EXPECT_TRUE(store()->SoundBool);
        runTo(engine, closed + 5.9);
        EXPECT_EQ(requested(hh::AdFormat::Banner), banners);
        runTo(engine, closed + 6.1);
        EXPECT_EQ(requested(hh::AdFormat::Banner), banners + 1);
        runTo(engine, closed + c.askedAgainAfter - 0.1);
        EXPECT_EQ(requested(c.format), 1);
        runTo(engine, closed + c.askedAgainAfter + 0.1);
        EXPECT_EQ(requested(c.format), 2);
    }
}

TEST_F(NetworkAdsTest, TheCoinGiftIsPaidOnceAndOnlyWhenEarned) {
    for (bool watchToTheEnd : {false, true}) {
        SCOPED_TRACE(watchToTheEnd ? "watched" : "closed early");
        fs::remove(SaveSystem::savePath());
        hh::Log::clear();
        hh::Engine engine(headlessConfig());
        engine.loadScene(kMenuScene);
        runTo(engine, 16.1);
        ASSERT_TRUE(ads()->RewardedIsLoaded);
        // A scene started with a loaded advertisement shows the armed offer 1.5 s in.
        engine.loadScene(kMenuScene);
        double sceneStart = engine.clock.unscaledTime;
        runTo(engine, sceneStart + 1.6);
        SAVEandLOAD* s = store();
        EXPECT_TRUE(s->WatchAdsObj->activeSelf());
        int gift = s->winCoin;
        EXPECT_TRUE(gift >= 1000 && gift <= 3500 && gift % 500 == 0) << gift;
        float balance = s->Balance00;

        s->WinSomeCoinsButton();
        EXPECT_EQ(s->RewardedPrize, "WinSomeCoin");
        double opened = engine.clock.unscaledTime;
        runTo(engine, opened + (watchToTheEnd ? 5.2 : 4.0));
        ASSERT_TRUE(hh::AdNetwork::current().closeOpenAd());
        double closed = engine.clock.unscaledTime;
        runTo(engine, closed + 0.05);
        EXPECT_FALSE(ads()->RewardedIsLoaded);
        if (!watchToTheEnd) {
            runTo(engine, closed + 5);
            EXPECT_FALSE(hh::Log::contains("congrates!!"));
            EXPECT_EQ(s->Balance00, balance);
            EXPECT_FALSE(s->RewardedPrizeResult);
            continue;
        }
        EXPECT_EQ(s->RewardedPrizeResult, "WinWinSomeCoin");
        EXPECT_FALSE(s->winSomeCoinBool);
        // 3.1 s of game time after the reward (game time resumed at the close).
        runTo(engine, closed + 3.0);
        EXPECT_EQ(s->Balance00, balance);
        EXPECT_EQ(s->winCoinText->text, "+ " + std::to_string(gift) + "$");
        EXPECT_TRUE(s->WinCoinObj->activeSelf());
        runTo(engine, closed + 3.2);
        EXPECT_EQ(s->Balance00, balance + static_cast<float>(gift));
        // Already on disk, without waiting for the next scene change.
        EXPECT_EQ(SaveSystem::loadPlayer()->BalanceintSave, balance + static_cast<float>(gift));
        EXPECT_FALSE(SaveSystem::loadPlayer()->winSomeCoinBool000);
        runTo(engine, closed + 5);
        EXPECT_FALSE(s->WatchAdsObj->activeSelf());
        EXPECT_FALSE(s->WinCoinObj->activeSelf());
        // No loaded advertisement until 12 s after the close and its load.
        runTo(engine, closed + 12.9);
        EXPECT_FALSE(ads()->RewardedIsLoaded);
        runTo(engine, closed + 13.1);
        EXPECT_TRUE(ads()->RewardedIsLoaded);
        runTo(engine, closed + 40);
        EXPECT_EQ(s->Balance00, balance + static_cast<float>(gift));  // once
        std::vector<std::string> lines = hh::Log::lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("congrates!!")), 1);
    }
}

TEST_F(NetworkAdsTest, AGiftEarnedJustBeforeTheSceneEndsIsStillPaid) {
    hh::Engine engine(headlessConfig());
    engine.loadScene(kMenuScene);
    runTo(engine, 16.1);
    SAVEandLOAD* s = store();
    float balance = s->Balance00;
    s->RewardedPrize = "WinSomeCoin";
    ads()->Show_Rewarded_Ad();
    runTo(engine, 21.3);
    int gift = s->winCoin;
    ASSERT_TRUE(hh::AdNetwork::current().closeOpenAd());
    runTo(engine, 21.5);
    engine.loadScene(kOtherScene);  // before the routine reached the payment
    EXPECT_EQ(SaveSystem::loadPlayer()->BalanceintSave, balance + static_cast<float>(gift));
}

TEST_F(NetworkAdsTest, EachRewardCodeIsDispatchedToItsResult) {
    hh::Engine engine(headlessConfig());
    engine.loadScene(kMenuScene);
    SAVEandLOAD* s = store();
    struct Case {
        std::optional<std::string> prize;
        std::optional<std::string> result;
    };
    for (const Case& c : std::vector<Case>{{"FreeFuel", "WinFreeFuel"},
                                           {"DoubleReward", "WinDoubleReward"},
                                           {"FreeTime", "WinFreeTime"},
                                           {"Nothing", "WinFreeTime"},  // unchanged
                                           {std::nullopt, "WinFreeTime"}}) {
        s->RewardedPrize = c.prize;
        float balance = s->Balance00;
        s->Check_Rewarded_Ads();
        EXPECT_EQ(s->RewardedPrizeResult, c.result);
        EXPECT_EQ(s->Balance00, balance);
        EXPECT_FALSE(s->coinGiftPending());
    }
}

}  // namespace
