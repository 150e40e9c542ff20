// The sound synthesizer's building blocks: noise, oscillators, filters, struck resonances, an engine
// model, reverb and loop joining. The game's clips are short recipes written with these (SoundRecipes).
// Everything here runs once at start-up, on the game thread, at 48 kHz mono.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace hh::synth {

using Buffer = std::vector<float>;
constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;

inline size_t frames(double seconds) {
    return static_cast<size_t>(seconds * kRate + 0.5);
}
inline Buffer silence(double seconds) {
    return Buffer(frames(seconds), 0.0f);
}

// A small deterministic random source, so every run makes the same sounds.
struct Rng {
    uint32_t state;
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float uniform() { return static_cast<float>(next() >> 8) / 16777216.0f; }  // 0..1
    float bipolar() { return uniform() * 2.0f - 1.0f; }                        // -1..1
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
};

// A slowly wandering random value in -1..1: new targets `rate` times a second, joined smoothly. For
// the wobble of a squeal, the flutter of steam, an engine's unsteadiness.
struct Wander {
    Rng rng;
    double rate;
    double phase = 0;
    float from = 0, to = 0;
    Wander(uint32_t seed, double perSecond) : rng(seed), rate(perSecond) { to = rng.bipolar(); }
    float next() {
        phase += rate / kRate;
        if (phase >= 1) {
            phase -= 1;
            from = to;
            to = rng.bipolar();
        }
        float k = static_cast<float>(0.5 - 0.5 * std::cos(kPi * phase));
        return from + (to - from) * k;
    }
};

// Second-order filter (the usual audio-cookbook shapes). Settings may change every sample.
struct Biquad {
    enum class Type { LowPass, HighPass, BandPass, Peak };
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
    Biquad() = default;
    Biquad(Type type, double freq, double q, double gainDb = 0) { set(type, freq, q, gainDb); }
    void set(Type type, double freq, double q, double gainDb = 0);
    float process(float x) {
        float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

struct OnePoleLowPass {
    float a = 0, y = 0;
    explicit OnePoleLowPass(double cutoff = 1000) { set(cutoff); }
    void set(double cutoff);
    float process(float x) { return y += a * (x - y); }
};

// One ringing partial of a struck object: frequency, time to fall by 60 dB, and level.
struct Mode {
    double freq;
    double decay;
    float amp;
};

// Adds struck partials at `at` seconds (a damped sine each, with a tiny soft attack so nothing clicks).
void addModes(Buffer& out, double at, const std::vector<Mode>& modes, float amp);
// Adds a noise burst through a band-pass at `at`, shaped by attack and exponential decay (to -60 dB).
void addNoiseHit(Buffer& out, double at, double attack, double decay, double centre, double q, float amp,
                 uint32_t seed);
// Adds an oscillator note. `freq(t)` in Hz and `env(t)` in 0..1, t in seconds from the note's start.
enum class Wave { Sine, Triangle, Saw, Square };
void addTone(Buffer& out, double at, double dur, const std::function<double(double)>& freq,
             const std::function<double(double)>& env, Wave wave, float amp);

// Envelope helpers (t in seconds from the start of the note).
double adsr(double t, double dur, double attack, double decay, double sustain, double release);
double expDecay(double t, double decay60);  // falls by 60 dB over decay60

void lowPass(Buffer& b, double cutoff, double q = 0.707);
// Smooth overdrive: tanh(drive x) / tanh(drive).
void saturate(Buffer& b, float drive);
// A small room (parallel combs into series all-passes), mixed in at `wet`.
void reverb(Buffer& b, float wet, float size = 0.5f, float damping = 0.4f);
// Scales to `peak` absolute.
void normalize(Buffer& b, float peak);
void fadeOut(Buffer& b, double seconds);
void mixInto(Buffer& out, const Buffer& in, double at, float gain);

// ---- The engine ----

// A combustion engine: each firing sends a pulse through the exhaust's resonances, with a burst of
// exhaust noise; the cylinders' uneven strengths give it its lope, diesel knock adds clatter.
struct EngineVoice {
    int cylinders = 4;
    std::vector<float> cylinderLevels;  // per firing in the cycle (uneven for a burbling V8)
    std::vector<Mode> exhaust;          // resonances (freq, width as decay, level)
    float noise = 0.3f;                 // exhaust hiss per firing
    float clatter = 0.0f;               // diesel knock per firing
    float jitter = 0.15f;               // firing-to-firing variation in strength
    float drive = 1.5f;                 // saturation
    double brightness = 2500;           // muffler cut-off at full load
};

// Firings a second at `rpm` (a four-stroke fires every cylinder once per two turns).
double firingRate(const EngineVoice& v, double rpm);
// An engine whose speed and load change over time (start-up, revving down, stalling). `misfire` is
// the chance of a firing not happening.
Buffer renderEngine(const EngineVoice& v, double seconds, const std::function<double(double)>& rpm,
                    const std::function<double(double)>& load, uint32_t seed, float misfire = 0);
// A steady engine as a seamless loop of about `seconds` (a whole number of firings, periodic noise,
// filters settled), so a looping source never clicks at the join.
Buffer engineLoop(const EngineVoice& v, double rpm, double load, double seconds, uint32_t seed);

// Makes a clip loop without a seam: the last `crossfade` seconds are faded into the beginning.
Buffer joinLoop(Buffer b, double crossfade);

}  // namespace hh::synth
