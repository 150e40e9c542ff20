// How a run presents itself: a real window, an offscreen surface, or nothing at all.
#pragma once

#include <memory>

#include "platform/FramePacer.h"

namespace hh {

class Engine;

enum class Presentation { Headless, Offscreen, Windowed };

// Engine settings for the presentation (headless runs use the fixed frame step).
struct Frontend {
    virtual ~Frontend() = default;
    // Runs frames until the game quits (windowed: real time; otherwise as fast as possible, for at
    // most `maxFrames` frames when that is not zero). Returns the exit code.
    virtual int run(Engine& engine, unsigned long long maxFrames = 0) = 0;
};

// The offscreen surface's size in pixels (1280x720 unless the command line's --screen sets another).
void setOffscreenSize(int width, int height);

// Sets up rendering, audio and input for the presentation on `engine`. Returns nothing when it cannot
// (no asset folder, no display for a window), after printing one line saying why. A window paces its
// frames by `pacing`.
std::unique_ptr<Frontend> makeFrontend(Engine& engine, Presentation presentation, FramePacing pacing = {});

}  // namespace hh
