// The advertising network on its own: loads and their outcomes, latencies, failures without a
// network, destroyed advertisements, the reward after 5 s open, the interstitial's 2 s close lock,
// the overlay's input catch, and the same events for the same settings.
#include "platform/services/AdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"
#include "services/te.h"
#include "support/HeadlessEngine.h"

namespace {

using hh::test::headlessConfig;

// Every event an advertisement raises, with the unscaled time it arrived.
struct Recorder {
    // Each entry reads time, format name, then outcome, such as "1.00 interstitial loaded". The
    // tests compare whole strings, so order and timing are checked together.
    std::vector<std::string> events;
    hh::Engine* engine = nullptr;
    // The handlers capture this recorder's address, so it must stay in place for as long as the
    // advertisement can raise events. A test may assign a handler again after hooking; that event
    // then no longer reaches the list.
    void hook(hh::Ad& ad) {
        std::string name = hh::adFormatName(ad.format());
        ad.OnAdLoaded = [this, name] { add(name + " loaded"); };
        ad.OnAdFailedToLoad = [this, name](const hh::AdError& e) {
            add(name + " failed " + std::to_string(e.code) + " " + e.message);
        };
        ad.OnAdOpening = [this, name] { add(name + " opening"); };
        ad.OnAdClosed = [this, name] { add(name + " closed"); };
        // Only the rewarded format has a reward event, so the cast leaves the other formats alone.
        if (auto* r = dynamic_cast<hh::RewardedAd*>(&ad))
            r->OnUserEarnedReward = [this](const hh::AdReward&) { add("rewarded earned"); };
    }
    void add(const std::string& what) {
        char at[32];
        // Two decimals hide the rounding error that builds up over many frames, which keeps the
        // expected strings exact.
        std::snprintf(at, sizeof at, "%.2f ", engine->clock.unscaledTime);
        events.push_back(at + what);
    }
};

class AdNetworkTest : public hh::test::HeadlessStateTest {
protected:
    // Only the fields are prepared here. Each test calls configure() itself, after its own changes
    // to settings_, because the network sees nothing of them until then.
    void SetUp() override {
        hh::NetworkReachability::setOverride(hh::Reachability::ViaLocalNetwork);
        settings_ = hh::AdSettings{};
        settings_.interstitial.latency = 1;
        settings_.rewarded.latency = 1;
    }
    // The reachability override and the network's settings are global, so they are put back or
    // they would leak into the tests that follow.
    void TearDown() override {
        hh::NetworkReachability::setOverride(std::nullopt);
        hh::AdNetwork::configure(hh::AdSettings{});
    }
    // Runs whole frames until the time has passed, so even 0.0001 s runs one frame. The small
    // tolerance stops a clock that is a rounding error short of the target from running one frame
    // too many.
    void runFor(hh::Engine& e, double seconds) {
        double until = e.clock.unscaledTime + seconds - 1e-6;
        while (e.clock.unscaledTime < until)
            e.runHeadlessFrame();
    }
    hh::AdSettings settings_;
};

TEST_F(AdNetworkTest, LoadsTakeTheirOutcomesInTurnAfterTheLatency) {
    settings_.interstitial.outcomes = {hh::AdOutcome::NoFill, hh::AdOutcome::Error, hh::AdOutcome::Fill};
    hh::AdNetwork::configure(settings_);
    hh::Engine engine(headlessConfig());
    Recorder rec{{}, &engine};
    hh::MobileAds::Initialize();
    auto ad = hh::InterstitialAd::create("unit");
    rec.hook(*ad);
    // Each turn lasts 1.1 s and loads at its start, so the four loads are asked for at 0, 1.1, 2.2
    // and 3.3 and answered 1 s later, at 1.00, 2.10, 3.20 and 4.30.
    for (int i = 0; i < 4; ++i) {
        ad->LoadAd();
        runFor(engine, 0.9);
        EXPECT_EQ(rec.events.size(), static_cast<size_t>(i));  // not before the latency
        runFor(engine, 0.2);
    }
    // The last outcome repeats once the queue is used up.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"1.00 interstitial failed 3 no fill",
                                                    "2.10 interstitial failed 0 internal error",
                                                    "3.20 interstitial loaded", "4.30 interstitial loaded"}));
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(AdNetworkTest, WithoutANetworkOrBeforeInitialisingLoadsFail) {
    hh::AdNetwork::configure(settings_);
    hh::Engine engine(headlessConfig());
    Recorder rec{{}, &engine};
    auto early = hh::RewardedAd::create("unit");
    rec.hook(*early);
    // Loading before Initialize() is answered on the first frame, at 0.02, without the 1 s
    // latency.
    early->LoadAd();
    runFor(engine, 0.1);
    hh::MobileAds::Initialize();
    hh::NetworkReachability::setOverride(hh::Reachability::NotReachable);
    auto ad = hh::RewardedAd::create("unit");
    rec.hook(*ad);
    // A missing network is reported only after the usual latency: asked at 0.10, failed at 1.10.
    ad->LoadAd();
    runFor(engine, 1.1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"0.02 rewarded failed 0 not initialised",
                                                    "1.10 rewarded failed 2 no network"}));
    // Settings changed while the engine runs apply to the next load of an existing advertisement.
    // off() brings its own latency: this load is asked for at 1.20 and answered at 2.70.
    hh::AdNetwork::configure(hh::AdSettings::off());
    hh::NetworkReachability::setOverride(hh::Reachability::ViaCarrierData);
    ad->LoadAd();
    runFor(engine, 2);
    EXPECT_EQ(rec.events.back(), "2.70 rewarded failed 3 no fill");
}

TEST_F(AdNetworkTest, ADestroyedAdvertisementRaisesNothingMore) {
    hh::AdNetwork::configure(settings_);
    hh::Engine engine(headlessConfig());
    Recorder rec{{}, &engine};
    hh::MobileAds::Initialize();
    auto loading = hh::InterstitialAd::create("a");
    rec.hook(*loading);
    loading->LoadAd();
    runFor(engine, 0.5);
    // Halfway through its 1 s latency, so the load is still pending when its owner goes.
    loading->Destroy();
    // Destroyed from inside another advertisement's handler, with its own event already queued.
    auto first = hh::RewardedAd::create("b");
    auto second = hh::RewardedAd::create("c");
    rec.hook(*second);
    // Both loads fall due at the same time and the first is delivered first, so this handler runs
    // just before the second one's event would. The first is not hooked, so any entry in the list
    // would come from a destroyed advertisement.
    first->OnAdLoaded = [&] { second->Destroy(); };
    first->LoadAd();
    second->LoadAd();
    runFor(engine, 2);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(rec.events.empty()) << rec.events.front();
    // Destroyed advertisements must also leave no request behind in the queue.
    EXPECT_EQ(hh::AdNetwork::current().pendingCount(), 0u);
}

TEST_F(AdNetworkTest, ARewardIsEarnedAfterFiveSecondsOpenNotBefore) {
    hh::AdNetwork::configure(settings_);
    // A new engine for each case starts the clock at zero again, so both cases can be held to the
    // same event times.
    for (double closeAt : {4.9, 6.0}) {
        SCOPED_TRACE(closeAt);
        hh::Engine engine(headlessConfig());
        Recorder rec{{}, &engine};
        hh::MobileAds::Initialize();
        auto ad = hh::RewardedAd::create("unit");
        rec.hook(*ad);
        ad->LoadAd();
        runFor(engine, 1.0);
        ad->Show();
        // Runs a single frame, to 1.02, so that the overlay exists before it is looked up.
        runFor(engine, 0.0001);
        hh::AdNetwork& net = hh::AdNetwork::current();
        ASSERT_EQ(net.openAd(), ad.get());
        // The close button is there from the start; the game under the overlay takes no pointer.
        hh::GameObject* close = hh::GameObject::find("AdCloseButton");
        ASSERT_TRUE(close);
        EXPECT_TRUE(close->getComponent<hh::Button>()->interactable);
        EXPECT_EQ(hh::UiLayout::controlAt({10, 10}), nullptr);
        // Shown at 1.00, the reward is due at 6.00. The first case closes at 5.92, just before it,
        // and the second at 7.02.
        runFor(engine, closeAt);
        close->getComponent<hh::Button>()->click();
        runFor(engine, 0.05);
        EXPECT_EQ(net.openAd(), nullptr);
        bool earned = closeAt > 5;
        // The text includes the time, so this also proves the reward came exactly 5 s after
        // Show(). The size check below rules out a reward at some other time.
        EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), std::string("6.00 rewarded earned")),
                  earned ? 1 : 0)
            << ::testing::PrintToString(rec.events);
        EXPECT_EQ(rec.events.size(), earned ? 4u : 3u);  // loaded, opening, (earned,) closed
        EXPECT_FALSE(hh::GameObject::find("AdFullScreen"));
    }
}

TEST_F(AdNetworkTest, AnInterstitialClosesOnlyAfterTwoSeconds) {
    hh::AdNetwork::configure(settings_);
    hh::Engine engine(headlessConfig());
    hh::MobileAds::Initialize();
    auto ad = hh::InterstitialAd::create("unit");
    ad->LoadAd();
    runFor(engine, 1.0);
    ad->Show();
    hh::AdNetwork& net = hh::AdNetwork::current();
    // Shown at 1.0, so this stops at 2.5, inside the 2 s lock. The later 0.6 s passes its end at
    // 3.0.
    runFor(engine, 1.5);
    EXPECT_FALSE(hh::GameObject::find("AdCloseButton")->getComponent<hh::Button>()->interactable);
    // The lock holds for the call as well as for the button: it returns false and the
    // advertisement stays open.
    EXPECT_FALSE(net.closeOpenAd());
    runFor(engine, 0.6);
    EXPECT_TRUE(hh::GameObject::find("AdCloseButton")->getComponent<hh::Button>()->interactable);
    EXPECT_TRUE(net.closeOpenAd());
    EXPECT_EQ(ad->state(), hh::Ad::State::Closed);
}

TEST_F(AdNetworkTest, TheSameSettingsGiveTheSameEvents) {
    settings_.banner.outcomes = {hh::AdOutcome::Fill, hh::AdOutcome::NoFill};
    settings_.rewarded.outcomes = {hh::AdOutcome::Error, hh::AdOutcome::Fill};
    settings_.autoCloseAfter = 5.5;
    hh::AdNetwork::configure(settings_);
    // The settings are configured once for both runs, so the second gives the same list only if a
    // new engine starts the queues of outcomes from the beginning.
    auto run = [&] {
        hh::Engine engine(headlessConfig());
        Recorder rec{{}, &engine};
        hh::MobileAds::Initialize();
        auto banner = hh::BannerView::create("b", hh::AdSize::Banner, hh::AdPosition::Top);
        auto rewarded = hh::RewardedAd::create("r");
        rec.hook(*banner);
        rec.hook(*rewarded);
        // These two replace the recorder's handlers, which is why the expected list has no
        // "rewarded failed" or "rewarded loaded". The error at 1.00 asks again from inside the
        // handler, the fill comes at 2.00 and is shown at once, the reward follows at 7.00 and the
        // automatic close at 7.50, 5.5 s after opening.
        rewarded->OnAdFailedToLoad = [&](const hh::AdError&) { rewarded->LoadAd(); };
        rewarded->OnAdLoaded = [&] { rewarded->Show(); };
        banner->LoadAd();
        rewarded->LoadAd();
        runFor(engine, 3);
        banner->LoadAd();
        runFor(engine, 6);
        return rec.events;
    };
    std::vector<std::string> a = run();
    EXPECT_EQ(a, run());
    EXPECT_EQ(a, (std::vector<std::string>{"0.50 banner loaded", "2.00 rewarded opening",
                                           "3.50 banner failed 3 no fill", "7.00 rewarded earned",
                                           "7.50 rewarded closed"}))
        << ::testing::PrintToString(a);
}

TEST_F(AdNetworkTest, SettingsFilesAreCheckedAsTheyAreRead) {
    std::string error;
    auto s = hh::AdSettings::parse(
        R"({"banner": {"outcomes": "fail"}, "rewarded": {"outcomes": ["fail", "ok"], "latency": 0.25},
            "rewardAfter": 1, "interstitialCloseAfter": 0, "autoCloseAfter": 2})",
        error);
    ASSERT_TRUE(s) << error;
    // A single word is accepted in place of a list and becomes a list of one.
    EXPECT_EQ(s->banner.outcomes, std::vector<hh::AdOutcome>{hh::AdOutcome::NoFill});
    EXPECT_EQ(s->rewarded.outcomes, (std::vector<hh::AdOutcome>{hh::AdOutcome::NoFill, hh::AdOutcome::Fill}));
    EXPECT_EQ(s->rewarded.latency, 0.25);
    // The file does not mention the interstitial, so its default latency stays.
    EXPECT_EQ(s->interstitial.latency, 1.0);
    EXPECT_EQ(s->rewardAfter, 1);
    EXPECT_EQ(s->autoCloseAfter, 2);
    // In turn: no text, not an object, a number for a format, an unknown outcome, an empty list of
    // outcomes, a negative latency and a string where a number belongs.
    for (const char* bad : {"", "[]", R"({"banner": 3})", R"({"banner": {"outcomes": ["maybe"]}})",
                            R"({"rewarded": {"outcomes": []}})", R"({"rewarded": {"latency": -1}})",
                            R"({"rewardAfter": "5"})"}) {
        EXPECT_FALSE(hh::AdSettings::parse(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace

namespace {

constexpr int kTeScene = 152;
// Constructed before the tests run, which puts the scene in the catalogue so that loadScene() can
// find it by number. The number must differ from those of other registered scenes.
hh::SceneCatalog::Entry teScene(kTeScene, "AdsTestComponentScene",
                                [](hh::Scene& s) { s.createObject("te")->addComponent<te>(); });

TEST_F(AdNetworkTest, TheTestComponentRunsTheSmallestCycle) {
    settings_.interstitial.outcomes = {hh::AdOutcome::NoFill, hh::AdOutcome::Fill};
    settings_.autoCloseAfter = 2;
    hh::AdNetwork::configure(settings_);
    hh::Engine engine(headlessConfig());
    engine.loadScene(kTeScene);
    te* t = hh::GameObject::find("te")->getComponent<te>();
    // The component initialises the network and asks for its first interstitial by itself. This
    // leaves time for that and for the 1 s latency, and the queue's first outcome is no fill.
    runFor(engine, 4.1);
    EXPECT_TRUE(hh::Log::contains("HandleFailedToReceiveAd event received with message: no fill"));
    t->GameOver();  // nothing loaded: nothing shown
    EXPECT_EQ(hh::AdNetwork::current().openAd(), nullptr);
    // Takes the second outcome, a fill, which arrives 1 s later.
    t->RequestInterstitial();
    runFor(engine, 1.1);
    EXPECT_TRUE(hh::Log::contains("HandleAdLoaded event received"));
    t->GameOver();
    // The advertisement closes itself 2 s after opening, so both its opening and its closing are
    // logged by now.
    runFor(engine, 2.1);
    EXPECT_TRUE(hh::Log::contains("HandleAdOpening event received"));
    EXPECT_TRUE(hh::Log::contains("HandleAdClosed event received"));
}

}  // namespace
