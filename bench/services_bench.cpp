// The services' costs: a menu frame with and without a full-screen advertisement open (the game's own
// work, no drawing), and the start screen's time from start to its decision with a local settings
// server that answers, and with one that never does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "../tests/services/LocalServer.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Reachability.h"
#include "platform/services/RemoteConfig.h"
#include "services/Network_Ads.h"
#include "services/UpdateGameScripts.h"

namespace hh {
namespace {

namespace fs = std::filesystem;

void useTemporaryData() {
    static fs::path dir =
        fs::temp_directory_path() / ("hillhaul-services-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    DataFolder::set(dir.string());
    Log::setEcho(false);
}

// The coin-offer menu (scene 97) after its advertisements have loaded; `open` shows the rewarded one.
void menuFrame(benchmark::State& state) {
    useTemporaryData();
    NetworkReachability::setOverride(Reachability::ViaLocalNetwork);
    AdSettings settings;
    settings.rewardAfter = 1e6;  // stays open, not yet earned, for the whole run
    AdNetwork::configure(settings);
    Engine engine{EngineConfig{.headless = true}};
    engine.loadScene(97);
    while (engine.clock.unscaledTime < 17)
        engine.runHeadlessFrame();
    if (state.range(0)) GameObject::findObjectOfType<Network_Ads>(FindInactive::yes)->Show_Rewarded_Ad();
    engine.runHeadlessFrame();
    for (auto _ : state)
        engine.runHeadlessFrame();
    state.SetLabel(state.range(0) ? "rewarded advertisement open" : "menu, no advertisement open");
    AdNetwork::configure(AdSettings{});
}
BENCHMARK(menuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Wall-clock seconds from loading the start screen to its decision (the start allowed or a prompt).
void startToDecision(benchmark::State& state) {
    useTemporaryData();
    LocalServer::Reply reply{
        200, R"({"assignmentId": "b", "settings": {"AppBundleVersion": 7, "LastBundleVersion": 7}})"};
    reply.hang = state.range(0) == 1;
    LocalServer server(reply);
    RemoteConfig::setUrl(server.url());
    double decidedAt = 0;
    for (auto _ : state) {
        fs::remove(RemoteConfig::cachePath());
        Engine engine{EngineConfig{.headless = true}};
        auto wall = std::chrono::steady_clock::now();
        engine.loadScene(96);
        auto* check = GameObject::find("UpdateGameScripts")->getComponent<UpdateGameScripts>();
        while (!check->Updated && engine.clock.gameTime < 3)
            engine.runHeadlessFrame();
        decidedAt = engine.clock.gameTime;
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
    }
    state.counters["decision_game_s"] = decidedAt;
    state.SetLabel(reply.hang ? "server never answers" : "local server answers");
    RemoteConfig::setUrl(std::nullopt);
}
BENCHMARK(startToDecision)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hh
