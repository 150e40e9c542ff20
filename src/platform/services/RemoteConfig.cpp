/*
 * Posts user and app attributes as JSON to a configured address and hands the settings that come
 * back to the registered handlers. FetchConfigs() checks the request and starts a Transfer, or
 * notes why it cannot; frameEnd() delivers the noted failures and polls the transfers. An ended
 * transfer goes to finish(), which parses and caches a good answer; anything else goes to
 * fallback(), which takes the cached settings or the defaults. Both ways end in complete(), so a
 * failed fetch gives the handlers a response too. The transport is libcurl on the desktop and the
 * browser's fetch under Emscripten, with the rest shared.
 */
#include "platform/services/RemoteConfig.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#else
#include <curl/curl.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace hh {
namespace {

// The current engine's settings for the fetch.
RemoteConfigSettings& fetchSettings() {
    return EngineContext::current().settings.services.remoteConfig;
}

#ifndef __EMSCRIPTEN__
// libcurl wants its global setup done before other use. Both the constructor and urlProblem() call
// this, since an address can be checked before any client exists.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
#endif

bool isLoopbackHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t i = 0;
    // Running to i == size() gives a host that ends in a dot one last empty part, which is refused
    // below. Without a further dot, i becomes size() + 1 and the loop ends.
    while (i <= host.size()) {
        size_t dot = host.find('.', i);
        if (dot == std::string::npos) dot = host.size();
        std::string part = host.substr(i, dot - i);
        // The length is tested before std::stoi runs, so the number has at most three digits and
        // cannot overflow the conversion.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) ||
            std::stoi(part) > 255)
            return false;
        ++parts;
        i = dot + 1;
    }
    return parts == 4;
}

// The parser marks non-negative integers as unsigned, so those above the int64_t maximum, such as
// 9223372036854775808, are kept as a double instead of wrapping to a negative. Null, arrays and
// objects become an empty value, for which the getters return their fallback.
ConfigResponse::Value valueOf(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            uint64_t u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return v.get<double>();
            return static_cast<int64_t>(u);
        }
        return v.get<int64_t>();
    }
    if (v.is_number_float()) return v.get<double>();
    if (v.is_string()) return v.get<std::string>();
    return std::monostate{};
}

#ifndef __EMSCRIPTEN__
size_t collect(char* data, size_t size, size_t count, void* user);
#endif

}  // namespace

// ---- Responses ----

int32_t ConfigResponse::getInt(std::string_view key, int32_t fallback) const {
    auto it = settings.find(key);
    if (it == settings.end()) return fallback;
    // Only an integer that fits counts: 3000000000 or 2.5 gives the fallback, not a cut-off
    // number.
    if (const int64_t* v = std::get_if<int64_t>(&it->second))
        if (*v >= std::numeric_limits<int32_t>::min() && *v <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(*v);
    return fallback;
}

bool ConfigResponse::getBool(std::string_view key, bool fallback) const {
    auto it = settings.find(key);
    if (it == settings.end()) return fallback;
    // Nothing is converted: a stored 1 or "true" gives the fallback.
    if (const bool* v = std::get_if<bool>(&it->second)) return *v;
    return fallback;
}

std::string ConfigResponse::getString(std::string_view key, std::string_view fallback) const {
    auto it = settings.find(key);
    if (it != settings.end())
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

float ConfigResponse::getFloat(std::string_view key, float fallback) const {
    auto it = settings.find(key);
    if (it == settings.end()) return fallback;
    // Integers are accepted as well, so a server that writes 2 for 2.0 still sets the value.
    double d = 0;
    if (const double* v = std::get_if<double>(&it->second))
        d = *v;
    else if (const int64_t* n = std::get_if<int64_t>(&it->second))
        d = static_cast<double>(*n);
    else
        return fallback;
    // A number such as 1e39 is finite as a double but beyond a float, so it is turned away before
    // the cast.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return fallback;
    return static_cast<float>(d);
}

std::optional<ConfigResponse> ConfigResponse::parse(std::string_view document, std::string& error) {
    // The last argument turns exceptions off; a malformed document comes back as a discarded value
    // instead.
    nlohmann::json j = nlohmann::json::parse(document, nullptr, false);
    if (j.is_discarded()) {
        error = "the answer is not JSON";
        return std::nullopt;
    }
    if (!j.is_object() || !j.contains("settings") || !j["settings"].is_object()) {
        error = "the answer has no settings object";
        return std::nullopt;
    }
    ConfigResponse r;
    // The assignment id is optional, and one that is not a string is passed over without failing
    // the parse.
    if (auto it = j.find("assignmentId"); it != j.end() && it->is_string())
        r.assignmentId = it->get<std::string>();
    for (const auto& [key, value] : j["settings"].items())
        r.settings.emplace(key, valueOf(value));
    return r;
}

// ---- The client ----

// The desktop side of the transport is libcurl; the browser's is in RemoteConfigWeb.cpp.
#ifndef __EMSCRIPTEN__

struct RemoteConfig::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;    // the request's JSON
    std::string answer;  // what came back, at most kMaxAnswerBytes
    bool tooBig = false;
    double startedAt = 0;  // unscaled time
    std::chrono::steady_clock::time_point startedWall;
    // The easy handle goes first because it still refers to the header list and to the body. A
    // handle that was added to the multi handle must have been removed from it before this runs.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {
size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<RemoteConfig::Transfer*>(user);
    size_t n = size * count;
    // Tested before appending, so the answer never grows past the limit. Returning 0 makes libcurl
    // report a write error, and tooBig is what lets finish() name the real reason.
    if (t->answer.size() + n > RemoteConfig::kMaxAnswerBytes) {
        t->tooBig = true;
        return 0;  // ends the transfer
    }
    t->answer.append(data, n);
    return n;
}
}  // namespace

RemoteConfig::RemoteConfig(Engine& engine) : engine_(engine) {
    initCurlOnce();
    multi_ = curl_multi_init();
}

RemoteConfig::~RemoteConfig() {
    // libcurl asks for this order: take the easy handles out of the multi handle, clean them up,
    // then clean up the multi handle. Fetches still in flight end here without a call to the
    // handlers.
    for (auto& t : transfers_)
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

#endif

RemoteConfig& RemoteConfig::current() {
    return Engine::current().system<RemoteConfig>();
}

// With no address set, FetchConfigs() reports a failure and the handlers get the cached settings
// or the defaults.
void RemoteConfig::setUrl(std::optional<std::string> url) {
    fetchSettings().url = std::move(url);
}

const std::optional<std::string>& RemoteConfig::url() {
    return fetchSettings().url;
}

// A limit of zero or less makes startTransfer() use its built-in one. The browser transport reads
// only the total.
void RemoteConfig::setTimeouts(long connectMs, long totalMs) {
    fetchSettings().connectMs = connectMs;
    fetchSettings().totalMs = totalMs;
}

void RemoteConfig::setCaFile(std::optional<std::string> path) {
    fetchSettings().caFile = std::move(path);
}

// finish() writes the server's answer here as it came, and fallback() reads it back through the
// same parser.
std::string RemoteConfig::cachePath() {
    return DataFolder::path() + "/remote-settings.json";
}

#ifndef __EMSCRIPTEN__
// An empty result means the address is accepted; otherwise the text says why not, and
// FetchConfigs() puts it in its failure message.
std::string RemoteConfig::urlProblem(std::string_view url) {
    initCurlOnce();
    CURLU* u = curl_url();
    std::string text(url);
    std::string problem;
    // With no flags libcurl does not guess a scheme, so an address without one fails here.
    if (curl_url_set(u, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        problem = "not a URL";
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(u, CURLUPART_HOST, &host, 0);
        std::string s = scheme ? scheme : "";
        std::string h = host ? host : "";
        if (s == "https") {
            if (h.empty()) problem = "no host";
        } else if (s == "http") {
            if (!isLoopbackHost(h)) problem = "plain http is only for this machine (127.0.0.1, localhost)";
        } else {
            problem = "only https (or http to this machine)";
        }
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(u);
    return problem;
}

#endif

#ifdef __EMSCRIPTEN__
// In the browser the settings come over the page's own fetch: same site, or another one that allows
// it (CORS). Each transfer finishes in a callback of the browser's event loop, between frames; the
// client hands it on at the end of the next frame, as on the desktop.
struct RemoteConfig::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::string body;
    std::string answer;  // or, when the transfer failed, why
    bool tooBig = false;
    bool done = false;
    int failed = 0;
    long status = 0;
    double startedAt = 0;
    std::chrono::steady_clock::time_point startedWall;
    ~Transfer() {
        if (fetch) emscripten_fetch_close(fetch);
    }
};

namespace {
// Serves as both the success and the error callback and only records the outcome; poll() hands it
// on later. An HTTP error such as 404 keeps its status, so finish() can report the number.
void fetchEnded(emscripten_fetch_t* fetch) {
    auto* t = static_cast<RemoteConfig::Transfer*>(fetch->userData);
    t->done = true;
    t->status = fetch->status;
    if (fetch->numBytes > static_cast<uint64_t>(RemoteConfig::kMaxAnswerBytes)) {
        t->tooBig = true;
    } else if (fetch->status == 0) {
        // No answer at all: the network, the other site's CORS rules or the time limit.
        t->failed = 1;
        t->answer = "no answer from the settings server";
    } else {
        t->answer.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
}
}  // namespace

RemoteConfig::RemoteConfig(Engine& engine) : engine_(engine) {}

RemoteConfig::~RemoteConfig() {
    transfers_.clear();
}

std::string RemoteConfig::urlProblem(std::string_view url) {
    // A path on the page's own site is fetched from where the page came from.
    if (url.size() > 1 && url[0] == '/' && url[1] != '/') return {};
    // An address that begins with two slashes names another host, so it is not taken for a path on
    // the page's site and has to pass the scheme test.
    size_t colon = url.find("://");
    if (colon == std::string_view::npos) return "not a URL";
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::string_view rest = url.substr(colon + 3);
    // The authority ends at the first slash, question mark or hash. From "me@[::1]:8080" the part
    // up to the '@' is dropped and then the port, which leaves "[::1]", a form isLoopbackHost()
    // knows.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string host(authority);
    if (!host.empty() && host.front() == '[') {
        // Cuts after the bracket because an IPv6 address has colons of its own. Without a closing
        // bracket, npos + 1 is 0, so the host becomes empty and is refused.
        host = host.substr(0, host.find(']') + 1);
    } else if (size_t port = host.find(':'); port != std::string::npos) {
        host.resize(port);
    }
    if (scheme == "https") return host.empty() ? "no host" : "";
    if (scheme == "http")
        return isLoopbackHost(host) ? "" : "plain http is only for this machine (127.0.0.1, localhost)";
    return "only https (or http to this machine)";
}

void RemoteConfig::startTransfer(std::unique_ptr<Transfer> t) {
    static const char* headers[] = {"Content-Type", "application/json", "Accept", "application/json",
                                    nullptr};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = headers;
    // The request points into the Transfer's body, so the Transfer has to stay alive until the
    // fetch has ended.
    attr.requestData = t->body.c_str();
    attr.requestDataSize = t->body.size();
    const RemoteConfigSettings& settings = engine_.context().settings.services.remoteConfig;
    attr.timeoutMSecs = static_cast<unsigned long>(settings.totalMs > 0 ? settings.totalMs : kTotalTimeoutMs);
    attr.userData = t.get();
    attr.onsuccess = fetchEnded;
    attr.onerror = fetchEnded;
    // The move below leaves `t` empty, so the plain pointer is taken first. The Transfer itself
    // stays put when the vector grows, which keeps userData valid.
    Transfer* raw = t.get();
    transfers_.push_back(std::move(t));
    raw->fetch = emscripten_fetch(&attr, settings.url->c_str());
}

void RemoteConfig::holdToWallClock() {
    // The page runs in real time: there is nothing to catch up with.
}

void RemoteConfig::poll() {
    for (size_t i = 0; i < transfers_.size();) {
        if (!transfers_[i]->done) {
            ++i;
            continue;
        }
        // Taken out of the list before finish(), because a handler may call FetchConfigs() and
        // change transfers_. The next entry slides into slot i, so i does not advance.
        std::unique_ptr<Transfer> owned = std::move(transfers_[i]);
        transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
        finish(*owned, owned->failed, owned->status);
    }
}
#endif

int RemoteConfig::addFetchCompleted(Handler handler) {
    // The number rises with every call, so an id that was removed does not come to name a later
    // handler.
    handlers_.emplace_back(nextHandler_, std::move(handler));
    return nextHandler_++;
}

void RemoteConfig::removeFetchCompleted(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void RemoteConfig::FetchConfigs(std::string userAttributes, std::string appAttributes) {
    // Text that is not a JSON object, malformed text included, is sent as an empty object, so bad
    // attributes do not stop the fetch.
    auto attributes = [](const std::string& text) {
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        return j.is_object() ? j : nlohmann::json::object();
    };
    const std::optional<std::string>& url = engine_.context().settings.services.remoteConfig.url;
    if (!url) {
        // Only noted here: frameEnd() delivers it, so handlers do not run inside the caller's
        // FetchConfigs().
        failedAtOnce_.push_back("no settings address");
        return;
    }
    if (std::string problem = urlProblem(*url); !problem.empty()) {
        failedAtOnce_.push_back("refused " + *url + ": " + problem);
        return;
    }
    if (static_cast<int>(transfers_.size()) >= kMaxFetchesInFlight) {
        failedAtOnce_.push_back("too many fetches at once");
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->body = nlohmann::json{{"customUserId", userId_},
                             {"environmentId", environmentId_},
                             {"userAttributes", attributes(userAttributes)},
                             {"appAttributes", attributes(appAttributes)}}
                  .dump();
    // Both clocks are noted so that holdToWallClock() can compare how far each has moved since the
    // fetch began.
    t->startedAt = engine_.clock.unscaledTime;
    t->startedWall = std::chrono::steady_clock::now();
    startTransfer(std::move(t));
}

void RemoteConfig::frameEnd() {
    // Goes by index and reads the size anew each time, because a handler may call FetchConfigs()
    // and append another failure, which would invalidate an iterator. Such a failure is delivered
    // in the same pass.
    for (size_t i = 0; i < failedAtOnce_.size(); ++i)
        complete(fallback(failedAtOnce_[i]));
    failedAtOnce_.clear();
    if (transfers_.empty()) return;
    poll();
    // Headless frames can run faster than real time, and a server's answer would then seem to take
    // far longer in game time than it does.
    if (engine_.config().headless) holdToWallClock();
}

#ifndef __EMSCRIPTEN__
void RemoteConfig::startTransfer(std::unique_ptr<Transfer> t) {
    t->easy = curl_easy_init();
    t->headers = curl_slist_append(t->headers, "Content-Type: application/json");
    t->headers = curl_slist_append(t->headers, "Accept: application/json");
    CURL* e = t->easy;
    const RemoteConfigSettings& settings = engine_.context().settings.services.remoteConfig;
    curl_easy_setopt(e, CURLOPT_URL, settings.url->c_str());
    // libcurl keeps the pointer and does not copy the body, which is why the text lives in the
    // Transfer. The header list below is held in the same way.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->body.size()));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Hillhaul/" HILLHAUL_VERSION);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed, so the only address contacted is the one urlProblem() accepted.
    // The 3xx status then counts as a failure in finish().
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (settings.caFile) curl_easy_setopt(e, CURLOPT_CAINFO, settings.caFile->c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     settings.connectMs > 0 ? settings.connectMs : kConnectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, settings.totalMs > 0 ? settings.totalMs : kTotalTimeoutMs);
    // Keeps libcurl from using signals for its timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Refuses an answer whose announced size is too large; collect() keeps the same limit on the
    // bytes as they arrive.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxAnswerBytes));
    // Loopback never goes through a proxy from the environment.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // Lets poll() get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
    transfers_.push_back(std::move(t));
    int running = 0;
    // Sets the transfer going now instead of at the next poll. The result is not read here, so
    // even an immediate failure reaches the handlers only through poll().
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
}

void RemoteConfig::holdToWallClock() {
    // Wait (waking on network activity) until the wall clock has caught up with the frames run since
    // the oldest fetch in flight began, or until nothing is in flight.
    while (!transfers_.empty()) {
        // New transfers are added at the back and removal keeps the order, so the front one is the
        // oldest. It is looked up again on each round because poll() may have removed it.
        const Transfer& t = *transfers_.front();
        double ahead =
            (engine_.clock.unscaledTime - t.startedAt) -
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t.startedWall).count();
        // If the frames have covered 1.0 s since the fetch began and the wall clock 0.25 s, the
        // game is 0.75 s ahead and the wait below lasts up to 750 ms.
        if (ahead <= 0) return;
        // At least 1 ms, so that a tiny lead does not turn the loop into a busy wait.
        int ms = std::max(1, static_cast<int>(std::ceil(ahead * 1000)));
        curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, ms, nullptr);
        poll();
    }
}

void RemoteConfig::poll() {
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        CURL* e = m->easy_handle;
        // The result is copied out first, because the message is no longer valid once its handle
        // is removed from the multi handle.
        int code = m->data.result;
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        Transfer* t = nullptr;
        curl_easy_getinfo(e, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), e);
        auto it =
            std::find_if(transfers_.begin(), transfers_.end(), [t](const auto& p) { return p.get() == t; });
        if (it == transfers_.end()) continue;
        // Out of the list before finish() runs, since a handler may start another fetch and change
        // transfers_. The Transfer is freed at the end of this round, when its handle has already
        // left the multi handle.
        std::unique_ptr<Transfer> owned = std::move(*it);
        transfers_.erase(it);
        finish(*owned, code, status);
    }
}

#endif

void RemoteConfig::finish(Transfer& t, int curlCode, long status) {
#ifdef __EMSCRIPTEN__
    // The browser's fetch reports no codes of its own: a failed transfer says why in its answer.
    if (t.tooBig) {
        complete(fallback("the answer is over 64 KiB"));
        return;
    }
    if (curlCode != 0) {
        complete(fallback(t.answer));
        return;
    }
#else
    // Comes before the general error test: a transfer stopped by collect() also carries an error
    // code, and its message would hide that the answer was too long.
    if (t.tooBig || curlCode == CURLE_FILESIZE_EXCEEDED) {
        complete(fallback("the answer is over 64 KiB"));
        return;
    }
    if (curlCode != CURLE_OK) {
        complete(fallback(curl_easy_strerror(static_cast<CURLcode>(curlCode))));
        return;
    }
#endif
    // Only 200 counts as an answer; other success codes, such as 204, fall back as well.
    if (status != 200) {
        complete(fallback("the server answered " + std::to_string(status)));
        return;
    }
    std::string error;
    std::optional<ConfigResponse> r = ConfigResponse::parse(t.answer, error);
    if (!r) {
        complete(fallback(error));
        return;
    }
    r->origin = ConfigOrigin::Remote;
    // Written only after the text has parsed, so a broken answer does not replace the last good
    // one in the cache.
    if (DataFolder::ensureExists()) writeFileAtomically(cachePath(), t.answer);
    complete(std::move(*r));
}

ConfigResponse RemoteConfig::fallback(const std::string& why) const {
    // A cache that cannot be read or no longer parses leads to the defaults: a response without
    // settings, for which the getters return the fallback their caller passed.
    if (auto text = readFile(cachePath(), kMaxAnswerBytes)) {
        std::string error;
        if (auto r = ConfigResponse::parse(*text, error)) {
            Log::write("Remote settings: " + why + "; using the cached settings");
            r->origin = ConfigOrigin::Cached;
            return *r;
        }
    }
    Log::write("Remote settings: " + why + "; using the defaults");
    return ConfigResponse{};
}

void RemoteConfig::complete(ConfigResponse response) {
    // Handlers get a reference to this stored copy. FetchConfigs() called from a handler only
    // notes a failure or starts a transfer, so it does not replace the response while the loop is
    // handing it out.
    last_ = std::move(response);
    // A handler may remove itself (or add one): work on a copy of the list.
    auto handlers = handlers_;
    for (auto& entry : handlers) {
        const auto id = entry.first;
        // A handler removed by an earlier one in this round is still in the copy and must not be
        // called. One added during the round is not in the copy and first hears the next response.
        bool stillThere =
            std::any_of(handlers_.begin(), handlers_.end(), [id](const auto& h) { return h.first == id; });
        if (stillThere && entry.second) entry.second(*last_);
    }
}

}  // namespace hh
