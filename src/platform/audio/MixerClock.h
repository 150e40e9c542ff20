// Keeps the silent mixer in time: while no audio device is open (headless runs, no sound card), it
// advances every playing voice by each frame's unscaled time, so a sound still "plays" for as long as
// it would be heard and then finishes. With a device open the device's own clock does this instead.
#pragma once

#include "platform/EngineSystem.h"

namespace hh {

class Engine;

class MixerClock : public EngineSystem {
public:
    explicit MixerClock(Engine& engine) : engine_(engine) {}
    // After the frame's hooks and routines: the time the frame took passes for the voices too.
    void frameEnd() override;

private:
    Engine& engine_;
};

}  // namespace hh
