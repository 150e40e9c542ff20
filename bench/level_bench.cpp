// The level scene headless with car06 and its largest load (Level (04), 216 items): the whole frame
// (every component, no rendering), our physics step, and a bare Box2D copy of the same world (bodies,
// shapes, masses, joints and springs), stepped from the same moment of the mission. Both report the
// awake bodies and touching contacts they had on average, so a run shows the two simulated alike.
// The fresh copy steps faster than any world that has lived through the mission; the layer's own
// cost is what SameWorldLayerVsBare shows, both stepping the one world in turns.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "BareBox2d.h"
#include "LevelMission.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "vehicle/Movebutton.h"

namespace {

// A level scene of car06 on Level (04), the mission taken and the accelerator held.
struct Mission {
    std::unique_ptr<hh::Engine> engine;

    Mission() {
        bench::prepareCar06Level04("bench");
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

// The spread of a run's times: median, 99th percentile and slowest, and the slowest against the median.
void reportSpread(benchmark::State& state, std::vector<double> us, const char* prefix) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))]; };
    const std::string p = prefix;
    state.counters[p + "p50_us"] = at(0.5);
    state.counters[p + "p99_us"] = at(0.99);
    state.counters[p + "max_us"] = us.back();
    state.counters[p + "max_per_p50"] = us.back() / std::max(at(0.5), 1e-9);
}

// The CPU time this thread has used, in µs: a step's cost without the time the machine gave others.
double threadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// Our step, with Box2D's own profile of where a step's time goes (averages over the run, in µs) and
// the spread of the steps' CPU times, the world's rebuilds included; the slowest of the steps that
// rebuilt the world and the steps just after them is reported on its own.
void OurPhysicsStep(benchmark::State& state) {
    snapshot();
    hh::PhysicsWorld& world = hh::PhysicsWorld::current();
    // The layer may build its world anew between steps: look it up after each.
    double awake = 0, touching = 0;
    b2Profile sum{};
    std::vector<double> stepUs;
    stepUs.reserve(static_cast<size_t>(state.max_iterations));
    const uint64_t rebuildsBefore = world.compactions();
    double rebuildStepUs = 0;
    bool rebuiltLastStep = false;
    for (auto _ : state) {
        const uint64_t rebuilds = world.compactions();
        const double t0 = threadCpuUs();
        world.fixedStep(0.02f);
        const double t1 = threadCpuUs();
        state.PauseTiming();
        stepUs.push_back(t1 - t0);
        const bool rebuilt = world.compactions() != rebuilds;
        if (rebuilt || rebuiltLastStep) rebuildStepUs = std::max(rebuildStepUs, t1 - t0);
        rebuiltLastStep = rebuilt;
        const bench::WorldState s = bench::stateOf(world.box2d());
        awake += s.awake;
        touching += s.touching;
        const b2Profile& p = world.box2d().GetProfile();
        sum.step += p.step;
        sum.collide += p.collide;
        sum.solve += p.solve;
        sum.solveTOI += p.solveTOI;
        sum.broadphase += p.broadphase;
        state.ResumeTiming();
    }
    report(state, world.box2d(), awake, touching);
    state.counters["rebuilds"] = static_cast<double>(world.compactions() - rebuildsBefore);
    const double ms =
        1000.0 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["b2_step_us"] = sum.step * ms;
    state.counters["b2_collide_us"] = sum.collide * ms;
    state.counters["b2_solve_us"] = sum.solve * ms;
    state.counters["b2_toi_us"] = sum.solveTOI * ms;
    state.counters["b2_broadphase_us"] = sum.broadphase * ms;
    state.counters["rebuild_step_us"] = rebuildStepUs;
    reportSpread(state, std::move(stepUs), "step_");
}

void BareBox2dStep(benchmark::State& state) {
    bench::BareCopy& bare = snapshot();
    runSteps(state, bare.world, [&] { bare.world.Step(0.02f, 8, 3); });
}

// Per-step times of two steppers taking turns in blocks of five steps (which goes first alternates),
// so both meet the same load on the machine.
struct Turns {
    double firstUs = 0, secondUs = 0;
    double ratio() const { return secondUs > 0 ? firstUs / secondUs : 0; }
};

template <class First, class Second>
Turns inTurns(benchmark::State& state, First first, Second second) {
    using Clock = std::chrono::steady_clock;
    double firstUs = 0, secondUs = 0;
    int blocks = 0;
    for (auto _ : state) {
        const bool firstGoesFirst = blocks % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isFirst = (turn == 0) == firstGoesFirst;
            const auto t0 = Clock::now();
            for (int i = 0; i < 5; ++i) {
                if (isFirst)
                    first();
                else
                    second();
            }
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            (isFirst ? firstUs : secondUs) += us;
        }
        blocks += 1;
    }
    const double steps = 5.0 * std::max(blocks, 1);
    return {firstUs / steps, secondUs / steps};
}

// Our step and Box2D's own Step taking turns on the very same world: both meet the same bodies, contacts,
// broad-phase tree and memory, which a fresh copy does not have (its allocations lie in order and its tree is
// built ground first, so it steps faster than any world that has lived through a mission). The bare steps
// still pass through the layer's contact listener, which only records; the layer delivers what they found and
// writes the poses back at its next step. Reports both per-step times and their ratio.
void SameWorldLayerVsBare(benchmark::State& state) {
    snapshot();
    hh::PhysicsWorld& layer = hh::PhysicsWorld::current();
    const Turns t = inTurns(
        state, [&] { layer.fixedStep(0.02f); },
        // Looked up each turn: the layer may have built its world anew in its last step.
        [&] { const_cast<b2World&>(layer.box2d()).Step(0.02f, 8, 3); });
    layer.fixedStep(0.02f);  // the layer catches up with the last bare steps
    state.counters["layer_us"] = t.firstUs;
    state.counters["bare_us"] = t.secondUs;
    state.counters["ratio"] = t.ratio();
}

// Our step and a step of the fresh copy taking turns: the ratio is what the world's history costs.
void OurStepVsFreshCopy(benchmark::State& state) {
    bench::BareCopy& bare = snapshot();
    hh::PhysicsWorld& layer = hh::PhysicsWorld::current();
    const Turns t = inTurns(
        state, [&] { layer.fixedStep(0.02f); }, [&] { bare.world.Step(0.02f, 8, 3); });
    state.counters["ours_us"] = t.firstUs;
    state.counters["fresh_us"] = t.secondUs;
    state.counters["ratio"] = t.ratio();
    state.counters["rebuilds"] = static_cast<double>(layer.compactions());
}

// The world's rebuild alone, from the benchmarks' moment of the mission, a step between rebuilds.
void WorldRebuild(benchmark::State& state) {
    snapshot();
    hh::PhysicsWorld& world = hh::PhysicsWorld::current();
    for (auto _ : state) {
        world.compact();
        state.PauseTiming();
        world.fixedStep(0.02f);
        state.ResumeTiming();
    }
    state.counters["contacts"] = world.box2d().GetContactCount();
    state.counters["proxies"] = world.box2d().GetProxyCount();
}

// The whole mission's frames (180 s at 60 frames a second) after the physics benchmarks' snapshot.
void WholeFrame(benchmark::State& state) {
    Mission& m = mission();
    std::vector<double> frameUs;
    frameUs.reserve(static_cast<size_t>(state.max_iterations));
    const uint64_t rebuildsBefore = hh::PhysicsWorld::current().compactions();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        m.engine->runHeadlessFrame();
        frameUs.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    reportSpread(state, std::move(frameUs), "frame_");
    state.counters["rebuilds"] =
        static_cast<double>(hh::PhysicsWorld::current().compactions() - rebuildsBefore);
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
BENCHMARK(WorldRebuild)->Unit(benchmark::kMicrosecond)->Iterations(kSteps / 10);
BENCHMARK(WholeFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace
