// The menus' costs: building and loading each menu scene (0 start screen .. 4 level selection), the
// time from a new engine to the start screen's first frame drawn in a window, and the frame cost of
// truck selection (paging through the cards) and the garage (a panel open) in a 1280x720 window.
// Run under a display, e.g. `xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/menu_bench`.
//
//   SceneLoad/N     loadScene(N) and the first frame, headless (the scene's build and its starts)
//   FirstFrame      engine, window and renderer up, scene 0 loaded, one frame drawn and shown
//   MenuFrame/N     one frame of scene N with the renderer's draw calls; showing it is not counted
//                   (the game's own work)
#include <benchmark/benchmark.h>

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
        engine.loadScene(0);
        engine.runFrame(1.0 / 60);
        renderer.present();
    }
}
BENCHMARK(FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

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
