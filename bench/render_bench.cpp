// Frame cost of drawing: 300 sprites, a 2,000-triangle ground strip, 60 UI elements and 40 texts of
// which 10 change every frame, in a 1280x720 window with SDL's OpenGL back end and vsync off (so no
// wait for the display is counted). Run under a display, e.g. `xvfb-run -a build/release/bench/render_bench`;
// pin cores with `taskset -c 0,1` to see a two-core machine.
//
//   FrameBuild   engine frame + the renderer's draw calls; showing them is not counted (the game's own CPU
//   work) FramePresent the same, then shown, with the GL driver's flush (all CPU the frame costs)
//   FrameSoftware the same scene drawn by the software renderer offscreen (golden images' path)
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace hh {
namespace {

const char* kArt[] = {"ui/coin.svg",   "ui/star.svg", "ui/fuel.svg",
                      "ui/health.svg", "ui/lock.svg", "ui/key.svg"};

void buildBenchScene(Scene& s) {
    s.createObject("Camera")->addComponent<Camera>()->orthographicSize = 6;
    for (int i = 0; i < 300; ++i) {
        GameObject* o = s.createObject("Sprite" + std::to_string(i));
        o->transform.setLocalPosition({-10.0f + (i % 30) * 0.7f, -5.0f + (i / 30) * 1.1f, 0});
        o->transform.setLocalRotation(static_cast<float>(i * 13 % 360));
        o->transform.setLocalScale({0.6f, 0.6f});
        SpriteRenderer* sr = o->addComponent<SpriteRenderer>();
        sr->sprite = kArt[i % 6];
        sr->color = {1, 0.5f + 0.5f * static_cast<float>(i % 2), 1, 1};
        sr->sortingOrder = i % 3;
        sr->flipX = i % 4 == 0;
    }
    GameObject* ground = s.createObject("Ground");
    MeshRenderer* mesh = ground->addComponent<MeshRenderer>();
    for (int i = 0; i <= 1000; ++i) {  // 1,000 quads = 2,000 triangles
        float x = -12 + 24.0f * i / 1000;
        float y = -3 + std::sin(x);
        mesh->vertices.push_back({{x, y}, {0.4f, 0.8f, 0.3f, 1}});
        mesh->vertices.push_back({{x, -7}, {0.4f, 0.25f, 0.15f, 1}});
        if (i > 0) {
            uint32_t b = static_cast<uint32_t>(2 * i);
            mesh->indices.insert(mesh->indices.end(), {b - 2, b, b + 1, b - 2, b + 1, b - 1});
        }
    }
    GameObject* canvas = s.createObject("Canvas");
    canvas->addComponent<Canvas>();
    for (int i = 0; i < 60; ++i) {
        GameObject* o = s.createObject("Ui" + std::to_string(i), canvas);
        o->addComponent<RectTransform>()->set(
            {0.5f, 0.5f}, {-880.0f + (i % 12) * 160, 420.0f - (i / 12) * 120}, {140, 100});
        Image* img = o->addComponent<Image>();
        img->sprite = i % 3 == 0 ? "ui/panel.svg" : i % 3 == 1 ? "ui/button.svg" : "ui/bar_fill.svg";
        img->type = i % 3 == 2 ? ImageType::Filled : ImageType::Sliced;
        for (float& b : img->border)
            b = 30;
        img->fillMethod = FillMethod::Horizontal;
        img->setFillAmount(0.6f);
    }
    for (int i = 0; i < 40; ++i) {
        GameObject* o = s.createObject("Text" + std::to_string(i), canvas);
        o->addComponent<RectTransform>()->set({0.5f, 0.5f}, {-880.0f + (i % 8) * 250, -150.0f - (i / 8) * 70},
                                              {240, 60});
        Text* t = o->addComponent<Text>();
        t->text = "<color=#FFF600>" + std::to_string(i * 137) + "<color=#FF1200> $";
        t->fontSize = 34;
        t->outline = i % 2 ? 3 : 0;
    }
}

SceneCatalog::Entry benchScene(900, "RenderBench", buildBenchScene);

struct Rig {
    Engine engine{EngineConfig{.headless = true}};
    std::unique_ptr<Window> window;
    Renderer* renderer = nullptr;
    std::vector<Text*> changing;
    int counter = 0;

    bool open(bool software) {
        Log::setEcho(false);
        engine.system<UiSystem>();
        renderer = &engine.system<Renderer>();
        if (software) {
            if (!renderer->attachOffscreen(1280, 720)) return false;
            renderer->drawEveryFrame = true;
        } else {
            window = Window::open("Hillhaul render bench");
            if (!window || !renderer->attachWindow(window->nativeWindow(), false)) return false;
            if (renderer->backend() != RenderBackend::OpenGL) return false;
        }
        engine.loadScene(900);
        for (int i = 0; i < 10; ++i)
            changing.push_back(GameObject::find("Canvas/Text" + std::to_string(i * 4))->getComponent<Text>());
        for (int i = 0; i < 5; ++i)
            frame(true);  // warm the caches
        return true;
    }
    void frame(bool present) {
        ++counter;
        for (Text* t : changing)
            t->text = "<color=#FFF600>" + std::to_string(counter) + "<color=#FF1200> $";
        engine.runFrame(1.0 / 60);
        if (present) renderer->present();
    }
};

void runBench(benchmark::State& state, bool software, bool present) {
    Rig rig;
    if (!rig.open(software)) {
        state.SkipWithError("no display with OpenGL (run under xvfb-run -a)");
        return;
    }
    for (auto _ : state) {
        rig.frame(present);
        if (!present && !software) {
            // Shown outside the measurement: the queue of draw calls must not pile up.
            state.PauseTiming();
            rig.renderer->present();
            state.ResumeTiming();
        }
    }
    state.counters["textsRendered"] = static_cast<double>(rig.renderer->textRenderCount());
}

void FrameBuild(benchmark::State& state) {
    runBench(state, false, false);
}
void FramePresent(benchmark::State& state) {
    runBench(state, false, true);
}
void FrameSoftware(benchmark::State& state) {
    runBench(state, true, false);
}

BENCHMARK(FrameBuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FrameBuild)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime()
    ->Name("FrameBuild/process_cpu");
BENCHMARK(FramePresent)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FramePresent)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime()
    ->Name("FramePresent/process_cpu");
BENCHMARK(FrameSoftware)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace hh
