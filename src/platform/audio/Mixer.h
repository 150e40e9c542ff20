// The game's own mixer: a fixed pool of voices mixed onto the SDL audio device, each with a clip,
// volume, mute, loop and pitch by resampling. Without a device the voices still move on in time (the
// frame clock advances them), so game code sees the same playing and finished states, just silent.
//
// Threads: every function here except mix() and advance() is for the game thread. The device's thread
// runs mix(); it takes the mixer's lock twice per callback, only to copy the voices' settings in and
// their positions out, never while mixing, and it never allocates. A clip replaced or released while
// the device may still be reading it is kept alive until the device has moved past it.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"

namespace hh {

using VoiceId = int;  // an index into the pool; -1 is no voice

class Mixer {
public:
    static constexpr int kMaxVoices = 256;
    static constexpr int kChannels = 2;  // interleaved stereo output
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3.0f;

    // ---- The device (the frontend opens it) ----

    // Opens the default audio device and starts mixing onto it. Returns whether a device is open. When
    // none can be opened the game runs silent, and the log says so once.
    static bool open();
    // Stops mixing and closes the device; voices keep their state and go on silently.
    static void close();
    static bool isOpen();
    // Frames a second of the output: the device's rate, or 48000 with no device.
    static int outputRate();

    // ---- Voices (game thread) ----

    // A free voice, stopped, with no clip, volume 1, pitch 1. -1 when the pool is full (logged once).
    static VoiceId acquire();
    // Stops the voice and its one-shots and gives it back to the pool.
    static void release(VoiceId voice);
    // Giving a voice a different clip stops it; the same clip changes nothing.
    static void setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip);
    // Starts the clip from its beginning; a playing voice restarts.
    static void play(VoiceId voice);
    // Stops the voice and its one-shots; the next play starts from the beginning.
    static void stop(VoiceId voice);
    static void setVolume(VoiceId voice, float volume);  // clamped to 0..1
    // A muted voice is silent but its position keeps advancing.
    static void setMute(VoiceId voice, bool mute);
    // Resampling ratio, clamped to kMinPitch..kMaxPitch: at 2 the clip plays an octave up in half the time.
    static void setPitch(VoiceId voice, float pitch);
    static void setLoop(VoiceId voice, bool loop);
    // True from play() until a non-looping clip has run out, or until stop().
    static bool isPlaying(VoiceId voice);
    // Seconds into the clip (at the clip's own rate) as last mixed; 0 when stopped.
    static double position(VoiceId voice);
    // Plays `clip` once on a voice of its own that follows `owner`'s volume (times `volumeScale`), mute
    // and pitch, and stops with it. It cancels nothing. Returns false when the pool is full.
    static bool playOneShot(VoiceId owner, std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // One-shots of `owner` that are still playing.
    static int oneShotCount(VoiceId owner);

    // ---- Mixing ----

    // Mixes the next `frames` frames into `out` (interleaved stereo, overwritten). The device calls
    // this; call it directly only while no device is open (offline rendering, tests, benchmarks).
    static void mix(float* out, int frames);
    // Moves every playing voice on by `seconds` without producing sound: the silent mixer's clock
    // while no device is open. Does nothing while the listener is paused.
    static void advance(double seconds);
};

}  // namespace hh
