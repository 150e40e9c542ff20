// The level scene in a window with the heaviest load on screen: car06 on Level (04) with its 216
// cargo items, the mission taken and the accelerator held, the gauges, clock, cargo panel and the
// parallax sky drawn. Measures the game's own CPU for a frame (engine frame and the renderer's draw
// calls, not the driver's flush). Needs a display:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/level_frame_bench
#include <benchmark/benchmark.h>

#include "LevelMission.h"

#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "vehicle/Movebutton.h"

namespace {

// The calling thread's CPU time in µs: the game's own work, whatever else the machine runs.
double threadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void LevelFrame(benchmark::State& state) {
    const std::filesystem::path dir = bench::prepareCar06Level04("level-frame");
    hh::Random::seed(4);
    hh::Engine engine{hh::EngineConfig{true}};
    engine.system<hh::UiSystem>();
    auto& renderer = engine.system<hh::Renderer>();
    std::unique_ptr<hh::Window> window = hh::Window::open("Hillhaul level bench");
    if (!window || !renderer.attachWindow(window->nativeWindow(), false) ||
        renderer.backend() != hh::RenderBackend::OpenGL) {
        state.SkipWithError("no display with OpenGL (run under xvfb-run -a)");
        return;
    }
    engine.loadScene(5);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(1.0 / 60);
            renderer.present();
        }
    };
    frames(210);  // the road built behind the overlay, the briefing shown
    if (auto* go = hh::GameObject::find("starTransactions"))
        if (auto* b = go->getComponent<hh::Button>()) b->click();
    frames(120);  // the mission taken, the engine running
    if (auto* controls = hh::GameObject::findObjectOfType<Movebutton>()) controls->MoveForwardEnable();
    frames(300);  // moving, the load settled on the bed
    // Each frame's thread CPU time, for the spread: the world's rebuilds and text renders show there.
    std::vector<double> frameUs;
    frameUs.reserve(static_cast<size_t>(state.max_iterations));
    const unsigned long long texts0 = renderer.textRenderCount();
    const uint64_t rebuilds0 = hh::PhysicsWorld::current().compactions();
    for (auto _ : state) {
        const double t0 = threadCpuUs();
        engine.runFrame(1.0 / 60);
        frameUs.push_back(threadCpuUs() - t0);
        state.PauseTiming();
        renderer.present();
        state.ResumeTiming();
    }
    state.counters["bodies"] = static_cast<double>(hh::PhysicsWorld::current().bodyCount());
    state.counters["texts_per_frame"] =
        static_cast<double>(renderer.textRenderCount() - texts0) / static_cast<double>(frameUs.size());
    state.counters["rebuilds"] = static_cast<double>(hh::PhysicsWorld::current().compactions() - rebuilds0);
    std::sort(frameUs.begin(), frameUs.end());
    auto at = [&](double q) {
        return frameUs[std::min(frameUs.size() - 1, static_cast<size_t>(q * frameUs.size()))];
    };
    state.counters["p50_ms"] = at(0.5) / 1000;
    state.counters["p99_ms"] = at(0.99) / 1000;
    state.counters["max_ms"] = frameUs.back() / 1000;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// 40 s of the drive, so the world's rebuilds are among the frames.
BENCHMARK(LevelFrame)->Unit(benchmark::kMillisecond)->Iterations(2400);

}  // namespace
