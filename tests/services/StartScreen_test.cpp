// The start screen's remote settings check with a real local server: equal versions start the game,
// a newer version offers an optional update (cancel starts), a forced one shows the remote texts and
// holds the start, a cached answer changes nothing, and a server that never answers still lets the
// decision fall at 0.5 s. In process for the bar and the lamp; through the game binary's scenario
// runner for the flow a player sees.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "LocalServer.h"
#include "navigation/starScreenLoad.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/services/RemoteConfig.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "services/UpdateGameScripts.h"
#include "support/HeadlessEngine.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStartScreen = 96;

std::string answer(int app, int last, bool force) {
    return R"({"assignmentId": "as-1", "settings": {"AppBundleVersion": )" + std::to_string(app) +
           R"(, "LastBundleVersion": )" + std::to_string(last) + R"(, "forceUpdate": )" +
           (force ? "true" : "false") +
           R"(, "DescriptionUpdateText": "Bigger hills are here", "versoinUpdateText": "Version 8",
              "UrlUpdate": "https://example.org/update"}})";
}

// The game's data folder is the "data" folder inside the test's own, beside the scenario scripts.
class StartScreenTest : public hh::test::HeadlessStateTest {
protected:
    void SetUp() override {
        fs::create_directories(dir().path() / "data");
        hh::DataFolder::set((dir().path() / "data").string());
    }
    void TearDown() override { hh::RemoteConfig::setUrl(std::nullopt); }

    // Runs a scenario script through the game binary against `url`; returns its exit code.
    int scenario(const std::string& script, const std::string& url, std::string& output) {
        fs::path file = dir().path() / "run.scn";
        std::ofstream(file) << script;
        std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ") + HILLHAUL_BINARY +
                          " --quiet --data-dir " + (dir().path() / "data").string() + " --remote-settings " +
                          url + " --scenario " + file.string() + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        char buf[512];
        while (p && std::fgets(buf, sizeof buf, p))
            output += buf;
        int status = p ? ::pclose(p) : -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(StartScreenTest, EqualVersionsStartTheGameThroughTheStartScreen) {
    LocalServer server({200, answer(7, 7, false)});
    std::string out;
    int rc = scenario(R"(load 96
wait 0.45
expect field UpdateGameScripts UpdateGameScripts.AppBundleVersion 7
expect field UpdateGameScripts UpdateGameScripts.Updated false
wait 0.1
expect field UpdateGameScripts UpdateGameScripts.Updated true
expect field UpdateGameScripts UpdateGameScripts.assignmentId "as-1"
expect visible Canvas/force_update_Menu false
expect visible Canvas/Optional_update_Menu false
expect visible Canvas/InternetPanel false
)",
                      server.url(), out);
    EXPECT_EQ(rc, 0) << out;
}

TEST_F(StartScreenTest, ANewerVersionOffersTheOptionalUpdateAndCancelStarts) {
    LocalServer server({200, answer(8, 7, false)});
    std::string out;
    int rc = scenario(R"(load 96
wait 0.6
expect visible Canvas/Optional_update_Menu true
expect visible Canvas/force_update_Menu false
expect field UpdateGameScripts UpdateGameScripts.Updated false
wait 1.5
expect log "while"
click Canvas/Optional_update_Menu/OptionalUpdatePanel/CancelUpdate
expect field UpdateGameScripts UpdateGameScripts.Updated true
expect visible Canvas/Optional_update_Menu false
)",
                      server.url(), out);
    EXPECT_EQ(rc, 0) << out;
}

TEST_F(StartScreenTest, AForcedUpdateShowsTheRemoteTextsAndHoldsTheStart) {
    LocalServer server({200, answer(8, 7, true)});
    std::string out;
    int rc = scenario(R"(load 96
wait 0.6
expect visible Canvas/force_update_Menu true
expect text Canvas/force_update_Menu/ForceUpdatePanel/DescriptionUpdateText "Bigger hills are here"
expect text Canvas/force_update_Menu/ForceUpdatePanel/versoinUpdateText "Version 8"
wait 3
expect field UpdateGameScripts UpdateGameScripts.Updated false
scene 96
)",
                      server.url(), out);
    EXPECT_EQ(rc, 0) << out;
}

TEST_F(StartScreenTest, ACachedAnswerChangesNothing) {
    // Kept from an earlier start: a forced update. This start's fetch fails, so the cache is served.
    std::ofstream(dir().path() / "data" / "remote-settings.json") << answer(8, 7, true);
    std::string out;
    int rc = scenario(R"(load 96
wait 0.6
expect field UpdateGameScripts UpdateGameScripts.Updated true
expect field UpdateGameScripts UpdateGameScripts.AppBundleVersion 0
expect visible Canvas/force_update_Menu false
expect log "using the cached settings"
)",
                      "http://127.0.0.1:" + std::to_string(LocalServer::closedPort()) + "/settings", out);
    EXPECT_EQ(rc, 0) << out;
}

// The game's own start, scene 0, as a player starts it.
TEST_F(StartScreenTest, TheGamesStartScreenFollowsTheRemoteVersions) {
    {
        LocalServer server({200, answer(7, 7, false)});
        std::string out;
        EXPECT_EQ(scenario(R"(scene 0
wait 0.6
expect field UpdateGameScripts UpdateGameScripts.Updated true
expect visible force_update_Menu false
expect visible Optional_update_Menu false
wait 8
scene 1
)",
                           server.url(), out),
                  0)
            << out;
    }
    {
        LocalServer server({200, answer(8, 7, true)});
        std::string out;
        EXPECT_EQ(scenario(R"(scene 0
wait 0.6
expect visible force_update_Menu true
expect text DescriptionUpdateText "Bigger hills are here"
expect text versoinUpdateText "Version 8"
wait 8
scene 0
)",
                           server.url(), out),
                  0)
            << out;
    }
}

// In process: the lamp's colour and the bar, and when the decision falls in wall-clock time.
struct Start {
    UpdateGameScripts* check = nullptr;
    starScreenLoad* loader = nullptr;
};
Start open(hh::Engine& engine) {
    engine.loadScene(kStartScreen);
    return {hh::GameObject::find("UpdateGameScripts")->getComponent<UpdateGameScripts>(),
            hh::GameObject::find("starScreenLoad")->getComponent<starScreenLoad>()};
}

TEST_F(StartScreenTest, TheLampShowsTheDecisionAndTheBarWaitsForIt) {
    struct Case {
        int app, last;
        bool force;
        hh::Color lamp;
    };
    for (const Case& c : std::vector<Case>{{7, 7, false, {0.07f, 0.85f, 0.02f, 1}},
                                           {8, 7, false, {0.85f, 0.46f, 0.02f, 1}},
                                           {8, 7, true, {0.85f, 0.07f, 0.03f, 1}}}) {
        SCOPED_TRACE(std::to_string(c.app) + (c.force ? " forced" : ""));
        LocalServer server({200, answer(c.app, c.last, c.force)});
        hh::RemoteConfig::setUrl(server.url());
        hh::Engine engine(hh::test::headlessConfig());
        Start s = open(engine);
        for (int i = 0; i < 60 * 3; ++i)
            engine.runHeadlessFrame();
        EXPECT_EQ(s.check->led_Check->color.r, c.lamp.r);
        EXPECT_EQ(s.check->led_Check->color.g, c.lamp.g);
        float bar = s.loader->loadSlider->value();
        EXPECT_EQ(bar > 0, c.app == c.last);
        if (c.app != c.last) {
            s.check->CancelUpdate();
            for (int i = 0; i < 60 * 2; ++i)
                engine.runHeadlessFrame();
            EXPECT_GT(s.loader->loadSlider->value(), 0);
        }
    }
}

TEST_F(StartScreenTest, AServerThatNeverAnswersLeavesTheDecisionAtHalfASecond) {
    LocalServer::Reply hung{200, answer(8, 7, true)};
    hung.hang = true;
    LocalServer server(hung);
    hh::RemoteConfig::setUrl(server.url());
    hh::Engine engine(hh::test::headlessConfig());
    auto wall = std::chrono::steady_clock::now();
    Start s = open(engine);
    while (!s.check->Updated && engine.clock.gameTime < 2)
        engine.runHeadlessFrame();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    EXPECT_TRUE(s.check->Updated);  // nothing fetched: both versions 0, the game starts
    EXPECT_NEAR(engine.clock.gameTime, 0.5, 0.02);
    // Held to the wall clock while the fetch was in flight, and not beyond the decision.
    EXPECT_GT(seconds, 0.45);
    EXPECT_LT(seconds, 1.5);
}

}  // namespace
