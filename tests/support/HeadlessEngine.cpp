#include "HeadlessEngine.h"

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
    engine_.reset();
    engine_ = std::make_unique<Engine>(config_);
    Time::setTimeScale(1);
}

void HeadlessEngine::restart(uint64_t seed) {
    engine_.reset();
    Random::seed(seed);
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
