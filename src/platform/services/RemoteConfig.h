// A remote configuration client: fetches the app's typed key/value settings over HTTPS (libcurl, peer
// and host verified; plain HTTP only to loopback addresses) without ever making the frame loop wait.
// A good answer is "remote" and is kept in the data folder; when a fetch fails the kept document is
// served as "cached", and with none the response is "default" (every read gives its default).
// Each fetch completes exactly once, on the main thread, after the destroy queue (frame step 7).
//
// Headless runs race through frames faster than real time; while a fetch is in flight they are held
// back to the wall clock, so a headless start sees the answer land when a player's start would.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/EngineSystem.h"

namespace hh {

class Engine;

enum class ConfigOrigin { Default, Cached, Remote };

// One fetch's result: where it came from, the assignment identifier and the settings. Typed reads
// give the default for a missing key, a value of another type, or a whole number outside 32 bits.
class ConfigResponse {
public:
    using Value = std::variant<std::monostate, bool, int64_t, double, std::string>;

    ConfigOrigin origin = ConfigOrigin::Default;
    std::string assignmentId;
    std::map<std::string, Value, std::less<>> settings;

    int32_t getInt(std::string_view key, int32_t fallback = 0) const;
    bool getBool(std::string_view key, bool fallback = false) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    float getFloat(std::string_view key, float fallback = 0) const;

    // Reads the answer's document {"assignmentId": "...", "settings": {...}}; nothing when it is not
    // one (`error` says why).
    static std::optional<ConfigResponse> parse(std::string_view document, std::string& error);
};

class RemoteConfig : public EngineSystem {
public:
    explicit RemoteConfig(Engine& engine);
    ~RemoteConfig() override;

    // The client of the running engine.
    static RemoteConfig& current();

    // Where the current engine fetches settings from (`--remote-settings URL`); none: every fetch
    // fails at once. These settings are the engine's (EngineConfig::settings); set while no engine
    // runs, they are the ones every engine made afterwards starts with.
    static void setUrl(std::optional<std::string> url);
    static const std::optional<std::string>& url();
    // An extra certificate authority file to trust (a local HTTPS server in tests); verification
    // stays on.
    static void setCaFile(std::optional<std::string> path);
    // Why a URL may not be fetched, or empty when it may: https anywhere, http only to loopback.
    static std::string urlProblem(std::string_view url);
    // The kept document, in the data folder.
    static std::string cachePath();

    static constexpr long kConnectTimeoutMs = 3000;
    static constexpr long kTotalTimeoutMs = 5000;
    // Shorter limits for tests of slow servers (0 restores the ones above).
    static void setTimeouts(long connectMs, long totalMs);
    static constexpr size_t kMaxAnswerBytes = 64 * 1024;
    static constexpr int kMaxFetchesInFlight = 4;

    using Handler = std::function<void(const ConfigResponse&)>;
    // The fetch-completed handlers; the id removes one.
    int addFetchCompleted(Handler handler);
    void removeFetchCompleted(int id);

    void SetCustomUserID(std::string id) { userId_ = std::move(id); }
    void SetEnvironmentID(std::string id) { environmentId_ = std::move(id); }
    // Starts a fetch with the given user and application attributes (JSON objects).
    void FetchConfigs(std::string userAttributes = "{}", std::string appAttributes = "{}");
    // The response of the last completed fetch.
    const std::optional<ConfigResponse>& last() const { return last_; }

    void frameEnd() override;

    // One fetch in flight (libcurl's write callback fills it).
    struct Transfer;

private:
    void startTransfer(std::unique_ptr<Transfer> t);
    void poll();
    void finish(Transfer& t, int curlCode, long status);
    void complete(ConfigResponse response);
    ConfigResponse fallback(const std::string& why) const;
    void holdToWallClock();

    Engine& engine_;
    void* multi_ = nullptr;
    std::string userId_;
    std::string environmentId_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::vector<std::string> failedAtOnce_;  // fetches that never started: why, completed next turn
    std::vector<std::pair<int, Handler>> handlers_;
    int nextHandler_ = 1;
    std::optional<ConfigResponse> last_;
};

}  // namespace hh
