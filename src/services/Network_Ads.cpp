#include "services/Network_Ads.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Reachability.h"
#include "progress/SAVEandLOAD.h"

namespace {

SAVEandLOAD* store() {
    return hh::GameObject::findObjectOfType<SAVEandLOAD>(hh::FindInactive::yes);
}

bool offline() {
    return hh::NetworkReachability::current() == hh::Reachability::NotReachable;
}

}  // namespace

Network_Ads* Network_Ads::ensure() {
    if (auto* found = hh::GameObject::findObjectOfType<Network_Ads>(hh::FindInactive::yes)) return found;
    hh::GameObject* o = hh::Engine::current().persistentScene().createObject("Network_Ads");
    return o->addComponent<Network_Ads>();
}

void Network_Ads::onCreate() {
    hh::MobileAds::Initialize();
}

void Network_Ads::onStart() {
    ReloadedAds();
}

void Network_Ads::onDestroy() {
    // The advertisements go with the component: none raises an event into it afterwards.
    if (banner) banner->Destroy();
    if (interstitial) interstitial->Destroy();
    if (rewardedAd) rewardedAd->Destroy();
}

void Network_Ads::inspect(hh::Inspector& in) {
    in.field("banner_adUnit", banner_adUnit);
    in.field("interstital_adUnit", interstital_adUnit);
    in.field("rewarded_adUnit", rewarded_adUnit);
    in.field("InterIsLoded", InterIsLoded);
    in.field("RewardedIsLoaded", RewardedIsLoaded);
    in.field("WaitAds", WaitAds);
}

void Network_Ads::ReloadedAds() {
    InterIsLoded = false;
    RewardedIsLoaded = false;
    WaitAds = false;
    invoke("RequestBanner", 3);
    invoke("Requst_Rewarded", 15);
    invoke("Request_Interstitial", 10);
}

void Network_Ads::invoke(const std::string& method, float delay) {
    startRoutine(invokeLater(method, delay));
}

hh::Routine Network_Ads::invokeLater(std::string method, float delay) {
    co_await hh::wait(delay);
    if (method == "RequestBanner")
        RequestBanner();
    else if (method == "ShowBanner")
        ShowBanner();
    else if (method == "DestoryBanner")
        DestoryBanner();
    else if (method == "Request_Interstitial")
        Request_Interstitial();
    else if (method == "Requst_Rewarded")
        Requst_Rewarded();
    else if (method == "ReloadedAds")
        ReloadedAds();
    else
        hh::Log::write("Network_Ads: no operation " + method);
}

hh::Routine Network_Ads::wait(std::string AdName, float time) {
    co_await hh::wait(time);
    if (AdName == "rewardedAd") Requst_Rewarded();
    if (AdName == "interstitialAd") Request_Interstitial();
}

void Network_Ads::RequestBanner() {
    // A banner asked for again replaces the one there was, so two never stack up on screen.
    if (banner) banner->Destroy();
    banner = hh::BannerView::create(banner_adUnit, hh::AdSize::Banner, hh::AdPosition::Top);
    hh::BannerView* b = banner.get();
    b->OnAdFailedToLoad = [this](const hh::AdError& e) {
        hh::Log::write("Banner failed to load: " + e.message);
        if (recoverWhenOffline()) return;
        invoke("RequestBanner", 20);
    };
    b->OnAdOpening = [b] { hh::Log::write("sender" + b->source()); };
    b->OnAdClosed = [this] {
        hh::MobileAds::SetApplicationVolume(1);
        hh::MobileAds::SetApplicationMuted(false);
        invoke("RequestBanner", 10);
        invoke("ShowBanner", 12);
    };
}

void Network_Ads::ShowBanner() {
    if (banner) banner->LoadAd();
}

void Network_Ads::DestoryBanner() {
    if (banner) banner->Destroy();
    banner.reset();
}

struct Network_Ads::FullScreen {
    // Logged when one has loaded; the start of the line logged when a load fails.
    const char* loadedLog;
    const char* failedLog;
    // The name wait() requests it by, and the delays of a new request after a failure and a close.
    const char* adName;
    float retryAfterFailure;
    float retryAfterClose;
    bool Network_Ads::*loaded;
    // The one held now, destroyed when one closes.
    hh::Ad* (*current)(Network_Ads&);
};

namespace {
constexpr float kBannerAfterFullScreen = 4;
constexpr float kShowBannerAfterFullScreen = 6;
}  // namespace

bool Network_Ads::recoverWhenOffline() {
    if (!offline()) return false;
    DestoryBanner();
    if (!recovering_) startRoutine(ReloadedAd());
    return true;
}

void Network_Ads::watchFullScreen(hh::Ad& ad, const FullScreen& kind) {
    hh::Ad* a = &ad;
    ad.OnAdLoaded = [this, a, &kind] {
        hh::Log::write(kind.loadedLog);
        this->*kind.loaded = true;
        hh::Log::write(a->source());
    };
    ad.OnAdFailedToLoad = [this, &kind](const hh::AdError& e) {
        hh::Log::write(kind.failedLog + e.message);
        if (recoverWhenOffline()) return;
        this->*kind.loaded = false;
        startRoutine(wait(kind.adName, kind.retryAfterFailure));
    };
    ad.OnAdOpening = [this, a] {
        hh::Log::write("sender" + a->source());
        WaitAds = true;
        if (SAVEandLOAD* s = store()) s->SoundBool = false;
        hh::Time::setTimeScale(0);
        // The store applies SoundBool in its physics step, and there are none at time scale 0: the
        // sound goes off here, and comes back with the first step after the close.
        hh::AudioListener::setVolume(0);
    };
    ad.OnAdClosed = [this, &kind] {
        hh::MobileAds::SetApplicationVolume(1);
        hh::MobileAds::SetApplicationMuted(false);
        invoke("RequestBanner", kBannerAfterFullScreen);
        invoke("ShowBanner", kShowBannerAfterFullScreen);
        if (hh::Ad* held = kind.current(*this)) held->Destroy();
        WaitAds = false;
        hh::Time::setTimeScale(1);
        if (SAVEandLOAD* s = store()) s->SoundBool = true;
        startRoutine(wait(kind.adName, kind.retryAfterClose));
        this->*kind.loaded = false;
    };
    hh::MobileAds::SetApplicationVolume(0);
    hh::MobileAds::SetApplicationMuted(true);
}

void Network_Ads::Request_Interstitial() {
    static constexpr FullScreen kInterstitial{"InterIsLoded",
                                              "Interstitial failed to load: ",
                                              "interstitialAd",
                                              18,
                                              15,
                                              &Network_Ads::InterIsLoded,
                                              [](Network_Ads& n) -> hh::Ad* { return n.interstitial.get(); }};
    // One interstitial is kept in advance: a loaded one that has not been shown stays.
    if (interstitial && interstitial->isLoaded()) return;
    if (interstitial) interstitial->Destroy();
    interstitial = hh::InterstitialAd::create(interstital_adUnit);
    hh::InterstitialAd* ad = interstitial.get();
    watchFullScreen(*ad, kInterstitial);
    ad->LoadAd();
}

void Network_Ads::Requst_Rewarded() {
    static constexpr FullScreen kRewarded{"RewardedIsLoaded",
                                          "Rewarded failed to load: ",
                                          "rewardedAd",
                                          20,
                                          12,
                                          &Network_Ads::RewardedIsLoaded,
                                          [](Network_Ads& n) -> hh::Ad* { return n.rewardedAd.get(); }};
    // One rewarded advertisement is kept in advance: a loaded one that has not been shown stays (the
    // request after a reward and the one after the close would otherwise replace it while the loaded
    // flag still says it is there).
    if (rewardedAd && rewardedAd->isLoaded()) return;
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = hh::RewardedAd::create(rewarded_adUnit);
    hh::RewardedAd* ad = rewardedAd.get();
    ad->OnUserEarnedReward = [this](const hh::AdReward&) {
        if (SAVEandLOAD* s = store()) s->Check_Rewarded_Ads();
        startRoutine(wait("rewardedAd", 30));
    };
    watchFullScreen(*ad, kRewarded);
    ad->LoadAd();
}

template <class AdT>
void Network_Ads::showFullScreen(bool& loaded, AdT* ad) {
    WaitAds = true;
    if (loaded && ad && ad->isLoaded()) {
        DestoryBanner();
        ad->Show();
    } else {
        loaded = false;
        WaitAds = false;
    }
}

void Network_Ads::Show_Interstitial_Ad() {
    showFullScreen(InterIsLoded, interstitial.get());
}

void Network_Ads::Show_Rewarded_Ad() {
    showFullScreen(RewardedIsLoaded, rewardedAd.get());
}

hh::Routine Network_Ads::ReloadedAd() {
    recovering_ = true;
    while (offline())
        co_await hh::wait(60);
    if (rewardedAd) rewardedAd->Destroy();
    if (interstitial) interstitial->Destroy();
    DestoryBanner();
    rewardedAd.reset();
    interstitial.reset();
    hh::MobileAds::Initialize();
    recovering_ = false;
    ReloadedAds();
}
