/*
 * Simulates an advertising network inside the game: loads succeed or fail by configured outcome
 * lists after a configured delay, and filled ads show house creatives from a catalogue. An ad's
 * load() queues a PendingLoad, and frameEnd() settles those that are due, changes the ad's state,
 * and queues events. deliver() then calls the game's handlers, so they run at the end of a frame
 * and not inside load() or Show(). Ads belong to the game. The network holds them by weak pointer
 * and drops entries whose ad has gone. At most one full-screen ad is open at a time, and the
 * overlay is refreshed from this state whenever it changes.
 */
#include "platform/services/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/Reachability.h"

namespace hh {
namespace {

// Slot of a format in the per-format arrays (outcome position, next creative, request count).
int index(AdFormat f) {
    return static_cast<int>(f);
}

std::optional<AdOutcome> outcomeWord(const std::string& w) {
    if (w == "ok") return AdOutcome::Fill;
    if (w == "fail") return AdOutcome::NoFill;
    if (w == "error") return AdOutcome::Error;
    return std::nullopt;
}

// Reads one format's block: {"outcomes": "ok" | ["fail", "ok"], "latency": 1.0}.
bool parseFormat(const nlohmann::json& j, AdFormatSettings& out, const std::string& name,
                 std::string& error) {
    // On failure the settings may be partly filled in. That does no harm because AdSettings::parse
    // then returns nothing and its copy is dropped.
    if (!j.is_object()) {
        error = name + " must be an object";
        return false;
    }
    if (auto it = j.find("outcomes"); it != j.end()) {
        std::vector<AdOutcome> list;
        auto add = [&](const nlohmann::json& w) {
            if (!w.is_string() || !outcomeWord(w.get<std::string>())) {
                error = name + ".outcomes: each outcome is \"ok\", \"fail\" or \"error\"";
                return false;
            }
            list.push_back(*outcomeWord(w.get<std::string>()));
            return true;
        };
        // A single word is the same as a list of one. As the last outcome repeats, "ok" fills each
        // time, while ["fail", "ok"] fails once and then fills.
        if (it->is_array()) {
            if (it->empty() || it->size() > 1000) {
                error = name + ".outcomes: give 1 to 1000 outcomes";
                return false;
            }
            for (const auto& w : *it)
                if (!add(w)) return false;
        } else if (!add(*it)) {
            return false;
        }
        out.outcomes = std::move(list);
    }
    if (auto it = j.find("latency"); it != j.end()) {
        if (!it->is_number() || !(it->get<double>() >= 0) || it->get<double>() > 3600) {
            error = name + ".latency must be 0 to 3600 seconds";
            return false;
        }
        out.latency = it->get<double>();
    }
    return true;
}

// A missing key succeeds and leaves `out` as it was, which is how the defaults survive a file that
// sets only some values.
bool parseSeconds(const nlohmann::json& j, const char* key, double& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number() || !(it->get<double>() >= 0) || it->get<double>() > 3600) {
        error = std::string(key) + " must be 0 to 3600 seconds";
        return false;
    }
    out = it->get<double>();
    return true;
}

std::vector<AdNetwork::Creative> loadCatalogue() {
    std::vector<AdNetwork::Creative> out;
    std::string path = AssetFolder::path() + "/ads/catalogue.json";
    auto text = readFile(path, 1 << 20);
    // Parsing without exceptions gives a discarded value for bad JSON. Like the null value used
    // when the file cannot be read, it is not an object, so both end in the fallback below.
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (j.is_object() && j.contains("ads") && j["ads"].is_array()) {
        for (const auto& e : j["ads"]) {
            if (!e.is_object()) continue;
            AdNetwork::Creative c;
            c.art = e.value("art", "");
            c.title = e.value("title", "");
            c.line = e.value("line", "");
            if (e.contains("formats") && e["formats"].is_array()) {
                // Unknown format words are skipped. An entry left with no formats stays in the
                // catalogue, but pickCreative() finds no match in it.
                for (const auto& f : e["formats"]) {
                    if (!f.is_string()) continue;
                    std::string w = f.get<std::string>();
                    if (w == "banner") c.formats.push_back(AdFormat::Banner);
                    if (w == "interstitial") c.formats.push_back(AdFormat::Interstitial);
                    if (w == "rewarded") c.formats.push_back(AdFormat::Rewarded);
                }
            }
            if (e.contains("accent") && e["accent"].is_array() && e["accent"].size() == 4)
                for (const auto& v : e["accent"])
                    c.accent.push_back(v.is_number() ? v.get<float>() : 1.0f);
            // An accent needs exactly four components. Anything else gets the default colour, so
            // code reading the four values never runs past the end.
            if (c.accent.size() != 4) c.accent = {0.36f, 0.72f, 0.98f, 1};
            out.push_back(std::move(c));
        }
    }
    // Keeps the catalogue from ever being empty, which lets pickCreative() return index 0 as a
    // last resort. This entry serves all three formats.
    if (out.empty()) {
        Log::write("Ads: no house advertisements in " + path);
        out.push_back({"",
                       "Advertisement",
                       "",
                       {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded},
                       {0.36f, 0.72f, 0.98f, 1}});
    }
    return out;
}

AdSettings startingSettings(const EngineContext& context) {
    // Settings given in code win over the file, and the file over the defaults. configure() writes
    // to this same place, so a network built later with that context starts from the configured
    // values.
    if (const auto& configured = context.settings.services.ads) return *configured;
    // A settings file in the data folder, when the player or a test put one there.
    std::string path = DataFolder::path() + "/ads.json";
    std::string error;
    if (auto text = readFile(path, AdSettings::kMaxFileBytes, &error)) {
        // A file that cannot be read or parsed is logged and ignored as a whole, never half
        // applied. A file that does not exist is the normal case and is not logged.
        if (auto s = AdSettings::parse(*text, error)) return *s;
        Log::write("Ads: " + path + " ignored: " + error);
    } else if (error != "no such file") {
        Log::write("Ads: " + path + " ignored: " + error);
    }
    return AdSettings{};
}

// The settings the current engine's network works with.
struct AdsInUse {
    AdSettings settings;
};
AdSettings& liveSettings(EngineContext& context = EngineContext::current()) {
    return context.get<AdsInUse>().settings;
}

}  // namespace

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "?";
}

// ---- Settings ----

AdSettings AdSettings::off() {
    AdSettings s;
    // One NoFill is enough to refuse every load, since nextOutcome() repeats the last entry of a
    // list.
    s.banner.outcomes = s.interstitial.outcomes = s.rewarded.outcomes = {AdOutcome::NoFill};
    return s;
}

AdFormatSettings& AdSettings::forFormat(AdFormat format) {
    return format == AdFormat::Banner ? banner : format == AdFormat::Interstitial ? interstitial : rewarded;
}

std::optional<AdSettings> AdSettings::parse(std::string_view json, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    AdSettings s;
    // The order must match the AdFormat values, because the loop casts the position in this list
    // to the format.
    const char* names[3] = {"banner", "interstitial", "rewarded"};
    for (int i = 0; i < 3; ++i)
        if (auto it = j.find(names[i]); it != j.end())
            if (!parseFormat(*it, s.forFormat(static_cast<AdFormat>(i)), names[i], error))
                return std::nullopt;
    if (!parseSeconds(j, "rewardAfter", s.rewardAfter, error)) return std::nullopt;
    if (!parseSeconds(j, "interstitialCloseAfter", s.interstitialCloseAfter, error)) return std::nullopt;
    if (j.contains("autoCloseAfter")) {
        // autoCloseAfter is optional, so it is parsed into a local and set only when the key is
        // present. Left unset, frameEnd() does not close ads by itself.
        double v = 0;
        if (!parseSeconds(j, "autoCloseAfter", v, error)) return std::nullopt;
        s.autoCloseAfter = v;
    }
    return s;
}

// ---- Advertisements ----

Ad::Ad(std::string unit, AdFormat format) : unit_(std::move(unit)), format_(format) {}
Ad::~Ad() = default;

std::string Ad::source() const {
    return std::string("house ") + adFormatName(format_) + " (" + unit_ + ")";
}

void Ad::load() {
    if (destroyed() || !Engine::hasCurrent()) return;
    AdNetwork::current().requestLoad(*this);
}

// The state changes before the network is told, so a second call does nothing and anything still
// holding the ad sees it as destroyed. findSystem() is checked for null because an ad can be
// destroyed when the engine has no network.
void Ad::Destroy() {
    if (destroyed()) return;
    state_ = State::Destroyed;
    if (Engine::hasCurrent())
        if (auto* net = Engine::current().findSystem<AdNetwork>()) net->destroyed(*this);
}

BannerView::BannerView(std::string unit, AdSize size, AdPosition position)
    : Ad(std::move(unit), AdFormat::Banner), size_(size), position_(position) {}

// Ads have to be owned by a shared_ptr: the network keeps only weak_from_this(), and for an ad not
// owned that way its loads and events would find nothing to lock.
std::shared_ptr<BannerView> BannerView::create(std::string unit, AdSize size, AdPosition position) {
    return std::shared_ptr<BannerView>(new BannerView(std::move(unit), size, position));
}

InterstitialAd::InterstitialAd(std::string unit) : Ad(std::move(unit), AdFormat::Interstitial) {}

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string unit) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unit)));
}

void InterstitialAd::Show() {
    if (Engine::hasCurrent()) AdNetwork::current().show(*this);
}

RewardedAd::RewardedAd(std::string unit) : Ad(std::move(unit), AdFormat::Rewarded) {}

std::shared_ptr<RewardedAd> RewardedAd::create(std::string unit) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(unit)));
}

void RewardedAd::Show() {
    if (Engine::hasCurrent()) AdNetwork::current().show(*this);
}

void MobileAds::Initialize() {
    AdNetwork::current().initialize();
}
void MobileAds::SetApplicationVolume(float volume) {
    AdNetwork::current().setApplicationVolume(volume);
}
void MobileAds::SetApplicationMuted(bool muted) {
    AdNetwork::current().setApplicationMuted(muted);
}

// ---- The network ----

AdNetwork::AdNetwork(Engine& engine) : engine_(engine), catalogue_(loadCatalogue()) {
    // Uses the context of the engine passed in, not the current one, so the settings land with the
    // engine this network belongs to.
    liveSettings(engine.context()) = startingSettings(engine.context());
}

AdNetwork::~AdNetwork() = default;

AdNetwork& AdNetwork::current() {
    return Engine::current().system<AdNetwork>();
}

void AdNetwork::configure(AdSettings settings) {
    EngineContext::current().settings.services.ads = settings;
    liveSettings() = std::move(settings);
}

const AdSettings& AdNetwork::settings() {
    return liveSettings();
}

double AdNetwork::now() const {
    // Unscaled time, so latencies, rewards and close delays run on when the game slows or pauses
    // its own time scale.
    return engine_.clock.unscaledTime;
}

void AdNetwork::initialize() {
    if (!initialized_) Log::write("Ads: network initialised");
    initialized_ = true;
}

// Walks the format's list one outcome per call and stays on the last. With ["fail", "ok"] the
// index goes 0, 1, 2 and stops there, and std::min turns 2 back into 1, giving NoFill, Fill, Fill.
// An empty list always fills.
AdOutcome AdNetwork::nextOutcome(AdFormat format) {
    const auto& list = liveSettings().forFormat(format).outcomes;
    if (list.empty()) return AdOutcome::Fill;
    size_t& i = outcomeIndex_[index(format)];
    AdOutcome o = list[std::min(i, list.size() - 1)];
    if (i < list.size()) ++i;
    return o;
}

int AdNetwork::pickCreative(AdFormat format) {
    // Round the catalogue's advertisements of this format in turn.
    int n = static_cast<int>(catalogue_.size());
    for (int k = 0; k < n; ++k) {
        // Starts at the entry after the last one used and wraps: with 3 creatives and a next index
        // of 2, it tries 2, 0, 1.
        int i = (nextCreative_[index(format)] + k) % n;
        const auto& f = catalogue_[static_cast<size_t>(i)].formats;
        if (std::find(f.begin(), f.end(), format) != f.end()) {
            nextCreative_[index(format)] = (i + 1) % n;
            return i;
        }
    }
    return 0;
}

// Asking again replaces an earlier request. The serial goes up, so the older PendingLoad no longer
// matches and is dropped when it comes due. A full-screen ad that is showing is left alone.
void AdNetwork::requestLoad(Ad& ad) {
    if (ad.state_ == Ad::State::Showing) return;
    ++requested_[index(ad.format())];
    ad.state_ = Ad::State::Loading;
    ++ad.serial_;
    PendingLoad p{ad.weak_from_this(), ad.serial_, now() + liveSettings().forFormat(ad.format()).latency,
                  AdOutcome::Error, false};
    // A load asked for before initialize() is due at once and keeps the Error outcome it was built
    // with, so it fails by itself even if initialize() is called before the frame ends. Neither
    // this case nor a missing network uses up an entry of the outcome list.
    if (!initialized_) {
        p.due = now();
    } else if (NetworkReachability::current() == Reachability::NotReachable) {
        p.noNetwork = true;
    } else {
        p.outcome = nextOutcome(ad.format());
    }
    // An infinite due time parks the load until resolveLoad() settles it, or until frameEnd() sees
    // that scriptedLoads is off. Banners are exempt and keep their normal latency.
    if (scriptedLoads && ad.format() != AdFormat::Banner) p.due = std::numeric_limits<double>::infinity();
    loads_.push_back(std::move(p));
}

// Each load allows one showing: the state leaves Loaded here and becomes Closed afterwards, so the
// game must load again before the next Show(). Refusals are only logged, with no event sent.
void AdNetwork::show(Ad& ad) {
    if (ad.state_ != Ad::State::Loaded || ad.format() == AdFormat::Banner) {
        Log::write("Ads: " + ad.source() + " is not ready to show");
        return;
    }
    if (openAd()) {
        Log::write("Ads: " + ad.source() + " waits: another advertisement is open");
        return;
    }
    ad.state_ = Ad::State::Showing;
    open_ = ad.weak_from_this();
    openedAt_ = now();
    queue(ad, EventKind::Opening);
    updateOverlay();
}

double AdNetwork::openSeconds() const {
    return openAd() ? now() - openedAt_ : 0;
}

// Seconds left before the player may close the open ad, 0 when it can be closed now. With
// interstitialCloseAfter at 5 and the ad open for 2 seconds, this gives 3. Rewarded ads are never
// locked, and closing one early just forfeits the reward.
double AdNetwork::closeLocked() const {
    Ad* ad = openAd();
    if (!ad || ad->format() != AdFormat::Interstitial) return 0;
    return std::max(0.0, liveSettings().interstitialCloseAfter - openSeconds());
}

bool AdNetwork::closeOpenAd() {
    auto ad = open_.lock();
    if (!ad || closeLocked() > 1e-9) return false;
    // A tap that lands as the reward comes due still earns it: the reward is checked first.
    if (ad->format() == AdFormat::Rewarded) {
        auto* r = static_cast<RewardedAd*>(ad.get());
        if (!r->earned_ && openSeconds() + 1e-9 >= liveSettings().rewardAfter) {
            r->earned_ = true;
            queue(*ad, EventKind::EarnedReward);
        }
    }
    // The reward was queued above, before Closed, so the game hears of it first. open_ is cleared
    // before the overlay is updated, which lets a loaded banner come back at once.
    ad->state_ = Ad::State::Closed;
    open_.reset();
    queue(*ad, EventKind::Closed);
    updateOverlay();
    return true;
}

BannerView* AdNetwork::shownBanner() const {
    // Searches from the back, so the banner that loaded last wins. One that is reloading, failed
    // or destroyed is passed over, and an older loaded banner can show in its place.
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
        if (auto b = it->lock())
            if (b->state_ == Ad::State::Loaded) return static_cast<BannerView*>(b.get());
    return nullptr;
}

void AdNetwork::destroyed(Ad& ad) {
    // Its queued events and loads in flight go with it.
    auto same = [&](const std::weak_ptr<Ad>& w) {
        auto p = w.lock();
        return !p || p.get() == &ad;
    };
    std::erase_if(events_, [&](const Event& e) { return same(e.ad); });
    std::erase_if(loads_, [&](const PendingLoad& l) { return same(l.ad); });
    std::erase_if(banners_, same);
    if (auto o = open_.lock(); o.get() == &ad) open_.reset();
    updateOverlay();
}

// Settles the newest live load of the format with a scripted result: a negative code means filled,
// otherwise it is the error code to report. Only the due time and outcome are set here, and the ad
// changes state in the next frameEnd(). Returns false when no such load is waiting.
bool AdNetwork::resolveLoad(AdFormat format, int code) {
    for (size_t i = loads_.size(); i-- > 0;) {
        PendingLoad& p = loads_[i];
        auto ad = p.ad.lock();
        if (!ad || ad->destroyed() || ad->serial_ != p.serial || ad->format() != format) continue;
        p.due = now();
        p.noNetwork = code == kAdNetworkError;
        p.outcome = code < 0 ? AdOutcome::Fill : code == kAdNoFill ? AdOutcome::NoFill : AdOutcome::Error;
        return true;
    }
    return false;
}

void AdNetwork::queue(Ad& ad, EventKind kind, AdError error) {
    events_.push_back({ad.weak_from_this(), kind, std::move(error)});
}

void AdNetwork::frameEnd() {
    // Handlers run inside this call, so the flag stops one that leads back here from starting a
    // second pass over the same queues.
    if (delivering_) return;
    delivering_ = true;
    double t = now();
    // Loads held for a replay's script go on by themselves once the script is over.
    if (!scriptedLoads)
        for (PendingLoad& p : loads_)
            if (std::isinf(p.due))
                if (auto ad = p.ad.lock()) p.due = t + liveSettings().forFormat(ad->format()).latency;
    // Loads that are due, in the order they were asked for.
    for (size_t i = 0; i < loads_.size();) {
        // The small tolerance lets a load come due on the intended frame despite rounding in the
        // summed times. The index moves on only when nothing is erased, since erasing shifts the
        // next load into this place.
        if (loads_[i].due > t + 1e-9) {
            ++i;
            continue;
        }
        // Copied out before the erase, which would otherwise leave nothing valid to read.
        PendingLoad p = loads_[i];
        loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
        auto ad = p.ad.lock();
        if (!ad || ad->destroyed() || ad->serial_ != p.serial) continue;
        if (!initialized_) {
            ad->state_ = Ad::State::Failed;
            queue(*ad, EventKind::FailedToLoad, {kAdInternalError, "not initialised"});
        } else if (p.noNetwork || NetworkReachability::current() == Reachability::NotReachable) {
            ad->state_ = Ad::State::Failed;
            queue(*ad, EventKind::FailedToLoad, {kAdNetworkError, "no network"});
        } else if (p.outcome == AdOutcome::Fill) {
            ad->state_ = Ad::State::Loaded;
            ad->creative_ = pickCreative(ad->format());
            // Only banners are listed, because they appear by themselves once loaded. Full-screen
            // ads wait for Show().
            if (ad->format() == AdFormat::Banner) banners_.push_back(ad);
            queue(*ad, EventKind::Loaded);
        } else {
            ad->state_ = Ad::State::Failed;
            queue(*ad, EventKind::FailedToLoad,
                  p.outcome == AdOutcome::NoFill ? AdError{kAdNoFill, "no fill"}
                                                 : AdError{kAdInternalError, "internal error"});
        }
    }
    // The open advertisement: its reward comes due, or a scripted viewer closes it.
    if (auto ad = open_.lock()) {
        if (ad->format() == AdFormat::Rewarded) {
            auto* r = static_cast<RewardedAd*>(ad.get());
            if (!r->earned_ && openSeconds() + 1e-9 >= liveSettings().rewardAfter) {
                r->earned_ = true;
                queue(*ad, EventKind::EarnedReward);
            }
        }
        if (liveSettings().autoCloseAfter && openSeconds() + 1e-9 >= *liveSettings().autoCloseAfter)
            closeOpenAd();
    }
    // Runs last, after all states are settled, so a handler may load, show or destroy ads without
    // disturbing the loops above. The overlay is then updated for whatever the handlers changed.
    deliver();
    updateOverlay();
    delivering_ = false;
}

void AdNetwork::deliver() {
    // Handlers may queue more (a show from a loaded handler): those run in this pass too, up to a
    // bound, so a handler that loops cannot stall the frame.
    for (int budget = 256; !events_.empty() && budget > 0; --budget) {
        // Taken off the queue before the handler runs, because the handler may add events or
        // destroy an ad, which erases from this queue. The locked pointer below keeps the ad alive
        // during the call even if the game lets go of it.
        Event e = std::move(events_.front());
        events_.pop_front();
        auto ad = e.ad.lock();
        if (!ad || ad->destroyed()) continue;
        if (eventTap) {
            // Indexed by the event kind's number, so the words must stay in the order of
            // EventKind.
            static const char* const names[] = {"loaded", "failed", "opening", "closed", "reward"};
            eventTap(ad->format(), names[static_cast<int>(e.kind)],
                     e.kind == EventKind::FailedToLoad ? e.error.code : -1);
        }
        switch (e.kind) {
            case EventKind::Loaded:
                if (ad->OnAdLoaded) ad->OnAdLoaded();
                break;
            case EventKind::FailedToLoad:
                if (ad->OnAdFailedToLoad) ad->OnAdFailedToLoad(e.error);
                break;
            case EventKind::Opening:
                if (ad->OnAdOpening) ad->OnAdOpening();
                break;
            case EventKind::Closed:
                if (ad->OnAdClosed) ad->OnAdClosed();
                break;
            case EventKind::EarnedReward:
                if (ad->format() == AdFormat::Rewarded) {
                    auto* r = static_cast<RewardedAd*>(ad.get());
                    if (r->OnUserEarnedReward) r->OnUserEarnedReward(AdReward{});
                }
                break;
        }
    }
}

void AdNetwork::updateOverlay() {
    Ad* open = openAd();
    // An open full-screen ad hides the banner, which stays loaded and returns after the close.
    BannerView* banner = open ? nullptr : shownBanner();
    // The overlay is built the first time there is something to show. Once it exists it is updated
    // even with nothing to show, as that is how the last ad is taken off the screen.
    if (!overlay_ && !open && !banner) return;
    if (!overlay_) overlay_ = AdOverlay::build(engine_.persistentScene(), *this);
    if (auto* o = overlay_->getComponent<AdOverlay>()) o->show(banner, open);
}

}  // namespace hh
