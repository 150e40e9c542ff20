// The level scene headless with car06 and its largest load (Level (04), 216 items): the whole frame
// (every component, no rendering), our physics step, and a bare Box2D copy of the same world (bodies,
// shapes, masses, joints and springs), stepped from the same moment of the mission. Both report the
// awake bodies and touching contacts they had on average, so a run shows the two simulated alike.
// The fresh copy steps faster than any world that has lived through the mission; the layer's own
// cost is what SameWorldLayerVsBare shows, both stepping the one world in turns.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include "BareBox2d.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "progress/PlayerData.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveSystem.h"
#include "vehicle/Movebutton.h"

namespace {

// A level scene of car06 on Level (04), the mission taken and the accelerator held.
struct Mission {
    std::unique_ptr<hh::Engine> engine;

    Mission() {
        const std::string dir =
            (std::filesystem::temp_directory_path() / ("hillhaul-bench-" + std::to_string(::getpid())))
                .string();
        std::filesystem::create_directories(dir);
        hh::DataFolder::set(dir);
        hh::Log::setEcho(false);
        SAVEandLOAD store;
        store.carNameSelect = "car06";
        store.RestAllPrice();
        store.Add_Tires_Color_Tank_Engine_Trans();
        store.StorgeBuyCar->push_back(std::string("car06"));
        store.levelSelected = "car06Level (04)";
        SaveSystem::writeRecord(SaveSystem::savePath(), PlayerData(store));
        hh::Random::seed(4);
        engine = std::make_unique<hh::Engine>(hh::EngineConfig{true});
        engine->loadScene(5);
        run(3.5);
        if (auto* go = hh::GameObject::find("starTransactions"))
            if (auto* b = go->getComponent<hh::Button>()) b->click();
        run(2);
        if (auto* controls = hh::GameObject::findObjectOfType<Movebutton>()) controls->MoveForwardEnable();
    }
    void run(double seconds) {
        const double end = engine->clock.gameTime + seconds;
        while (engine->clock.gameTime < end)
            engine->runHeadlessFrame();
    }
};

Mission& mission() {
    static Mission m;
    return m;
}

// The moment both physics benchmarks start from: 20 s into the drive, the truck moving with its load.
bench::BareCopy& snapshot() {
    static bench::BareCopy* m = [] {
        mission().run(20);
        return new bench::BareCopy(hh::PhysicsWorld::current());
    }();
    return *m;
}

// The world's size and the awake bodies and touching contacts it had on average over the run.
void report(benchmark::State& state, const b2World& world, double awake, double touching) {
    const double n = static_cast<double>(state.iterations());
    state.counters["bodies"] = world.GetBodyCount();
    state.counters["contacts"] = world.GetContactCount();
    state.counters["awake"] = awake / n;
    state.counters["touching"] = touching / n;
    state.counters["tree_quality"] = world.GetTreeQuality();
}

// Steps `world` once per iteration through `step`, and reports the awake bodies and touching contacts
// it had on average (counted outside the timing).
template <class Step>
void runSteps(benchmark::State& state, const b2World& world, Step&& step) {
    double awake = 0, touching = 0;
    for (auto _ : state) {
        step();
        state.PauseTiming();
        const bench::WorldState s = bench::stateOf(world);
        awake += s.awake;
        touching += s.touching;
        state.ResumeTiming();
    }
    report(state, world, awake, touching);
}

void OurPhysicsStep(benchmark::State& state) {
    snapshot();
    hh::PhysicsWorld& world = hh::PhysicsWorld::current();
    // The layer may build its world anew between steps: look it up after each.
    double awake = 0, touching = 0;
    for (auto _ : state) {
        world.fixedStep(0.02f);
        state.PauseTiming();
        const bench::WorldState s = bench::stateOf(world.box2d());
        awake += s.awake;
        touching += s.touching;
        state.ResumeTiming();
    }
    report(state, world.box2d(), awake, touching);
    state.counters["rebuilds"] = static_cast<double>(world.compactions());
}

void BareBox2dStep(benchmark::State& state) {
    bench::BareCopy& bare = snapshot();
    runSteps(state, bare.world, [&] { bare.world.Step(0.02f, 8, 3); });
}

// Our step and Box2D's own Step taking turns on the very same world, in blocks of five steps (which
// goes first alternates): both meet the same bodies, contacts, broad-phase tree and memory, which a
// fresh copy does not have (its allocations lie in order and its tree is built ground first, so it
// steps faster than any world that has lived through a mission). The bare steps still pass through
// the layer's contact listener, which only records; the layer delivers what they found and writes the
// poses back at its next step. Reports both per-step times and their ratio.
void SameWorldLayerVsBare(benchmark::State& state) {
    snapshot();
    hh::PhysicsWorld& layer = hh::PhysicsWorld::current();
    using Clock = std::chrono::steady_clock;
    double layerUs = 0, bareUs = 0;
    int blocks = 0;
    for (auto _ : state) {
        const bool layerFirst = blocks % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool ours = (turn == 0) == layerFirst;
            // Looked up each turn: the layer may have built its world anew in its last step.
            auto& world = const_cast<b2World&>(layer.box2d());
            const auto t0 = Clock::now();
            for (int i = 0; i < 5; ++i) {
                if (ours)
                    layer.fixedStep(0.02f);
                else
                    world.Step(0.02f, 8, 3);
            }
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            (ours ? layerUs : bareUs) += us;
        }
        blocks += 1;
    }
    layer.fixedStep(0.02f);  // the layer catches up with the last bare steps
    const double steps = 5.0 * blocks;
    state.counters["layer_us"] = layerUs / steps;
    state.counters["bare_us"] = bareUs / steps;
    state.counters["ratio"] = bareUs > 0 ? layerUs / bareUs : 0;
}

// Our step and a step of the fresh copy taking turns in blocks of five (which goes first alternates),
// so both meet the same load on the machine: the ratio is what the world's history costs.
void OurStepVsFreshCopy(benchmark::State& state) {
    bench::BareCopy& bare = snapshot();
    hh::PhysicsWorld& layer = hh::PhysicsWorld::current();
    using Clock = std::chrono::steady_clock;
    double oursUs = 0, freshUs = 0;
    int blocks = 0;
    for (auto _ : state) {
        const bool oursFirst = blocks % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool ours = (turn == 0) == oursFirst;
            const auto t0 = Clock::now();
            for (int i = 0; i < 5; ++i) {
                if (ours)
                    layer.fixedStep(0.02f);
                else
                    bare.world.Step(0.02f, 8, 3);
            }
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            (ours ? oursUs : freshUs) += us;
        }
        blocks += 1;
    }
    const double steps = 5.0 * blocks;
    state.counters["ours_us"] = oursUs / steps;
    state.counters["fresh_us"] = freshUs / steps;
    state.counters["ratio"] = freshUs > 0 ? oursUs / freshUs : 0;
    state.counters["rebuilds"] = static_cast<double>(layer.compactions());
}

// The whole mission's frames (180 s at 60 frames a second) after the physics benchmarks' snapshot.
void WholeFrame(benchmark::State& state) {
    Mission& m = mission();
    for (auto _ : state)
        m.engine->runHeadlessFrame();
    state.counters["bodies"] = static_cast<double>(hh::PhysicsWorld::current().bodyCount());
}

// 10 s of steps each, from the same moment; the sanitizer build (the benchmark's test run) does less.
#ifdef NDEBUG
constexpr int kSteps = 500, kFrames = 60 * 150;
#else
constexpr int kSteps = 50, kFrames = 120;
#endif
BENCHMARK(OurPhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);
BENCHMARK(BareBox2dStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);
BENCHMARK(SameWorldLayerVsBare)->Unit(benchmark::kMillisecond)->Iterations(kSteps / 10);
BENCHMARK(OurStepVsFreshCopy)->Unit(benchmark::kMillisecond)->Iterations(kSteps / 10);
BENCHMARK(WholeFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace
