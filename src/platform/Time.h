// Game time as the components read it. Clocks are double seconds; the physics step is fixed at
// 0.02 s of game time. The values come from the engine that is running the current frame.
#pragma once

#include <cstdint>

namespace hh {

// The engine's clocks, advanced by the frame loop.
struct Clock {
    static constexpr double kFixedStep = 0.02;
    static constexpr double kMaxFrameTime = 0.3333333;

    double gameTime = 0;      // scaled time of the current frame
    double fixedTime = 0;     // time of the last physics step
    double unscaledTime = 0;  // real (or headless) time, unaffected by the time scale
    double frameDelta = 0;    // scaled duration of the current frame
    double unscaledDelta = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    // Game time: during a physics step the time of that step, otherwise the frame's.
    static double time();
    // During a physics step 0.02, otherwise the scaled duration of this frame (0 when paused).
    static float deltaTime();
    static double unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return static_cast<float>(Clock::kFixedStep); }
    static uint64_t frameCount();
    // 1 is normal speed; 0 stops physics steps and game-time waits (unscaled time goes on).
    static float timeScale();
    static void setTimeScale(float scale);
};

}  // namespace hh
