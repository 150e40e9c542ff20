// The remote settings client against real servers on this machine: a good answer (kept, then served
// as cached when the next fetch fails), server errors, garbage, a slow and a hung server, a huge
// body, a refused connection, typed reads, the address rule, and HTTPS with verification on.
#include "platform/services/RemoteConfig.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <memory>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LocalServer.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "support/HeadlessEngine.h"

namespace {

namespace fs = std::filesystem;

// AppBundleVersion is 8 so that a remote or cached read can be told from a default one, which
// gives 0. The tests below rely on that difference.
const std::string kGood =
    R"({"assignmentId": "as-7", "settings": {"AppBundleVersion": 8, "LastBundleVersion": 7, "forceUpdate": true,
        "UrlUpdate": "https://example.org/get", "DescriptionUpdateText": "New trucks", "ratio": 0.5}})";

// The address, the CA file and the time limits are set through static calls, so they outlive a
// test. SetUp and TearDown both put them back, which keeps one test's short limits or test
// certificate from reaching the next. Tests go through fetch(), which builds a new engine for each
// call and collects what the client reports.
class RemoteConfigTest : public hh::test::HeadlessStateTest {
protected:
    void SetUp() override {
        hh::RemoteConfig::setUrl(std::nullopt);
        hh::RemoteConfig::setCaFile(std::nullopt);
        hh::RemoteConfig::setTimeouts(0, 0);
    }
    void TearDown() override {
        // The engine goes before the settings are put back, since what a new engine starts from is
        // what was set while none ran.
        engine_.reset();
        hh::RemoteConfig::setUrl(std::nullopt);
        hh::RemoteConfig::setCaFile(std::nullopt);
        hh::RemoteConfig::setTimeouts(0, 0);
    }

    // Fetches once from `url` on a headless engine and runs frames until it completes (bounded).
    // Returns every completion seen, with the headless seconds run.
    struct Outcome {
        // A list rather than one value, so that a second completion of the same fetch shows up as
        // a wrong size.
        std::vector<hh::ConfigResponse> responses;
        double seconds = 0;
        double wallSeconds = 0;
    };
    // The engine stays until the next fetch, so the test can read its log.
    Outcome fetch(std::optional<std::string> url, double runFor = 0) {
        // The order matters: the old engine ends, the address is set while no engine runs, and
        // then the new engine is built and starts with that address.
        engine_.reset();
        hh::RemoteConfig::setUrl(std::move(url));
        engine_ = std::make_unique<hh::Engine>(hh::test::headlessConfig());
        hh::Engine& engine = *engine_;
        Outcome out;
        auto& client = engine.system<hh::RemoteConfig>();
        // Subscribed before the fetch starts, so that a fetch which fails at once is still
        // recorded. The callback writes into the local out, so frames for this engine are run
        // inside this function and not after it returns.
        client.addFetchCompleted([&](const hh::ConfigResponse& r) { out.responses.push_back(r); });
        auto wall = std::chrono::steady_clock::now();
        client.FetchConfigs();
        // At most 720 frames. A fetch that never completes leaves the list empty, and the caller's
        // check for one response then fails instead of the test hanging.
        for (int i = 0; i < 60 * 12; ++i) {
            engine.runHeadlessFrame();
            // Needs both a completion and runFor seconds on the engine's clock. With the default 0
            // it stops at the first completion; with 1.0 it runs on, giving a repeated completion
            // time to appear.
            if (!out.responses.empty() && engine.clock.unscaledTime >= runFor) break;
        }
        out.seconds = engine.clock.unscaledTime;
        out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        return out;
    }

    std::unique_ptr<hh::Engine> engine_;
};

TEST_F(RemoteConfigTest, AGoodAnswerIsRemoteTypedAndKept) {
    LocalServer server({200, kGood});
    Outcome o = fetch(server.url(), 1.0);
    ASSERT_EQ(o.responses.size(), 1u);  // one completion per fetch, however long it runs after
    const hh::ConfigResponse& r = o.responses[0];
    EXPECT_EQ(r.origin, hh::ConfigOrigin::Remote);
    EXPECT_EQ(r.assignmentId, "as-7");
    EXPECT_EQ(r.getInt("AppBundleVersion"), 8);
    EXPECT_EQ(r.getInt("LastBundleVersion"), 7);
    EXPECT_TRUE(r.getBool("forceUpdate"));
    EXPECT_EQ(r.getString("UrlUpdate"), "https://example.org/get");
    // This key is not in kGood, so the fallback passed in comes back.
    EXPECT_EQ(r.getString("versoinUpdateText", "none"), "none");
    EXPECT_FLOAT_EQ(r.getFloat("ratio"), 0.5f);
    EXPECT_TRUE(fs::exists(hh::RemoteConfig::cachePath()));
    // The request: a POST of JSON with the identifiers and empty attributes.
    std::string req = server.lastRequest();
    // rfind with position 0 can match only at the very start, so this tests that the request
    // begins with this line, not merely that it contains it.
    EXPECT_EQ(req.rfind("POST /settings HTTP/1.1", 0), 0u) << req;
    EXPECT_NE(req.find("Content-Type: application/json"), std::string::npos);
    EXPECT_NE(req.find(R"("userAttributes":{})"), std::string::npos) << req;
    EXPECT_NE(req.find(R"("appAttributes":{})"), std::string::npos);
    EXPECT_NE(req.find(R"("environmentId")"), std::string::npos);
}

TEST_F(RemoteConfigTest, BadAnswersGiveTheCacheOrTheDefaults) {
    struct Case {
        const char* what;
        LocalServer::Reply reply;
        const char* logged;
    };
    // Each body is wrong in one way. The 500 reply carries the good settings, so the status alone
    // must refuse it. The huge one is still valid JSON, because leading spaces are allowed, but
    // its 102400 spaces are over the limit of 65536 bytes.
    std::vector<Case> cases = {
        {"server error", {500, kGood}, "the server answered 500"},
        {"not found", {404, "{}"}, "the server answered 404"},
        {"garbage", {200, "{\"settings\": [1, 2"}, "the answer is not JSON"},
        {"an HTML page", {200, "<html><body>Welcome</body></html>", "text/html"}, "the answer is not JSON"},
        {"no settings", {200, R"({"assignmentId": "x"})"}, "the answer has no settings object"},
        {"a huge body", {200, std::string(100 * 1024, ' ') + kGood}, "the answer is over 64 KiB"},
    };
    for (bool cached : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (cached ? ", with a cache" : ", no cache"));
            // Each round starts without a kept answer, whatever the round before left behind.
            fs::remove(hh::RemoteConfig::cachePath());
            // The cache is filled by a real successful fetch rather than by writing the file, so
            // the kept form is the client's own. That server is gone before the bad one starts.
            if (cached) {
                LocalServer good({200, kGood});
                ASSERT_EQ(fetch(good.url()).responses.at(0).origin, hh::ConfigOrigin::Remote);
            }
            hh::Log::clear();
            LocalServer server(c.reply);
            Outcome o = fetch(server.url());
            ASSERT_EQ(o.responses.size(), 1u);
            const hh::ConfigResponse& r = o.responses[0];
            EXPECT_EQ(r.origin, cached ? hh::ConfigOrigin::Cached : hh::ConfigOrigin::Default);
            EXPECT_EQ(r.getInt("AppBundleVersion"), cached ? 8 : 0);
            EXPECT_TRUE(hh::Log::contains(c.logged));
            EXPECT_EQ(hh::Log::lines().size(), 1u);  // one line
            // A bad answer never replaces the kept one.
            EXPECT_EQ(fs::exists(hh::RemoteConfig::cachePath()), cached);
        }
    }
}

TEST_F(RemoteConfigTest, RefusedSlowAndHungServersEndWithinTheLimits) {
    // Milliseconds. The second value is the one that ends the slow and hung fetches below, at 0.7
    // s.
    hh::RemoteConfig::setTimeouts(500, 700);
    {
        Outcome o = fetch("http://127.0.0.1:" + std::to_string(LocalServer::closedPort()) + "/s");
        ASSERT_EQ(o.responses.size(), 1u);
        EXPECT_EQ(o.responses[0].origin, hh::ConfigOrigin::Default);
        // A refusal is known at once, so it must end well before either limit has run out.
        EXPECT_LT(o.seconds, 0.3);
    }
    for (bool hang : {false, true}) {
        SCOPED_TRACE(hang ? "hung" : "slow");
        // The body is a good one, so a client that waited out the 3 s delay would report Remote
        // and fail the origin check.
        LocalServer::Reply reply{200, kGood};
        reply.delaySeconds = hang ? 0 : 3;
        reply.hang = hang;
        LocalServer server(reply);
        Outcome o = fetch(server.url());
        ASSERT_EQ(o.responses.size(), 1u);
        EXPECT_EQ(o.responses[0].origin, hh::ConfigOrigin::Default);
        // The headless frames were held to the wall clock: the timeout landed 0.7 s in, not later.
        EXPECT_GT(o.seconds, 0.65);
        // Headless frames can run much faster than real time. Were they not held back, the
        // engine's clock would be far past 1.2 s by the time 0.7 s had really passed.
        EXPECT_LT(o.seconds, 1.2);
        EXPECT_GT(o.wallSeconds, 0.65);
    }
}

TEST_F(RemoteConfigTest, NoAddressOrAForbiddenOneFailsAtOnce) {
    Outcome none = fetch(std::nullopt);
    ASSERT_EQ(none.responses.size(), 1u);
    EXPECT_EQ(none.responses[0].origin, hh::ConfigOrigin::Default);
    EXPECT_TRUE(hh::Log::contains("no settings address"));
    // The logged reason shows that the address rule ended this fetch, not a network failure.
    Outcome forbidden = fetch("http://example.org/settings");
    ASSERT_EQ(forbidden.responses.size(), 1u);
    EXPECT_TRUE(hh::Log::contains("plain http is only for this machine"));
}

TEST_F(RemoteConfigTest, OnlyHttpsOrLoopbackHttpMayBeFetched) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (Case c : std::vector<Case>{{"https://settings.example.org/v1", true},
                                    {"http://127.0.0.1:8080/s", true},
                                    {"http://127.3.4.5/s", true},
                                    {"http://localhost:9/s", true},
                                    {"http://[::1]:9/s", true},
                                    {"http://example.org/s", false},
                                    {"http://127.0.0.1.example.org/s", false},
                                    {"http://10.0.0.1/s", false},
                                    {"ftp://127.0.0.1/s", false},
                                    {"file:///etc/passwd", false},
                                    {"not a url", false}}) {
        // An empty problem text means that the address may be fetched.
        EXPECT_EQ(hh::RemoteConfig::urlProblem(c.url).empty(), c.ok) << c.url;
    }
}

TEST_F(RemoteConfigTest, WrongTypesAndOutOfRangeNumbersReadAsDefaults) {
    std::string error;
    // The whole numbers sit on the edges of a 32-bit int: 2147483647 and -2147483648 fit, while
    // 2147483648 is one too many and reads as the default. The fallback -1 equals none of the
    // stored values, so a default can't pass for a real read.
    auto r = hh::ConfigResponse::parse(R"({"settings": {"a": "8", "b": 2147483648, "c": -2147483648, "d": 7.0,
        "e": 1, "f": true, "g": null, "h": [1], "i": 2147483647, "j": 1e300}})",
                                       error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->getInt("a", -1), -1);
    EXPECT_EQ(r->getInt("b", -1), -1);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value can't
    // be spelled as a plain int literal.
    EXPECT_EQ(r->getInt("c", -1), -2147483647 - 1);
    // 7.0 has a whole value but is written as a floating-point number, and getInt does not convert
    // it.
    EXPECT_EQ(r->getInt("d", -1), -1);
    EXPECT_EQ(r->getInt("i", -1), 2147483647);
    EXPECT_FALSE(r->getBool("e", false));
    EXPECT_TRUE(r->getBool("f", false));
    EXPECT_EQ(r->getString("f", "x"), "x");
    EXPECT_EQ(r->getString("g", "x"), "x");
    EXPECT_EQ(r->getInt("h", -1), -1);
    // 1e300 is a valid double but far above the largest float, about 3.4e38, so the fallback is
    // returned.
    EXPECT_EQ(r->getFloat("j", 2), 2);
    EXPECT_FALSE(hh::ConfigResponse::parse("[]", error));
}

// ---- HTTPS ----

class TlsServer {
public:
    // Writes the body to a file, starts the Python server as a child process and waits for it to
    // report its port through a second file. The name keeps the files of several servers in one
    // folder apart.
    TlsServer(const fs::path& dir, const std::string& name, const std::string& cert, const std::string& key,
              const std::string& body) {
        fs::path bodyFile = dir / (name + ".json");
        std::ofstream(bodyFile) << body;
        fs::path portFile = dir / (name + ".port");
        pid_ = ::fork();
        if (pid_ == 0) {
            // In the child. execlp returns only when it fails, and _exit then ends the child
            // without running the test process's own cleanup a second time.
            std::string script = std::string(HILLHAUL_SOURCE_DIR) + "/tests/services/tls_server.py";
            ::execlp("python3", "python3", script.c_str(), cert.c_str(), key.c_str(), bodyFile.c_str(),
                     portFile.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Waits up to 500 times 10 ms, about 5 s. If the port file never appears, port_ stays 0,
        // which the test can check.
        for (int i = 0; i < 500 && !fs::exists(portFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream(portFile) >> port_;
    }
    ~TlsServer() {
        // A failed fork leaves -1 here, and kill with -1 would signal every process this user may
        // signal. waitpid then collects the ended child so that it does not stay as a zombie.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// A self-signed certificate for a host; false when openssl is not there.
bool makeCertificate(const fs::path& dir, const std::string& name, const std::string& san) {
    // The subject is the same for each certificate; the hosts it is valid for come from san. Being
    // self-signed, the certificate can also serve as the CA file that vouches for it.
    std::string cmd =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=hillhaul-test -addext "
        "subjectAltName=" +
        san + " -keyout " + (dir / (name + ".key")).string() + " -out " + (dir / (name + ".pem")).string() +
        " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

TEST_F(RemoteConfigTest, HttpsIsVerified) {
    if (std::system("command -v openssl >/dev/null && command -v python3 >/dev/null") != 0)
        GTEST_SKIP() << "needs openssl and python3";
    const fs::path& certs = dir().path();
    // The first two name the same hosts and differ in their keys, so trust alone separates them.
    // The third names a different host.
    ASSERT_TRUE(makeCertificate(certs, "good", "DNS:localhost,IP:127.0.0.1"));
    ASSERT_TRUE(makeCertificate(certs, "stranger", "DNS:localhost,IP:127.0.0.1"));
    ASSERT_TRUE(makeCertificate(certs, "elsewhere", "DNS:settings.example.org"));
    std::string pem = (certs / "good.pem").string();
    std::string elsewherePem = (certs / "elsewhere.pem").string();
    TlsServer good(certs, "good", pem, (certs / "good.key").string(), kGood);
    TlsServer stranger(certs, "stranger", (certs / "stranger.pem").string(),
                       (certs / "stranger.key").string(), kGood);
    TlsServer elsewhere(certs, "elsewhere", elsewherePem, (certs / "elsewhere.key").string(), kGood);
    ASSERT_GT(good.port(), 0);

    // Trusted and for this host: used.
    hh::RemoteConfig::setCaFile(pem);
    Outcome ok = fetch("https://localhost:" + std::to_string(good.port()) + "/settings");
    ASSERT_EQ(ok.responses.size(), 1u);
    EXPECT_EQ(ok.responses[0].origin, hh::ConfigOrigin::Remote);
    EXPECT_EQ(ok.responses[0].getInt("AppBundleVersion"), 8);

    // A certificate nobody vouches for is refused; the kept answer is served instead.
    Outcome untrusted = fetch("https://localhost:" + std::to_string(stranger.port()) + "/settings");
    ASSERT_EQ(untrusted.responses.size(), 1u);
    // Cached rather than Default because the successful fetch above stored its answer.
    EXPECT_EQ(untrusted.responses[0].origin, hh::ConfigOrigin::Cached);

    // A trusted certificate for another host is refused too.
    fs::remove(hh::RemoteConfig::cachePath());
    hh::RemoteConfig::setCaFile(elsewherePem);
    Outcome wrongHost = fetch("https://localhost:" + std::to_string(elsewhere.port()) + "/settings");
    ASSERT_EQ(wrongHost.responses.size(), 1u);
    // The kept answer was removed before this fetch, so a refusal has nothing to fall back on but
    // the defaults.
    EXPECT_EQ(wrongHost.responses[0].origin, hh::ConfigOrigin::Default);
}

}  // namespace
