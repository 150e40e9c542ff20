#include "HeadlessEngine.h"

#include "platform/EngineSettings.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Time.h"

namespace hh::test {

HeadlessState::HeadlessState(uint64_t seed, std::string_view folderName) : dir_(folderName) {
    DataFolder::set(dir_.str());
    Settings::reload();
    Log::setEcho(false);
    Log::clear();
    Input::reset();
    Random::seed(seed);
}

HeadlessState::~HeadlessState() {
    Input::reset();
}

HeadlessEngine::HeadlessEngine(uint64_t seed, EngineConfig config, std::string_view folderName)
    : state_(seed, folderName), config_(config) {
    restart();
}

HeadlessEngine::~HeadlessEngine() {
    engine_.reset();
}

void HeadlessEngine::restart() {
    // Each engine draws from its own generator, which a new engine takes from what was set while
    // no engine ran: hand the old engine's place in the sequence on, so the numbers go on.
    if (engine_) {
        const RandomState at = Random::state();
        engine_.reset();
        Random::restore(at);
    }
    // The settings a new engine starts from are those set while no engine ran (the seed above, a
    // test's remote settings address), not those current when the fixture was made.
    EngineConfig config = config_;
    config.settings = EngineSettings::launch();
    engine_ = std::make_unique<Engine>(config);
    Time::setTimeScale(1);
}

void HeadlessEngine::restart(uint64_t seed) {
    engine_.reset();
    Random::seed(seed);  // no engine runs: the next one starts from this seed
    restart();
}

void HeadlessEngine::frames(int n) {
    for (int i = 0; i < n; ++i)
        engine_->runHeadlessFrame();
}

void HeadlessEngine::run(double seconds) {
    const double end = engine_->clock.unscaledTime + seconds;
    while (engine_->clock.unscaledTime < end - 1e-9)
        engine_->runHeadlessFrame();
}

}  // namespace hh::test
