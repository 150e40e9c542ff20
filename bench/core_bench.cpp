// Frame cost of the engine core: 1,000 objects with a physics-step hook and 10,000 live routines.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace hh {
namespace {

class Stepper : public Component {
public:
    float value = 0;
    void onFixedStep() override { value += Time::deltaTime(); }
    Routine EveryFrame() {
        for (;;) {
            value += 1;
            co_await nextFrame();
        }
    }
    Routine Sleepy(double seconds) {
        for (;;) {
            co_await wait(seconds);
            value += 1;
        }
    }
};

SceneCatalog::Entry benchScene(300, "CoreBench", [](Scene& s) {
    for (int i = 0; i < 1000; ++i)
        s.createObject("Stepper" + std::to_string(i))->addComponent<Stepper>();
});

// mode 0: every routine resumes every frame; mode 1: routines sleep on timed waits of 0.1-2 s.
void frameCost(benchmark::State& state) {
    Log::setEcho(false);
    Engine engine{EngineConfig{.headless = true, .headlessFrameStep = 0.02}};
    engine.loadScene(300);
    auto steppers = GameObject::findObjectsOfType<Stepper>();
    for (int i = 0; i < 10000; ++i) {
        Stepper* s = steppers[i % steppers.size()];
        if (state.range(0) == 0)
            s->startRoutine(s->EveryFrame());
        else
            s->startRoutine(s->Sleepy(0.1 + (i % 20) * 0.1));
    }
    engine.runHeadlessFrame();
    for (auto _ : state)
        engine.runHeadlessFrame();  // one physics step per frame
    state.counters["routines"] = static_cast<double>(engine.routines().liveCount());
    state.counters["components"] = static_cast<double>(engine.liveComponentCount());
}
BENCHMARK(frameCost)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hh
