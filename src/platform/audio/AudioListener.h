// The one listener: a master volume (0 to 1) that multiplies every sound, and a pause for them all.
#pragma once

namespace hh {

class AudioListener {
public:
    static void setVolume(float volume);  // clamped to 0..1
    static float volume();
    static void setPaused(bool paused);
    static bool paused();
};

}  // namespace hh
