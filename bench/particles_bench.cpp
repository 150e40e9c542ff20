// Cost of 2,000 live particles a frame: eight emitters of smoke, fire and dust (250 alive each, born
// at 250 a second and living a second), in the world with a camera.
//
//   ParticlesSimulate  the emitters' update alone (what every frame pays while they are shown)
//   ParticlesFrameGL   engine frame + the renderer's draw calls in a 1280x720 window with SDL's OpenGL
//                      back end, vsync off (run under a display: `xvfb-run -a
//                      build/release/bench/particles_bench`)
//   ParticlesFrameSoftware  the same drawn offscreen by the software renderer
//   ParticlesHidden    the same emitters hidden: the frame without them
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace hh {
namespace {

constexpr int kEmitters = 8;

void buildParticleScene(Scene& s) {
    s.createObject("Camera")->addComponent<Camera>()->orthographicSize = 6;
    const char* art[] = {"fx/smoke.svg", "fx/flame.svg", "fx/soft_dot.svg", "fx/spark.svg"};
    for (int i = 0; i < kEmitters; ++i) {
        GameObject* o = s.createObject("Emitter" + std::to_string(i));
        o->transform.setLocalPosition({-8.0f + 2.3f * i, -3, 0});
        auto* e = o->addComponent<ParticleEmitter>();
        e->sprite = art[i % 4];
        e->rate = 250;
        e->lifetime = 1;
        e->maxParticles = 300;
        e->speed = 2;
        e->speedSpread = 1;
        e->spread = 60;
        e->gravity = {0, i % 2 ? 1.0f : -3.0f};
        e->drag = 0.5f;
        e->startSize = 0.3f;
        e->endSize = 1.2f;
        e->startColor = {1, 0.8f, 0.4f, 0.9f};
        e->endColor = {0.4f, 0.4f, 0.4f, 0};
        e->spinSpeed = 90;
        e->additive = i % 2 == 1;
        e->seed(static_cast<uint32_t>(i + 1));
    }
}

SceneCatalog::Entry particleScene(901, "ParticleBench", buildParticleScene);

struct Rig {
    Engine engine{EngineConfig{.headless = true}};
    std::unique_ptr<Window> window;
    Renderer* renderer = nullptr;

    // mode: 0 no renderer, 1 OpenGL window, 2 software offscreen
    bool open(int mode) {
        Log::setEcho(false);
        if (mode > 0) {
            renderer = &engine.system<Renderer>();
            if (mode == 2) {
                if (!renderer->attachOffscreen(1280, 720)) return false;
            } else {
                window = Window::open("Hillhaul particle bench");
                if (!window || !renderer->attachWindow(window->nativeWindow(), false)) return false;
                if (renderer->backend() != RenderBackend::OpenGL) return false;
            }
            renderer->drawEveryFrame = true;
        }
        engine.loadScene(901);
        for (int i = 0; i < 90; ++i)
            engine.runFrame(1.0 / 60);  // up to the steady count
        return true;
    }
    int alive() const {
        int n = 0;
        for (ParticleEmitter* e : ParticleEmitter::all())
            n += e->aliveCount();
        return n;
    }
};

void ParticlesSimulate(benchmark::State& state) {
    Rig rig;
    rig.open(0);
    for (auto _ : state)
        for (ParticleEmitter* e : ParticleEmitter::all())
            e->simulate(1.0f / 60);
    state.counters["alive"] = rig.alive();
}

void frameBench(benchmark::State& state, int mode, bool hidden) {
    Rig rig;
    if (!rig.open(mode)) {
        state.SkipWithError("no display with OpenGL (run under xvfb-run -a)");
        return;
    }
    if (hidden)
        for (int i = 0; i < kEmitters; ++i)
            GameObject::find("Emitter" + std::to_string(i))->setActive(false);
    for (auto _ : state) {
        rig.engine.runFrame(1.0 / 60);
        if (rig.window) {
            state.PauseTiming();
            rig.renderer->present();
            state.ResumeTiming();
        }
    }
    state.counters["alive"] = rig.alive();
}

void ParticlesFrameGL(benchmark::State& state) {
    frameBench(state, 1, false);
}
void ParticlesFrameSoftware(benchmark::State& state) {
    frameBench(state, 2, false);
}
void ParticlesHidden(benchmark::State& state) {
    frameBench(state, 2, true);
}

BENCHMARK(ParticlesSimulate)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParticlesFrameGL)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ParticlesFrameSoftware)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ParticlesHidden)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace hh
