// The menus' costs: building and loading each menu scene (0 start screen .. 4 level selection), the
// time from a new engine to the start screen's first frame drawn in a window, and the frame cost of
// truck selection (paging through the cards) and the garage (a panel open) in a 1280x720 window.
// Run under a display, e.g. `xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/menu_bench`.
//
//   SceneLoad/N     loadScene(N) and the first frame, headless (the scene's build and its starts)
//   FirstFrame/N    engine, window and renderer up, scene N loaded, one frame drawn and shown (its
//                   art rasterized for the first time; N = 0 is the game's start)
//   MenuFrame/N     one frame of scene N with the renderer's draw calls; showing it is not counted
//                   (the game's own work)
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "garage/Garage2.h"
#include "garage/SelectCarScript1.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"

namespace hh {
namespace {

void useTempData() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / "hillhaul-menu-bench";
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d.string();
    }();
    DataFolder::set(dir);
    Settings::reload();
    Log::setEcho(false);
}

void SceneLoad(benchmark::State& state) {
    useTempData();
    Engine engine{EngineConfig{.headless = true}};
    int index = static_cast<int>(state.range(0));
    for (auto _ : state) {
        engine.loadScene(index);
        engine.runHeadlessFrame();
        Log::clear();
    }
}
BENCHMARK(SceneLoad)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void FirstFrame(benchmark::State& state) {
    useTempData();
    for (auto _ : state) {
        Engine engine{EngineConfig{.headless = true}};
        engine.system<UiSystem>();
        Renderer& renderer = engine.system<Renderer>();
        std::unique_ptr<Window> window = Window::open("Hillhaul menu bench");
        if (!window || !renderer.attachWindow(window->nativeWindow(), false)) {
            state.SkipWithError("no display with OpenGL (run under xvfb-run -a)");
            return;
        }
        engine.loadScene(static_cast<int>(state.range(0)));
        engine.runFrame(1.0 / 60);
        renderer.present();
    }
}
BENCHMARK(FirstFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

// The resident memory of the process, in MB.
double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Engine, window and renderer made and given back again and again, the start screen drawn in each:
// what each cycle leaves behind in the process's memory (after a first cycle that fills what lasts).
void WindowCycle(benchmark::State& state) {
    useTempData();
    auto cycle = [&] {
        Engine engine{EngineConfig{.headless = true}};
        engine.system<UiSystem>();
        Renderer& renderer = engine.system<Renderer>();
        std::unique_ptr<Window> window = Window::open("Hillhaul menu bench");
        if (!window || !renderer.attachWindow(window->nativeWindow(), false)) return false;
        engine.loadScene(0);
        for (int i = 0; i < 3; ++i) {
            engine.runFrame(1.0 / 60);
            renderer.present();
        }
        return true;
    };
    if (!cycle()) {
        state.SkipWithError("no display with OpenGL (run under xvfb-run -a)");
        return;
    }
    const double before = residentMb();
    for (auto _ : state)
        cycle();
    state.counters["rss_first_mb"] = before;
    state.counters["mb_per_cycle"] = (residentMb() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(WindowCycle)->Unit(benchmark::kMillisecond)->Iterations(8);

void MenuFrame(benchmark::State& state) {
    useTempData();
    Engine engine{EngineConfig{.headless = true}};
    engine.system<UiSystem>();
    Renderer& renderer = engine.system<Renderer>();
    std::unique_ptr<Window> window = Window::open("Hillhaul menu bench");
    if (!window || !renderer.attachWindow(window->nativeWindow(), false)) {
        state.SkipWithError("no display with OpenGL (run under xvfb-run -a)");
        return;
    }
    int index = static_cast<int>(state.range(0));
    engine.loadScene(index);
    for (int i = 0; i < 30; ++i) {
        engine.runFrame(1.0 / 60);
        renderer.present();
    }
    SelectCarScript1* cars = GameObject::findObjectOfType<SelectCarScript1>();
    if (Garage2* garage = GameObject::findObjectOfType<Garage2>()) garage->ColorButton();
    int frame = 0;
    for (auto _ : state) {
        // Truck selection keeps paging to and fro, so the strip and the cards move.
        if (cars && frame % 60 == 0) (frame / 60) % 2 == 0 ? cars->NextCar0() : cars->PreviousCar0();
        ++frame;
        engine.runFrame(1.0 / 60);
        state.PauseTiming();
        renderer.present();
        state.ResumeTiming();
    }
}
BENCHMARK(MenuFrame)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(MenuFrame)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime()
    ->Name("MenuFrame/process_cpu");

}  // namespace
}  // namespace hh
