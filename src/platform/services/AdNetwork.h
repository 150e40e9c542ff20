// A desktop advertising network with the shape of a mobile advertising SDK: banner views,
// interstitials and rewarded advertisements that load, show and raise their events. What it shows are
// house advertisements from the catalogue in assets/ads/; what each load does (fill, fail, latency)
// comes from AdSettings, so a run with the same settings and seed raises the same events.
//
// Events are queued and delivered on the main thread at one point of the frame: after the destroy
// queue (step 7 of the frame, see Component.h). An advertisement that is destroyed never raises
// another event. Latencies and the time to earn a reward run in unscaled time, since the game's
// time scale is 0 while a full-screen advertisement is open.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineSystem.h"

namespace hh {

class Engine;
class GameObject;

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* adFormatName(AdFormat format);

// Error codes of a failed load, as the mobile SDKs number them.
enum AdErrorCode : int { kAdInternalError = 0, kAdInvalidRequest = 1, kAdNetworkError = 2, kAdNoFill = 3 };

struct AdError {
    int code = kAdInternalError;
    std::string message;
};

struct AdReward {
    std::string type = "coins";
    double amount = 1;
};

// What one load does.
enum class AdOutcome { Fill, NoFill, Error };

// The network's behaviour per format: a queue of outcomes (one is taken per load; the last one
// repeats once the queue is used up) and the load latency in seconds.
struct AdFormatSettings {
    std::vector<AdOutcome> outcomes{AdOutcome::Fill};
    double latency = 1.0;
};

struct AdSettings {
    AdFormatSettings banner{{AdOutcome::Fill}, 0.5};
    AdFormatSettings interstitial{{AdOutcome::Fill}, 1.0};
    AdFormatSettings rewarded{{AdOutcome::Fill}, 1.5};
    // Seconds a rewarded advertisement must stay open before it earns its reward.
    double rewardAfter = 5.0;
    // Seconds before an interstitial's close button works.
    double interstitialCloseAfter = 2.0;
    // When set, an open full-screen advertisement closes itself after this many seconds, as a player
    // who watches it through and taps close would (scripted runs).
    std::optional<double> autoCloseAfter;

    // Every load fails with "no fill" (`--ads off`).
    static AdSettings off();
    // A settings file is a few lines; a longer one is refused unread.
    static constexpr size_t kMaxFileBytes = 64 * 1024;
    // Parses the JSON form (see the README); `error` says what was wrong, and nothing is returned.
    static std::optional<AdSettings> parse(std::string_view json, std::string& error);
    AdFormatSettings& forFormat(AdFormat format);
};

class AdNetwork;

// What every advertisement has: its unit, its events and its lifetime. Event handlers run on the
// main thread; they may destroy the advertisement or create new ones.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    virtual ~Ad();
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;

    const std::string& adUnit() const { return unit_; }
    AdFormat format() const { return format_; }
    // Where the advertisement came from, for logs ("house banner: ...").
    std::string source() const;
    bool isLoaded() const { return state_ == State::Loaded || state_ == State::Showing; }
    bool isShowing() const { return state_ == State::Showing; }
    bool destroyed() const { return state_ == State::Destroyed; }
    // Frees the advertisement: it disappears from the screen and raises no further event.
    void Destroy();

    enum class State { Idle, Loading, Loaded, Showing, Closed, Failed, Destroyed };
    State state() const { return state_; }
    // Index of the house advertisement it carries, or -1.
    int creative() const { return creative_; }

protected:
    Ad(std::string unit, AdFormat format);
    void load();

private:
    friend class AdNetwork;
    std::string unit_;
    AdFormat format_;
    State state_ = State::Idle;
    int creative_ = -1;
    uint64_t serial_ = 0;  // bumped by every load, so a late result of an older load is dropped
};

enum class AdSize { Banner, LargeBanner, SmartBanner };
enum class AdPosition { Top, Bottom };

// A strip at the top (or bottom) of the screen. Loading it displays it.
class BannerView : public Ad {
public:
    static std::shared_ptr<BannerView> create(std::string unit, AdSize size, AdPosition position);
    void LoadAd() { load(); }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    BannerView(std::string unit, AdSize size, AdPosition position);
    AdSize size_;
    AdPosition position_;
};

class InterstitialAd : public Ad {
public:
    static std::shared_ptr<InterstitialAd> create(std::string unit);
    void LoadAd() { load(); }
    // Opens it over everything, when it is loaded and no other full-screen one is open.
    void Show();

private:
    explicit InterstitialAd(std::string unit);
};

class RewardedAd : public Ad {
public:
    static std::shared_ptr<RewardedAd> create(std::string unit);
    std::function<void(const AdReward&)> OnUserEarnedReward;
    void LoadAd() { load(); }
    void Show();
    bool rewardEarned() const { return earned_; }

private:
    friend class AdNetwork;
    explicit RewardedAd(std::string unit);
    bool earned_ = false;
};

// The SDK's application-wide calls.
class MobileAds {
public:
    static void Initialize();
    static void SetApplicationVolume(float volume);
    static void SetApplicationMuted(bool muted);
};

// The network itself, one per engine: loads, the open full-screen advertisement and the event queue.
class AdNetwork : public EngineSystem {
public:
    explicit AdNetwork(Engine& engine);
    ~AdNetwork() override;

    // The network of the running engine.
    static AdNetwork& current();
    // Settings for the current engine's network and any it makes from now on (`--ads`); set while
    // no engine runs, for every engine made afterwards.
    static void configure(AdSettings settings);
    static const AdSettings& settings();

    void initialize();
    bool initialized() const { return initialized_; }
    float applicationVolume() const { return volume_; }
    bool applicationMuted() const { return muted_; }
    void setApplicationVolume(float volume) { volume_ = volume; }
    void setApplicationMuted(bool muted) { muted_ = muted; }

    // The open full-screen advertisement, or null.
    Ad* openAd() const { return open_.lock().get(); }
    // Seconds the open advertisement has been open (unscaled).
    double openSeconds() const;
    // Seconds until the open advertisement may be closed (0 when it may).
    double closeLocked() const;
    // The player taps the close button: closes the open advertisement when it may be closed.
    bool closeOpenAd();
    // The banner on screen, or null.
    BannerView* shownBanner() const;
    // Events waiting to be delivered and loads in flight.
    size_t pendingCount() const { return events_.size() + loads_.size(); }

    // Loads that have been asked for, by format, since the network was made (tests, logs).
    int loadsRequested(AdFormat format) const { return requested_[static_cast<int>(format)]; }

    // The house advertisements of the catalogue.
    struct Creative {
        std::string art;
        std::string title;
        std::string line;
        std::vector<AdFormat> formats;
        std::vector<float> accent;  // rgba
    };
    const std::vector<Creative>& catalogue() const { return catalogue_; }

    void frameEnd() override;

    // ---- Replays ----
    // What an advertisement raised, as a recorder hears it: "loaded", "failed" (with its code),
    // "opening", "reward", "closed".
    std::function<void(AdFormat format, const char* event, int code)> eventTap;
    // While set, interstitial and rewarded loads never finish by themselves: resolveLoad() finishes
    // them, as the recording of a run says they did.
    bool scriptedLoads = false;
    // Finishes the newest load of the format under way now: filled when `code` is negative, otherwise
    // failed with that code. False when none is under way.
    bool resolveLoad(AdFormat format, int code);

    // The overlay tells the network when it is torn down (the kept objects go at shutdown).
    void overlayGone() { overlay_ = nullptr; }

private:
    friend class Ad;
    friend class InterstitialAd;
    friend class RewardedAd;
    enum class EventKind { Loaded, FailedToLoad, Opening, Closed, EarnedReward };
    struct Event {
        std::weak_ptr<Ad> ad;
        EventKind kind;
        AdError error;
    };
    struct PendingLoad {
        std::weak_ptr<Ad> ad;
        uint64_t serial;
        double due;
        AdOutcome outcome;
        bool noNetwork;
    };
    void requestLoad(Ad& ad);
    void show(Ad& ad);
    void destroyed(Ad& ad);
    void queue(Ad& ad, EventKind kind, AdError error = {});
    AdOutcome nextOutcome(AdFormat format);
    int pickCreative(AdFormat format);
    void deliver();
    void updateOverlay();
    double now() const;

    Engine& engine_;
    bool initialized_ = false;
    float volume_ = 1;
    bool muted_ = false;
    std::vector<Creative> catalogue_;
    int nextCreative_[3] = {0, 1, 2};  // each format starts its round at another advertisement
    size_t outcomeIndex_[3] = {0, 0, 0};
    int requested_[3] = {0, 0, 0};
    std::vector<PendingLoad> loads_;
    std::deque<Event> events_;
    std::vector<std::weak_ptr<Ad>> banners_;
    std::weak_ptr<Ad> open_;
    double openedAt_ = 0;
    bool delivering_ = false;
    // The overlay that draws the advertisements (kept across loads), made when first needed.
    GameObject* overlay_ = nullptr;
};

}  // namespace hh
