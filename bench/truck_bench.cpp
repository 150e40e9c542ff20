// The ten trucks' physics step, default tuning, in our physics layer against a bare Box2D copy of the
// same world (bodies, shapes, masses, joints and the springs they have as the drive starts) on the
// same road; and the frame cost of the heaviest truck driving with its effects and the parallax sky
// on screen. Both physics runs report how far the truck went, so a run shows they drove alike.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BareBox2d.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"
#include "progress/SAVEandLOAD.h"
#include "scenes/Drive.h"
#include "vehicle/CarControlls.h"

namespace {

constexpr int kSteps = 500;  // 10 s of driving per run

// A drive scene with truck `t` set up and standing on its road, in a scratch data folder.
struct DriveScene {
    std::filesystem::path dir;
    std::unique_ptr<hh::Engine> engine;
    CarControlls* car = nullptr;
    std::vector<hh::Rigidbody*> bodies;  // body first, then the wheels

    explicit DriveScene(int t) {
        hh::Log::setEcho(false);
        dir = std::filesystem::temp_directory_path() / ("hillhaul-truck-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        hh::DataFolder::set(dir.string());
        hh::Random::seed(3);
        engine = std::make_unique<hh::Engine>(hh::EngineConfig{true});
        engine->loadScene(hh::kDriveSceneIndex);
        auto* driver = hh::GameObject::findObjectOfType<hh::DriveDriver>();
        char name[16];
        std::snprintf(name, sizeof name, "car%02d", t + 1);
        driver->choice.truck = name;
        hh::chooseTruck(*hh::GameObject::findObjectOfType<SAVEandLOAD>(), driver->choice);
        for (int i = 0; i < 3; ++i)
            engine->runHeadlessFrame();
        car = driver->cars;
        car->carNameSelected->getComponentsInChildren<hh::Rigidbody>(bodies);
    }
    ~DriveScene() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The throttle torque the controller gives at a standstill in gear D.
    float torque() const { return -car->speedforward * car->maxAddForce / 1.2f * 0.02f; }
};

// How far the truck went and what touched at the end of a run: the two sides drive alike.
void report(benchmark::State& state, const b2World& world, const b2Body* chassis) {
    const bench::WorldState s = bench::stateOf(world);
    state.counters["touching"] = s.touching;
    state.counters["x_end"] = chassis->GetPosition().x;
}

void LayerStep(benchmark::State& state) {
    const int t = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<DriveScene>(t);
        const float torque = scene->torque();
        hh::Rigidbody* front = scene->bodies[1];
        hh::Rigidbody* back = scene->bodies[2];
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            front->addTorque(torque);
            back->addTorque(torque);
            hh::PhysicsWorld::current().fixedStep(0.02f);
        }
        state.PauseTiming();
        const b2World& world = hh::PhysicsWorld::current().box2d();
        for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            if (const_cast<b2Body*>(b)->GetUserData().pointer ==
                reinterpret_cast<uintptr_t>(scene->bodies[0]))
                report(state, world, b);
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSteps * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BareStep(benchmark::State& state) {
    const int t = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<DriveScene>(t);
        const float torque = scene->torque();
        auto bare = std::make_unique<bench::BareCopy>(hh::PhysicsWorld::current());
        b2Body* chassis = bare->body(scene->bodies[0]);
        b2Body* front = bare->body(scene->bodies[1]);
        b2Body* back = bare->body(scene->bodies[2]);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            front->ApplyTorque(torque, true);
            back->ApplyTorque(torque, true);
            bare->world.Step(0.02f, 8, 3);
        }
        state.PauseTiming();
        report(state, bare->world, chassis);
        bare.reset();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSteps * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Both sides from one scene, taking turns (which goes first alternates): the copy is taken as the
// drive starts, then our layer and the copy each drive 500 steps on their own world. Load on the
// machine falls on both alike; reports both per-step times and their ratio.
void LayerVsBare(benchmark::State& state) {
    const int t = static_cast<int>(state.range(0));
    using Clock = std::chrono::steady_clock;
    double layerUs = 0, bareUs = 0;
    int runs = 0;
    for (auto _ : state) {
        auto scene = std::make_unique<DriveScene>(t);
        const float torque = scene->torque();
        bench::BareCopy bare(hh::PhysicsWorld::current());
        b2Body* front = bare.body(scene->bodies[1]);
        b2Body* back = bare.body(scene->bodies[2]);
        for (int turn = 0; turn < 2; ++turn) {
            const bool ours = (turn == 0) == (runs % 2 == 0);
            const auto t0 = Clock::now();
            for (int i = 0; i < kSteps; ++i) {
                if (ours) {
                    scene->bodies[1]->addTorque(torque);
                    scene->bodies[2]->addTorque(torque);
                    hh::PhysicsWorld::current().fixedStep(0.02f);
                } else {
                    front->ApplyTorque(torque, true);
                    back->ApplyTorque(torque, true);
                    bare.world.Step(0.02f, 8, 3);
                }
            }
            (ours ? layerUs : bareUs) += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        }
        runs += 1;
    }
    const double steps = static_cast<double>(runs) * kSteps;
    state.counters["layer_us"] = layerUs / steps;
    state.counters["bare_us"] = bareUs / steps;
    state.counters["ratio"] = bareUs > 0 ? layerUs / bareUs : 0;
}

// The game's own CPU for one frame (engine frame and the renderer's draw calls, not the driver's
// flush) with car10 driving: its wheels, lights, dust and smoke, gauges and the parallax sky. Needs a
// display (xvfb-run -a build/release/bench/truck_bench --benchmark_filter=DriveFrame).
void DriveFrame(benchmark::State& state) {
    hh::Log::setEcho(false);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hillhaul-truck-frame-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    hh::DataFolder::set(dir.string());
    hh::Random::seed(3);
    hh::Engine engine{hh::EngineConfig{true}};
    engine.system<hh::UiSystem>();
    auto& renderer = engine.system<hh::Renderer>();
    std::unique_ptr<hh::Window> window = hh::Window::open("Hillhaul truck bench");
    if (!window || !renderer.attachWindow(window->nativeWindow(), false) ||
        renderer.backend() != hh::RenderBackend::OpenGL) {
        state.SkipWithError("no display with OpenGL (run under xvfb-run -a)");
        return;
    }
    engine.loadScene(hh::kDriveSceneIndex);
    auto* driver = hh::GameObject::findObjectOfType<hh::DriveDriver>();
    driver->choice.truck = "car10";
    hh::chooseTruck(*hh::GameObject::findObjectOfType<SAVEandLOAD>(), driver->choice);
    driver->autopilot = true;
    for (int i = 0; i < 240; ++i) {  // the mission taken, the engine running, the truck moving
        engine.runFrame(1.0 / 60);
        renderer.present();
    }
    driver->cars->ledLightBool = true;
    driver->cars->ledColorChinge();  // headlight on
    for (auto _ : state) {
        engine.runFrame(1.0 / 60);
        state.PauseTiming();
        renderer.present();
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

BENCHMARK(DriveFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LayerStep)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BareStep)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(LayerVsBare)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
