// What drawing bodies between physics steps costs, with the most bodies the game has: car06 on
// Level (04) with its 216 cargo items, the mission taken and the truck driving. DrawnScope: a
// frame's putting every body at its drawn pose and back (what the renderer's draw adds); Record: a
// step's keeping of the last two poses (what the physics step adds); TruckPose: one body's drawn
// pose (what the follow camera asks each frame).
#include <benchmark/benchmark.h>

#include "LevelMission.h"

#include <filesystem>
#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/physics/DrawnPose.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Movebutton.h"

namespace {

// The mission under way, a third of the way into a physics step.
struct Mission {
    std::filesystem::path dir = bench::prepareCar06Level04("drawn-pose");
    std::unique_ptr<hh::Engine> engine;

    Mission() {
        hh::Random::seed(4);
        engine = std::make_unique<hh::Engine>(hh::EngineConfig{true});
        engine->system<hh::UiSystem>();
        engine->loadScene(5);
        frames(210);
        if (auto* go = hh::GameObject::find("starTransactions"))
            if (auto* b = go->getComponent<hh::Button>()) b->click();
        frames(120);
        if (auto* controls = hh::GameObject::findObjectOfType<Movebutton>()) controls->MoveForwardEnable();
        frames(120);
        settle();
    }
    // Two steps more, and a third of the way into the next.
    void settle() {
        engine->runFrame(hh::Clock::kFixedStep);
        engine->runFrame(hh::Clock::kFixedStep);
        engine->runFrame(hh::Clock::kFixedStep / 3);
    }
    ~Mission() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->runFrame(1.0 / 60);
    }
    static double bodies() { return static_cast<double>(hh::PhysicsWorld::current().bodyCount()); }
    // One mission for every benchmark of the run: setting it up is most of a short run's time.
    static Mission& shared() {
        static Mission m;
        return m;
    }
};

void DrawnScope(benchmark::State& state) {
    Mission::shared();
    for (auto _ : state) {
        hh::DrawnPoses::Scope drawn;
        benchmark::ClobberMemory();
    }
    state.counters["bodies"] = Mission::bodies();
}
BENCHMARK(DrawnScope)->Unit(benchmark::kMicrosecond);

void Record(benchmark::State& state) {
    Mission::shared();
    hh::PhysicsWorld& world = hh::PhysicsWorld::current();
    uint64_t step = world.stepCount();
    for (auto _ : state) {
        hh::DrawnPoses::record(world.bodies(), ++step);
    }
    Mission::shared().settle();  // the poses kept as the physics keeps them, for the next benchmark
    state.counters["bodies"] = Mission::bodies();
}
BENCHMARK(Record)->Unit(benchmark::kMicrosecond);

void TruckPose(benchmark::State& state) {
    Mission::shared();
    auto* cars = hh::GameObject::findObjectOfType<CarControlls>();
    if (!cars || !cars->rb) {
        state.SkipWithError("no truck");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(hh::DrawnPoses::of(*cars->rb));
}
BENCHMARK(TruckPose)->Unit(benchmark::kNanosecond);

}  // namespace
