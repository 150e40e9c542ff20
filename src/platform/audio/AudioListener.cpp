#include "platform/audio/AudioListener.h"

#include <atomic>

namespace hh {
namespace {
// Read by the mixer on the audio thread: plain atomics, no locks.
std::atomic<float> g_volume{1.0f};
std::atomic<bool> g_paused{false};
}  // namespace

void AudioListener::setVolume(float volume) {
    // Not a number counts as silence (it would spoil the whole mix).
    g_volume.store(!(volume > 0) ? 0 : (volume > 1 ? 1 : volume), std::memory_order_relaxed);
}
float AudioListener::volume() {
    return g_volume.load(std::memory_order_relaxed);
}
void AudioListener::setPaused(bool paused) {
    g_paused.store(paused, std::memory_order_relaxed);
}
bool AudioListener::paused() {
    return g_paused.load(std::memory_order_relaxed);
}

}  // namespace hh
