/*
 * Answers time queries from the clock of the current engine. While a physics step runs, time and
 * deltaTime switch to the step's values, so the same component code works in both places.
 */
#include "platform/Time.h"

#include "platform/Engine.h"

namespace hh {

double Time::time() {
    const Clock& c = Engine::current().clock;
    return c.inFixedStep ? c.fixedTime : c.gameTime;
}

float Time::deltaTime() {
    const Clock& c = Engine::current().clock;
    return c.inFixedStep ? static_cast<float>(Clock::kFixedStep) : static_cast<float>(c.frameDelta);
}

double Time::unscaledTime() {
    return Engine::current().clock.unscaledTime;
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Engine::current().clock.unscaledDelta);
}
uint64_t Time::frameCount() {
    return Engine::current().clock.frameCount;
}
float Time::timeScale() {
    return Engine::current().clock.timeScale;
}
// A negative scale is stored as 0, so game time can't be asked to run backwards.
void Time::setTimeScale(float scale) {
    Engine::current().clock.timeScale = scale < 0 ? 0 : scale;
}

}  // namespace hh
