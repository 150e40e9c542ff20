/*
 * Builds sounds in mono float buffers. The adders mix decaying sines, filtered noise and
 * oscillator notes into a buffer the caller has already sized, and drop whatever would run past
 * its end; the shaping functions then rework that buffer in place. For engines, renderEngine and
 * engineLoop each turn speed and load into a time-ordered list of firings plus a noise buffer, and
 * engineCore turns both into sound. Filters, delay lines and random generators are local to each
 * call, so nothing carries over from one sound to the next.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace hh::synth {

void Biquad::set(Type type, double freq, double q, double gainDb) {
    // Keeps w0 strictly between 0 and pi, so sw and alpha stay positive and the divisions by na0
    // below are sound.
    freq = std::clamp(freq, 10.0, kRate * 0.45);
    q = std::max(q, 0.05);
    double w0 = 2 * kPi * freq / kRate;
    double cw = std::cos(w0), sw = std::sin(w0);
    double alpha = sw / (2 * q);
    double nb0, nb1, nb2, na0, na1, na2;
    switch (type) {
        case Type::LowPass:
            nb0 = (1 - cw) / 2, nb1 = 1 - cw, nb2 = (1 - cw) / 2;
            na0 = 1 + alpha, na1 = -2 * cw, na2 = 1 - alpha;
            break;
        case Type::HighPass:
            nb0 = (1 + cw) / 2, nb1 = -(1 + cw), nb2 = (1 + cw) / 2;
            na0 = 1 + alpha, na1 = -2 * cw, na2 = 1 - alpha;
            break;
        case Type::BandPass:  // peak gain 1
            nb0 = alpha, nb1 = 0, nb2 = -alpha;
            na0 = 1 + alpha, na1 = -2 * cw, na2 = 1 - alpha;
            break;
        case Type::Peak:
        default: {
            // The square root of the linear gain, since it is applied once above and once below: 6
            // dB gives a = 1.41, and the gain at freq is a * a, about 2.
            double a = std::pow(10.0, gainDb / 40);
            nb0 = 1 + alpha * a, nb1 = -2 * cw, nb2 = 1 - alpha * a;
            na0 = 1 + alpha / a, na1 = -2 * cw, na2 = 1 - alpha / a;
            break;
        }
    }
    // Dividing by na0 lets process() do without a sixth coefficient. z1 and z2 are left alone, so
    // a filter can be retuned in mid-sound without a restart.
    b0 = static_cast<float>(nb0 / na0);
    b1 = static_cast<float>(nb1 / na0);
    b2 = static_cast<float>(nb2 / na0);
    a1 = static_cast<float>(na1 / na0);
    a2 = static_cast<float>(na2 / na0);
}

void OnePoleLowPass::set(double cutoff) {
    // The share of the remaining distance covered per sample: a 900 Hz cutoff gives about 0.11.
    a = static_cast<float>(1.0 - std::exp(-2 * kPi * std::clamp(cutoff, 1.0, kRate * 0.45) / kRate));
}

double adsr(double t, double dur, double attack, double decay, double sustain, double release) {
    if (t < 0) return 0;
    double v;
    if (t < attack)
        v = t / attack;
    else if (t < attack + decay)
        v = 1 - (1 - sustain) * (t - attack) / decay;
    else
        v = sustain;
    // Release scales whatever level the note has reached, so a note shorter than its attack and
    // decay still ends at zero. The max holds it there after dur.
    if (t > dur - release) v *= std::max(0.0, (dur - t) / release);
    return v;
}

double expDecay(double t, double decay60) {
    // 6.907755 is ln(1000), so at t = decay60 the result is 0.001, which is -60 dB.
    return t < 0 ? 0 : std::exp(-6.907755 * t / decay60);
}

void addModes(Buffer& out, double at, const std::vector<Mode>& modes, float amp) {
    size_t start = frames(at);
    for (const Mode& m : modes) {
        // The inner min makes the room left zero when start lies beyond the end; a plain
        // subtraction would wrap round to a huge size_t. Each partial stops a little after 1.2
        // decays, at about -72 dB.
        size_t len = std::min(out.size() - std::min(out.size(), start), frames(m.decay * 1.2 + 0.005));
        double w = 2 * kPi * m.freq / kRate;
        // The same decay as expDecay, as a factor per sample: multiplying env by k spares one exp
        // per sample.
        double k = std::exp(-6.907755 / (m.decay * kRate));
        double env = 1;
        for (size_t i = 0; i < len; ++i) {
            double t = static_cast<double>(i) / kRate;
            double attack = 1 - std::exp(-t / 0.0004);
            out[start + i] +=
                static_cast<float>(amp * m.amp * std::sin(w * static_cast<double>(i)) * env * attack);
            env *= k;
        }
    }
}

void addNoiseHit(Buffer& out, double at, double attack, double decay, double centre, double q, float amp,
                 uint32_t seed) {
    Rng rng(seed);
    Biquad bp(Biquad::Type::BandPass, centre, q);
    size_t start = frames(at);
    // Running to 1.1 decays cuts the burst off at about -66 dB.
    size_t len = frames(attack + decay * 1.1);
    for (size_t i = 0; i < len && start + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = t < attack ? t / attack : expDecay(t - attack, decay);
        out[start + i] += static_cast<float>(amp * env) * bp.process(rng.bipolar());
    }
}

namespace {
// Band-limited step correction for saw and square waves (removes most of the aliasing fizz).
double polyBlep(double t, double dt) {
    // t is the phase in 0..1 and dt the phase step per sample. Only the samples within one step of
    // the wrap are changed: for a saw at phase 0, -1 becomes 0, the middle of its jump. With dt =
    // 0 neither branch is taken, so nothing divides by it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}
}  // namespace

void addTone(Buffer& out, double at, double dur, const std::function<double(double)>& freq,
             const std::function<double(double)>& env, Wave wave, float amp) {
    size_t start = frames(at);
    size_t len = frames(dur);
    double phase = 0;
    for (size_t i = 0; i < len && start + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A negative frequency holds the phase still. The upper bound keeps the two correction
        // zones of polyBlep apart and makes one subtraction enough to bring the phase back below
        // 1.
        double dt = std::clamp(freq(t) / kRate, 0.0, 0.45);
        double v;
        switch (wave) {
            case Wave::Sine:
                v = std::sin(2 * kPi * phase);
                break;
            case Wave::Triangle:
                v = 1 - 4 * std::fabs(phase - 0.5);
                break;
            case Wave::Saw:
                v = 2 * phase - 1 - polyBlep(phase, dt);
                break;
            case Wave::Square:
            default: {
                v = phase < 0.5 ? 1 : -1;
                v += polyBlep(phase, dt);
                // The square also falls at phase 0.5; shifting by half a turn puts that edge at
                // the wrap polyBlep expects, with the opposite sign.
                v -= polyBlep(std::fmod(phase + 0.5, 1.0), dt);
                break;
            }
        }
        out[start + i] += static_cast<float>(amp * env(t) * v);
        // Summing the steps, rather than computing freq * t, keeps the wave continuous while the
        // pitch glides.
        phase += dt;
        if (phase >= 1) phase -= 1;
    }
}

void lowPass(Buffer& b, double cutoff, double q) {
    Biquad f(Biquad::Type::LowPass, cutoff, q);
    for (float& x : b)
        x = f.process(x);
}

void saturate(Buffer& b, float drive) {
    // Dividing by this keeps an input of 1 at 1 whatever the drive, which must not be zero.
    float norm = std::tanh(drive);
    for (float& x : b)
        x = std::tanh(drive * x) / norm;
}

void reverb(Buffer& b, float wet, float size, float damping) {
    // Freeverb's tunings (at 44.1 kHz), scaled to our rate and the room size.
    static const int combTune[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static const int allTune[] = {556, 441, 341};
    double scale = kRate / 44100.0 * (0.6 + 0.8 * size);
    // The default size 0.5 gives 0.825. This must stay below 1, or the combs would grow instead of
    // dying away.
    float feedback = 0.7f + 0.25f * size;
    struct Comb {
        std::vector<float> line;
        size_t i = 0;
        float store = 0;
    };
    std::vector<Comb> combs;
    for (int t : combTune)
        combs.push_back({std::vector<float>(static_cast<size_t>(t * scale), 0.0f)});
    std::vector<Comb> alls;
    for (int t : allTune)
        alls.push_back({std::vector<float>(static_cast<size_t>(t * scale), 0.0f)});
    for (float& x : b) {
        float in = x * 0.15f;
        float acc = 0;
        for (Comb& c : combs) {
            float y = c.line[c.i];
            // A low-pass inside the feedback path: high frequencies lose more on each trip round
            // the comb, as they do in a room.
            c.store = y * (1 - damping) + c.store * damping;
            c.line[c.i] = in + c.store * feedback;
            c.i = (c.i + 1) % c.line.size();
            acc += y;
        }
        for (Comb& a : alls) {
            float y = a.line[a.i];
            // The line must take acc before acc is replaced below, because the next stage is fed
            // from the new value.
            a.line[a.i] = acc + y * 0.5f;
            a.i = (a.i + 1) % a.line.size();
            acc = y - acc;
        }
        // The dry sound gives up half of what wet adds: wet 0.4 leaves it at 0.8. The buffer does
        // not grow, so the tail needs silence already at its end.
        x = x * (1 - wet * 0.5f) + acc * wet;
    }
}

void normalize(Buffer& b, float peak) {
    float m = 0;
    for (float x : b)
        m = std::max(m, std::fabs(x));
    // Silence, or an empty buffer, has no peak to divide by and stays as it is.
    if (m <= 0) return;
    float k = peak / m;
    for (float& x : b)
        x *= k;
}

void fadeOut(Buffer& b, double seconds) {
    size_t n = std::min(b.size(), frames(seconds));
    // Counts back from the end, so the last sample is multiplied by exactly zero.
    for (size_t i = 0; i < n; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void mixInto(Buffer& out, const Buffer& in, double at, float gain) {
    size_t start = frames(at);
    for (size_t i = 0; i < in.size() && start + i < out.size(); ++i)
        out[start + i] += gain * in[i];
}

// ---- The engine ----

double firingRate(const EngineVoice& v, double rpm) {
    // Four cylinders at 3000 rpm: 50 turns a second, times 4, over 2, makes 100 firings a second.
    return rpm / 60.0 * v.cylinders / 2.0;
}

namespace {

// One ignition: the sample it falls on and its strength. Lists of these must be in ascending order
// of at, because engineCore walks them with a single cursor and would never get past an entry it
// had missed.
struct Firing {
    size_t at;
    float strength;
};

// Turns firings into sound: pulse, exhaust resonances, exhaust noise and knock, then saturation and
// a muffler whose cut-off opens with the load.
Buffer engineCore(const EngineVoice& v, size_t n, const std::vector<Firing>& firings, const Buffer& noise,
                  const std::function<double(size_t)>& loadAt) {
    Buffer pre(n, 0.0f);
    OnePoleLowPass shaper(900);
    OnePoleLowPass body(140);
    std::vector<Biquad> res;
    // Here a mode's decay is passed as the filter's q, not as a time.
    for (const Mode& m : v.exhaust)
        res.emplace_back(Biquad::Type::BandPass, m.freq, m.decay);
    Biquad noiseBand(Biquad::Type::BandPass, 1400, 0.7);
    Biquad knockBand(Biquad::Type::HighPass, 2800, 0.8);
    float noiseEnv = 0, knockEnv = 0;
    const float noiseFall = std::exp(-1.0f / (0.005f * kRate));
    const float knockFall = std::exp(-1.0f / (0.0012f * kRate));
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        float excite = 0;
        while (next < firings.size() && firings[next].at == i) {
            float s = firings[next].strength;
            excite += s;
            // Taking the larger value, not the sum, keeps closely spaced firings from piling up
            // noise.
            noiseEnv = std::max(noiseEnv, s);
            knockEnv = std::max(knockEnv, s);
            ++next;
        }
        float p = shaper.process(excite * 8.0f);
        float y = body.process(p) * 3.0f;
        for (size_t k = 0; k < res.size(); ++k)
            y += res[k].process(p) * v.exhaust[k].amp;
        float w = noise[i % noise.size()];
        // Reading half a buffer away gives the knock different noise from the hiss. Both indexes
        // wrap, so the noise repeats every noise.size() samples.
        float w2 = noise[(i + noise.size() / 2) % noise.size()];
        y += noiseBand.process(w) * noiseEnv * v.noise;
        y += knockBand.process(w2) * knockEnv * v.clatter;
        noiseEnv *= noiseFall;
        knockEnv *= knockFall;
        pre[i] = y;
    }
    // Brings every engine to the same peak before saturation, so drive bites equally at any
    // strength. Only the differences between firings survive this; a steady load is then heard
    // through the muffler's cut-off.
    normalize(pre, 1.0f);
    saturate(pre, v.drive);
    Biquad muffler;
    for (size_t i = 0; i < n; ++i) {
        // Retuning every 64 samples, about 1.3 ms, follows the load without the trigonometry on
        // each sample. Half load with a brightness of 2500 gives 1425 Hz.
        if (i % 64 == 0) muffler.set(Biquad::Type::LowPass, 350 + loadAt(i) * (v.brightness - 350), 0.8);
        pre[i] = muffler.process(pre[i]);
    }
    // Take away any DC the uneven pulses leave.
    Biquad dc(Biquad::Type::HighPass, 25, 0.7);
    for (float& x : pre)
        x = dc.process(x);
    return pre;
}

Buffer whiteNoise(size_t n, uint32_t seed) {
    Rng rng(seed);
    Buffer b(n);
    for (float& x : b)
        x = rng.bipolar();
    return b;
}

}  // namespace

Buffer renderEngine(const EngineVoice& v, double seconds, const std::function<double(double)>& rpm,
                    const std::function<double(double)>& load, uint32_t seed, float misfire) {
    size_t n = frames(seconds);
    Rng rng(seed);
    std::vector<Firing> firings;
    double phase = 0.999;  // the first firing comes at once
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double r = rpm(t);
        // A stopped engine keeps its phase and resumes from there.
        if (r <= 0) continue;
        phase += firingRate(v, r) / kRate;
        if (phase >= 1) {
            phase -= 1;
            float lvl = v.cylinderLevels.empty() ? 1.0f : v.cylinderLevels[count % v.cylinderLevels.size()];
            // Counted before the misfire test, so a skipped firing still uses up its cylinder's
            // turn and the uneven pattern stays in step.
            ++count;
            if (misfire > 0 && rng.uniform() < misfire) continue;
            float s = static_cast<float>(0.25 + 0.75 * load(t)) * lvl * (1 + v.jitter * rng.bipolar());
            firings.push_back({i, s});
        }
    }
    Buffer noise = whiteNoise(n, seed * 7 + 1);
    return engineCore(v, n, firings, noise, [&](size_t i) { return load(static_cast<double>(i) / kRate); });
}

Buffer engineLoop(const EngineVoice& v, double rpm, double load, double seconds, uint32_t seed) {
    // A whole number of samples per firing and a whole number of engine cycles per loop: then the
    // firings, their pattern, their variation and the noise all repeat exactly once per loop.
    size_t period = static_cast<size_t>(std::lround(kRate / firingRate(v, rpm)));
    size_t cycle = std::max<size_t>(1, v.cylinderLevels.size());
    size_t count = static_cast<size_t>(std::lround(seconds * kRate / period));
    // Rounds up to whole cycles: 220 firings with 8 levels become 224. A very short loop still
    // gets one full cycle.
    count = std::max(cycle, (count + cycle - 1) / cycle * cycle);
    size_t loopLen = count * period;
    Rng rng(seed);
    // Drawn once and reused by all three passes, so that each pass is the same.
    std::vector<float> strength(count);
    for (size_t k = 0; k < count; ++k) {
        float lvl = v.cylinderLevels.empty() ? 1.0f : v.cylinderLevels[k % cycle];
        strength[k] = static_cast<float>(0.25 + 0.75 * load) * lvl * (1 + v.jitter * rng.bipolar());
    }
    // No engine fires like a metronome: each firing lands a little early or late (repeating per loop).
    std::vector<long> offset(count);
    // One fortieth of a period either way: a period of 436 samples allows -10 to 10. That is far
    // less than half a period, so firings cannot change order.
    long spread = static_cast<long>(period / 40);
    for (size_t k = 0; k < count; ++k)
        offset[k] = static_cast<long>(rng.next() % static_cast<uint32_t>(2 * spread + 1)) - spread;
    // Three passes; the last one, with every filter settled, is the loop. It is cut half-way between
    // two firings, where the sound is quietest.
    std::vector<Firing> firings;
    // Starting one period in leaves room for an early first firing. The extra one at the end may
    // land early enough to fall inside the rendered stretch.
    for (size_t k = 0; k < 3 * count + 1; ++k)
        firings.push_back({static_cast<size_t>(static_cast<long>((k + 1) * period) + offset[k % count]),
                           strength[k % count]});
    // Exactly one loop long, so engineCore's wrapping index gives each pass the same noise.
    Buffer noise = whiteNoise(loopLen, seed * 7 + 1);
    Buffer all = engineCore(v, 3 * loopLen + period, firings, noise, [&](size_t) { return load; });
    auto from = all.begin() + static_cast<long>(2 * loopLen + period / 2);
    return Buffer(from, from + static_cast<long>(loopLen));
}

Buffer joinLoop(Buffer b, double crossfade) {
    // At most half the clip, so the head and tail never overlap. The result is shorter by the
    // crossfade: 3 s with 0.5 s leaves 2.5 s.
    size_t n = std::min(frames(crossfade), b.size() / 2);
    if (n == 0) return b;
    size_t keep = b.size() - n;
    // The tail fades out over the head as the head fades in (equal power).
    for (size_t i = 0; i < n; ++i) {
        // At i = 0 the output is purely b[keep], the sample that originally followed the last one
        // kept, so the jump back to the start continues the sound.
        double x = static_cast<double>(i) / static_cast<double>(n);
        float in = static_cast<float>(std::sin(0.5 * kPi * x));
        float out = static_cast<float>(std::cos(0.5 * kPi * x));
        b[i] = b[i] * in + b[keep + i] * out;
    }
    b.resize(keep);
    return b;
}

}  // namespace hh::synth
