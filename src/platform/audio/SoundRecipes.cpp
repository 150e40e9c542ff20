/*
 * Computes the game's sounds as sample buffers from tones, ringing modes and filtered noise.
 * soundRecipes() at the end ties a name, a use and a loop flag to a builder without arguments,
 * which SoundBank runs when that name is first requested. A builder lays its parts into a buffer,
 * shapes the sum with filters, saturation, reverb or fades, and sets the level with normalize as
 * its last step, because the earlier steps change it. Random generators start from constant seeds,
 * so adding or reordering draws in a builder alters whatever it draws afterwards.
 */
#include "platform/audio/SoundRecipes.h"

#include <algorithm>
#include <cmath>

namespace hh {
namespace {

using namespace synth;
using Type = Biquad::Type;

// ---- Engines: three classes, light petrol four, medium six, heavy diesel V8 ----

struct EngineClass {
    // Goes to renderEngine and engineLoop as a whole; starter() also reads its cylinder count, and
    // engineRelease() tunes its pops from the first exhaust entry.
    EngineVoice voice;
    // Heavier classes turn more slowly, 850, 720 and 620 rpm at idle. engineRelease() glides from
    // moveRpm to idleRpm, so changing either also changes that transition.
    double idleRpm, moveRpm, reverseRpm;
    double crank;  // seconds of starter motor before it catches
    // The top of the starter's whine: starter() swings it between 0.8 and 1.0 of this value, so
    // 190 moves between 152 and 190 Hz.
    double starterHz;
};

// The index must be 0, 1 or 2, since it goes straight into the array. The table is built once and
// lives for the rest of the run, so builders can hold the returned reference and read it from
// their lambdas.
const EngineClass& engineClass(int c) {
    static const EngineClass classes[3] = {
        {{4,
          {1.0f, 0.9f, 1.05f, 0.95f},
          {{95, 3, 1.0f}, {310, 4, 0.5f}, {820, 5, 0.25f}, {1900, 6, 0.1f}},
          0.35f,
          0.0f,
          0.12f,
          1.8f,
          3000},
         850,
         2900,
         1900,
         0.42,
         190},
        {{6,
          {1.0f, 0.95f, 1.02f, 0.97f, 1.03f, 0.93f},
          {{75, 2.5, 1.0f}, {240, 3.5, 0.6f}, {640, 4, 0.3f}, {1500, 5, 0.12f}},
          0.3f,
          0.06f,
          0.1f,
          2.0f,
          2400},
         720,
         2400,
         1600,
         0.5,
         170},
        {{8,
          {1.25f, 0.8f, 1.1f, 0.7f, 1.2f, 0.85f, 1.0f, 0.75f},
          {{55, 2, 1.0f}, {170, 3, 0.7f}, {480, 4, 0.35f}, {1200, 5, 0.15f}},
          0.25f,
          0.35f,
          0.18f,
          2.4f,
          1800},
         620,
         1900,
         1350,
         0.6,
         150},
    };
    return classes[c];
}

// The starter motor: a whirring gear whose effort rises and falls with each cylinder's compression.
Buffer starter(const EngineClass& e, double seconds, uint32_t seed) {
    Buffer b = silence(seconds);
    double chug = e.voice.cylinders * 1.6;  // compressions a second while cranking
    addTone(
        b, 0, seconds, [&](double t) { return e.starterHz * (0.9 + 0.1 * std::sin(2 * kPi * chug * t)); },
        [&](double t) {
            // A squared sine peaks once per compression, where the plain sine would need two to
            // complete its cycle. Effort therefore swells between 0.45 and 1.0, and the factor t /
            // 0.03 raises it from zero over the first 30 ms so the motor doesn't begin with a
            // click.
            double c = std::sin(kPi * chug * t);
            return (0.45 + 0.55 * c * c) * std::min(1.0, t / 0.03);
        },
        Wave::Saw, 0.35f);
    // Filtering comes before the thumps are added: they lie at 60 to 130 Hz, and a band centred on
    // 700 Hz would remove most of them.
    Biquad bp(Type::BandPass, 700, 0.8);
    for (float& x : b)
        x = bp.process(x) * 2.0f;
    // One thump per compression. The light class has 4 cylinders, so chug is 6.4 a second; over
    // its 0.5 s of cranking k runs from 0 to 3. The callers' seeds 5, 6 and 7 give remainders 2, 0
    // and 1, and so low modes of 80, 60 and 70 Hz.
    for (int k = 0; k * (1.0 / chug) < seconds; ++k)
        addModes(b, k / chug, {{60.0 + 10.0 * (seed % 3), 0.12, 0.5f}, {130, 0.08, 0.25f}}, 1.0f);
    return b;
}

// Renders the engine and the starter separately, then overlaps them. The engine stands still until
// e.crank, flares to 1.9 times idle and settles, while its load falls from 0.9 towards 0.3. Total
// length grows with the class: 1.7, 1.85 and 2.0 s.
Buffer engineStart(int c) {
    const EngineClass& e = engineClass(c);
    double total = 1.7 + 0.15 * c;
    double idle = e.idleRpm, flare = e.idleRpm * 1.9;
    auto rpm = [=](double t) {
        // Time since the engine caught; negative while the starter is still turning it.
        double u = t - e.crank;
        if (u < 0) return 0.0;
        // Climbs from 300 rpm to the flare in 0.2 s, fastest at first. The light engine reaches
        // 850 * 1.9 = 1615 rpm. The next line starts from that same value at u = 0.2, so the speed
        // has no jump between the two phases.
        if (u < 0.2) return 300 + (flare - 300) * std::pow(u / 0.2, 0.7);
        return idle + (flare - idle) * std::exp(-(u - 0.2) / 0.28);
    };
    auto load = [=](double t) {
        double u = t - e.crank;
        return u < 0 ? 0.0 : 0.3 + 0.6 * std::exp(-u / 0.35);
    };
    Buffer b = renderEngine(e.voice, total, rpm, load, 11 + c);
    normalize(b, 0.8f);
    // The starter runs 0.08 s past the moment of catching and fades over that time, so the two
    // sounds cross instead of leaving a gap. The engine is normalized beforehand, which makes 0.55
    // a fixed balance between them for the three classes.
    Buffer s = starter(e, e.crank + 0.08, 5 + c);
    fadeOut(s, 0.08);
    mixInto(b, s, 0, 0.55f);
    fadeOut(b, 0.4);
    normalize(b, 0.85f);
    return b;
}

// Holds speed and load constant: 0.3 load here, against 0.95 in engineMove() and 0.7 in
// engineReverse(). None of the looping builders applies a fade, which would be heard as a dip at
// every repeat.
Buffer engineIdle(int c) {
    const EngineClass& e = engineClass(c);
    Buffer b = engineLoop(e.voice, e.idleRpm, 0.3, 1.6, 21 + c);
    normalize(b, 0.8f);
    return b;
}

Buffer engineMove(int c) {
    const EngineClass& e = engineClass(c);
    Buffer b = engineLoop(e.voice, e.moveRpm, 0.95, 1.2, 31 + c);
    normalize(b, 0.85f);
    return b;
}

Buffer engineReverse(int c) {
    const EngineClass& e = engineClass(c);
    Buffer b = engineLoop(e.voice, e.reverseRpm, 0.7, 1.2, 41 + c);
    normalize(b, 0.7f);
    // Reverse gear's straight-cut whine, in whole cycles over the loop so it joins cleanly.
    double len = static_cast<double>(b.size()) / kRate;
    // Measured from the finished buffer, so the rounding holds whatever length engineLoop
    // returned. With a length of 1.2 s, the wobble's 3 * 1.2 = 3.6 cycles become 4, giving 3.33
    // Hz, while class 0's 1100 Hz already fits 1320 cycles and stays put. The overtone at twice
    // the whine fits as well.
    double whine = std::round((1100 - 150 * c) * len) / len;
    double wobble = std::round(3 * len) / len;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Added after the first normalize, so the depth of 0.09 stands in the same relation to
        // each class's engine level.
        double a = 0.09 * (1 + 0.25 * std::sin(2 * kPi * wobble * t));
        b[i] += static_cast<float>(a * (std::sin(2 * kPi * whine * t) + 0.3 * std::sin(4 * kPi * whine * t)));
    }
    normalize(b, 0.8f);
    return b;
}

// Revs fall exponentially from moveRpm to idleRpm; the light engine starts at 2900 and is near 910
// after 1.6 s. Load drops much faster, from 0.62 towards 0.12, so the engine stops pulling well
// before it slows.
Buffer engineRelease(int c) {
    const EngineClass& e = engineClass(c);
    double idle = e.idleRpm, top = e.moveRpm;
    Buffer b = renderEngine(
        e.voice, 1.6, [=](double t) { return idle + (top - idle) * std::exp(-t / 0.45); },
        [](double t) { return 0.12 + 0.5 * std::exp(-t / 0.12); }, 51 + c);
    normalize(b, 0.75f);
    // Overrun pops in the exhaust as the revs fall.
    Rng rng(61 + c);
    for (int k = 0; k < 5; ++k) {
        // Pops land between 0.12 and 0.82 s, while the revs are still dropping and before the
        // closing 0.6 s fade begins.
        double at = 0.12 + 0.7 * rng.uniform();
        addNoiseHit(b, at, 0.001, 0.05, 700, 0.6, 0.5f, rng.next());
        // Rings at one and a half times the first exhaust resonance, so pops deepen with the
        // engine: 142.5 Hz for the light class, 82.5 Hz for the heavy one.
        addModes(b, at, {{e.voice.exhaust[0].freq * 1.5, 0.08, 0.35f}}, 1.0f);
    }
    fadeOut(b, 0.6);
    normalize(b, 0.8f);
    return b;
}

// ---- Truck sounds ----

Buffer engineHot() {
    // Steam hissing from an overheated engine, with coolant bubbling and a hot-metal tick.
    double len = 2.0, total = 2.3;
    Buffer b = silence(total);
    Rng rng(71);
    Biquad hp(Type::HighPass, 2500, 0.7), bp(Type::BandPass, 5500, 0.9);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Stays between 0.4 and 1.0. Both rates complete whole cycles in the 2 s loop, 3 and 8, so
        // the hiss has the same strength at either side of the join.
        double flutter = 0.7 + 0.2 * std::sin(2 * kPi * 1.5 * t) + 0.1 * std::sin(2 * kPi * 4 * t + 1);
        b[i] = static_cast<float>(flutter) * bp.process(hp.process(rng.bipolar())) * 0.9f;
    }
    for (int k = 0; k < 26; ++k) {
        // Starts no later than 0.05 s before the end, so a whole 0.04 s bubble fits. Its pitch
        // rises by 24 percent on the way, from 250 to 310 Hz for the lowest.
        double at = rng.range(0, static_cast<float>(total - 0.05));
        double f = rng.range(250, 800);
        addTone(
            b, at, 0.04, [=](double t) { return f * (1 + 6 * t); },
            [](double t) { return expDecay(t, 0.04); }, Wave::Sine, 0.25f);
    }
    addModes(b, 0.6, {{2600, 0.25, 0.2f}, {5300, 0.15, 0.1f}}, 1.0f);
    addModes(b, 1.45, {{2450, 0.25, 0.15f}, {5050, 0.15, 0.08f}}, 1.0f);
    // The surplus 0.3 s is the material joinLoop works with to hide the seam. Hiss, bubbles and
    // ticks must already be in the buffer by now, or they would miss the join.
    b = joinLoop(std::move(b), total - len);
    normalize(b, 0.6f);
    return b;
}

// Tyre squeal: a wavering, stuttering tone (rubber sticking and slipping) over rough rubber noise.
Buffer squeal(double seconds, double f0, double f1, double grit, uint32_t seed) {
    // Glides from f0 to f1 in a straight line over the whole length. The tone is three partials,
    // the noise two narrow bands tuned to f0 and its near-octave, and grit sets how much broad 900
    // Hz scrape is added.
    Buffer b = silence(seconds);
    Rng rng(seed);
    Wander pitch(seed + 1, 9), stutter(seed + 2, 28), partial(seed + 3, 5);
    double phase = 0, phase2 = 0, phase3 = 0;
    Biquad bandA(Type::BandPass, f0, 12), bandB(Type::BandPass, f0 * 2.02, 14);
    Biquad gritBand(Type::BandPass, 900, 0.6);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double u = t / seconds;
        double f = (f0 + (f1 - f0) * u) * (1 + 0.045 * pitch.next());
        // Phases are summed sample by sample, in cycles, because the pitch changes constantly;
        // multiplying the current pitch by t would make the phase lurch with each wobble. The
        // ratios 2.01 and 1.5 keep the upper partials tied to the same wavering pitch.
        phase += f / kRate;
        phase2 += 2.01 * f / kRate;
        phase3 += 1.5 * f / kRate;
        double mix3 = 0.5 + 0.5 * partial.next();  // a second mode comes and goes
        double tone = std::sin(2 * kPi * phase) + 0.35 * std::sin(2 * kPi * phase2) +
                      0.3 * mix3 * std::sin(2 * kPi * phase3);
        float n = rng.bipolar();
        double noisy = bandA.process(n) * 3 + bandB.process(n) * 2;
        // Rises in 40 ms, holds for 65 percent of the length, then falls in a line to zero. For
        // the 1.3 s brake skid the fall begins at 0.845 s. Since it ends at zero, the callers need
        // no fadeOut.
        double env = std::min(1.0, t / 0.04) * (u < 0.65 ? 1.0 : std::max(0.0, (1 - u) / 0.35));
        double rough = 0.6 + 0.4 * std::fabs(stutter.next());
        b[i] = static_cast<float>(env * (0.45 * tone * rough + 0.5 * noisy + grit * gritBand.process(n)));
    }
    return b;
}

Buffer skidSpin() {
    // Wheels spinning on take-off: a lower squeal, with dirt and gravel thrown about.
    Buffer b = squeal(1.4, 760, 840, 0.6, 81);
    Rng rng(82);
    // Forty short grains, all begun by 1.1 s and at most 0.03 s long, so the dirt stops flying
    // before the squeal has died away.
    for (int k = 0; k < 40; ++k)
        addNoiseHit(b, rng.range(0.02f, 1.1f), 0.0005, rng.range(0.01f, 0.03f), rng.range(2500, 6000), 1.5,
                    rng.range(0.2f, 0.5f), rng.next());
    saturate(b, 1.3f);
    normalize(b, 0.75f);
    return b;
}

Buffer skidBrake() {
    // Locked wheels sliding: a bright screech that falls as the truck slows.
    Buffer b = squeal(1.3, 1350, 980, 0.25, 91);
    saturate(b, 1.6f);
    normalize(b, 0.75f);
    return b;
}

Buffer horn() {
    // A truck's air horn: a reedy chord, pressure building at each blast; two blasts.
    Buffer b = silence(1.3);
    // Sounds three saws together. Each starts 5 percent flat and rises to pitch as the pressure
    // builds, so the 233.1 Hz note begins near 221 Hz. The inner lambdas copy f and dur because
    // both belong to this call.
    auto blast = [&](double at, double dur) {
        for (double f : {233.1, 293.7, 349.2}) {
            addTone(
                b, at, dur, [=](double t) { return f * (0.95 + 0.05 * (1 - std::exp(-t / 0.05))); },
                [=](double t) { return adsr(t, dur, 0.03, 0.05, 0.85, 0.06); }, Wave::Saw, 0.3f);
        }
    };
    blast(0.0, 0.26);
    blast(0.36, 0.7);
    // One filter chain runs over both blasts, so its state carries through the gap between them.
    // Saturating after it distorts the already shaped tone, and reverb follows so that its tail
    // isn't distorted.
    Biquad f1(Type::Peak, 750, 1.5, 9), f2(Type::Peak, 1700, 2, 5), lp(Type::LowPass, 3500, 0.7);
    for (float& x : b)
        x = lp.process(f2.process(f1.process(x)));
    saturate(b, 1.5f);
    reverb(b, 0.15f, 0.6f);
    fadeOut(b, 0.15);
    normalize(b, 0.85f);
    return b;
}

Buffer fireworks() {
    // Three rockets whistle up and burst with a boom and a long crackle.
    Buffer b = silence(3.6);
    Rng rng(101);
    for (int r = 0; r < 3; ++r) {
        // Rockets leave at 0.05, 0.45 and 0.85 s and burst 0.66 s later, at 0.71, 1.11 and 1.51 s,
        // so the whistles and bursts of different rockets overlap.
        double at = 0.05 + 0.4 * r;
        double f0 = rng.range(800, 1000);
        // Climbs 1440 Hz in its 0.6 s, so a rocket starting at 800 Hz ends at 2240 Hz, just as its
        // volume reaches zero and 0.06 s before the burst.
        addTone(
            b, at, 0.6, [=](double t) { return f0 + 2400 * t; },
            [](double t) { return std::min(1.0, t / 0.05) * (1 - t / 0.6); }, Wave::Sine, 0.12f);
        addNoiseHit(b, at, 0.02, 0.55, 3000, 0.7, 0.08f, rng.next());
        double boom = at + 0.66;
        addTone(
            b, boom, 0.7, [](double t) { return 45 + 55 * std::exp(-t / 0.08); },
            [](double t) { return expDecay(t, 0.6); }, Wave::Sine, 0.9f);
        addNoiseHit(b, boom, 0.002, 0.5, 500, 0.5, 0.9f, rng.next());
        addNoiseHit(b, boom, 0.001, 0.25, 2500, 0.6, 0.4f, rng.next());
        for (int k = 0; k < 70; ++k) {
            // The power of 1.6 crowds the crackle towards the burst: a draw of 0.5 gives 0.33, so
            // half the grains fall within the first 0.43 s of the 1.3 s spread. The latest comes
            // at 2.89 s, well inside the 3.6 s buffer.
            double t = boom + 0.08 + 1.3 * std::pow(rng.uniform(), 1.6);
            float a = rng.range(0.1f, 0.45f) * static_cast<float>(std::exp(-(t - boom) / 0.9));
            addNoiseHit(b, t, 0.0003, rng.range(0.006f, 0.02f), rng.range(3000, 7500), 1.2, a, rng.next());
        }
    }
    reverb(b, 0.35f, 0.9f, 0.3f);
    fadeOut(b, 0.3);
    normalize(b, 0.9f);
    return b;
}

// ---- Buttons ----

Buffer buttonClick() {
    Buffer b = silence(0.12);
    // Three high modes that die within hundredths of a second make the snap; the longer one at 190
    // Hz gives the button some body.
    addModes(b, 0, {{2400, 0.03, 0.6f}, {3700, 0.02, 0.4f}, {5600, 0.012, 0.25f}, {190, 0.05, 0.5f}}, 1.0f);
    addNoiseHit(b, 0, 0.0003, 0.006, 4000, 1.0, 0.5f, 111);
    normalize(b, 0.7f);
    return b;
}

Buffer buttonPage() {
    // A quick swish, as a card slides along.
    Buffer b = silence(0.26);
    Rng rng(121);
    Biquad bp;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Retunes every 32 frames, including frame 0, so the filter is set before it gets its
        // first sample. The centre climbs from 600 to 3000 Hz in 0.22 s and passes 1342 Hz at the
        // halfway point, where the envelope is loudest.
        if (i % 32 == 0) bp.set(Type::BandPass, 600 * std::pow(5.0, t / 0.22), 1.6);
        double env = std::sin(kPi * std::min(1.0, t / 0.22));
        b[i] = static_cast<float>(env * env) * bp.process(rng.bipolar());
    }
    addModes(b, 0.2, {{3200, 0.02, 0.2f}}, 1.0f);
    normalize(b, 0.6f);
    return b;
}

// A wooden mallet on a marimba bar.
void marimba(Buffer& b, double at, double f, float amp) {
    // The upper modes sit at stretched, non-harmonic ratios and fade sooner, which leaves a pure
    // note after the knock. For 784 Hz they lie near 3081 and 7213 Hz.
    addModes(b, at, {{f, 0.35, 1.0f}, {f * 3.93, 0.12, 0.35f}, {f * 9.2, 0.05, 0.12f}}, amp);
}

Buffer buttonGo() {
    Buffer b = silence(0.5);
    // Two notes about a fifth apart, rising; buttonBack() plays the same pair in the other order,
    // so change the pitches in both.
    marimba(b, 0, 784, 0.8f);
    marimba(b, 0.075, 1175, 1.0f);
    reverb(b, 0.15f, 0.4f);
    normalize(b, 0.7f);
    return b;
}

Buffer buttonBack() {
    Buffer b = silence(0.5);
    marimba(b, 0, 1175, 0.9f);
    marimba(b, 0.075, 784, 0.9f);
    reverb(b, 0.15f, 0.4f);
    normalize(b, 0.7f);
    return b;
}

Buffer checkMark() {
    // A tick and a small bright chime.
    Buffer b = silence(0.7);
    addModes(b, 0, {{3000, 0.015, 0.5f}}, 1.0f);
    // Starts 20 ms after the tick, so the two are heard as a knock followed by a ring.
    addModes(b, 0.02, {{1760, 0.55, 0.8f}, {1760 * 2.76, 0.3, 0.3f}, {1760 * 5.4, 0.12, 0.12f}}, 1.0f);
    reverb(b, 0.2f, 0.5f);
    normalize(b, 0.65f);
    return b;
}

Buffer paintChange() {
    // A short burst from a spray can.
    Buffer b = silence(0.45);
    Rng rng(131);
    Biquad hp(Type::HighPass, 3000, 0.7), pk(Type::Peak, 7000, 1.2, 6);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        b[i] =
            static_cast<float>(adsr(t, 0.42, 0.02, 0.05, 0.8, 0.12)) * pk.process(hp.process(rng.bipolar()));
    }
    addModes(b, 0, {{2200, 0.02, 0.3f}}, 1.0f);  // the nozzle's click
    normalize(b, 0.55f);
    return b;
}

Buffer tyreChange() {
    // An impact wrench's rattle on a wheel nut.
    Buffer b = silence(0.5);
    Rng rng(141);
    for (int k = 0; k < 14; ++k) {
        // Fourteen blows at 32 a second, the last at 0.406 s. The motor noise below runs on to
        // 0.44 s, which must stay within the 0.5 s buffer because the loop writes by index.
        double at = k / 32.0;
        addModes(b, at, {{1300 + rng.range(-40, 40), 0.02, 0.6f}, {2900, 0.015, 0.3f}, {420, 0.03, 0.3f}},
                 1.0f);
    }
    Biquad bp(Type::BandPass, 260, 3);
    for (size_t i = 0; i < frames(0.44); ++i)
        b[i] += 0.3f * bp.process(rng.bipolar());
    fadeOut(b, 0.08);
    normalize(b, 0.65f);
    return b;
}

// ---- Fuel ----

Buffer fuelOut() {
    // The engine coughs on an empty tank, dies, and the truck shudders to silence.
    const EngineClass& e = engineClass(1);
    double idle = e.idleRpm * 1.2;
    // The square root makes the revs sag slowly and then collapse: about 954 rpm at the start, 701
    // halfway and 90 just before 1.35 s. The test on t also keeps the base of pow from going
    // negative, where a fractional power has no real value.
    Buffer b = renderEngine(
        e.voice, 1.9, [=](double t) { return t < 1.35 ? idle * std::pow(1 - t / 1.35, 0.5) + 90 : 0.0; },
        [](double) { return 0.6; }, 151, 0.4f);
    normalize(b, 0.7f);
    // The shudder's modes start at the same 1.35 s at which the revs drop to zero; move both
    // together.
    addModes(b, 1.35, {{42, 0.4, 0.7f}, {88, 0.25, 0.4f}, {260, 0.1, 0.15f}}, 1.0f);
    fadeOut(b, 0.3);
    normalize(b, 0.8f);
    return b;
}

Buffer fuelPump() {
    // A fuel pump: motor hum, the pump's beat, and fuel gushing and bubbling into the tank.
    double len = 2.0, total = 2.25;
    Buffer b = silence(total);
    Rng rng(161);
    Biquad flow(Type::LowPass, 900, 0.7), hum(Type::LowPass, 600, 0.9);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Counts cycles of a 100 Hz saw; subtracting the floor leaves the fraction that forms the
        // ramp.
        phase += 100.0 / kRate;
        double saw = 2 * (phase - std::floor(phase)) - 1;
        // Five beats a second between 0.6 and 1.0. The motor takes the full swing, while the flow
        // moves only between 0.92 and 1.0. Ten beats and 200 hum cycles fit the 2 s loop exactly.
        double beat = 0.6 + 0.4 * std::pow(std::sin(kPi * 5 * t), 2);
        b[i] = static_cast<float>(0.25 * hum.process(static_cast<float>(saw)) * beat +
                                  0.5 * flow.process(rng.bipolar()) * (0.8 + 0.2 * beat));
    }
    for (int k = 0; k < 45; ++k) {
        double at = rng.range(0, static_cast<float>(total - 0.04));
        double f = rng.range(300, 900);
        addTone(
            b, at, 0.035, [=](double t) { return f * (1 + 10 * t); },
            [](double t) { return expDecay(t, 0.035); }, Wave::Sine, rng.range(0.05f, 0.15f));
    }
    // Hands over the extra 0.25 s to blend the seam, after the bubbles are in, so that one near
    // the end carries across it.
    b = joinLoop(std::move(b), total - len);
    normalize(b, 0.6f);
    return b;
}

Buffer counter() {
    // A mechanical counter rolling: twenty quick ticks a second (loops every half second).
    Buffer b = silence(0.5);
    for (int k = 0; k < 10; ++k) {
        // Every other tick is 8 percent lower. Ten ticks is an even number, so the alternation
        // continues unbroken when the clip repeats, and the last tick at 0.45 s leaves the usual
        // 0.05 s before the next.
        double p = (k % 2) ? 0.92 : 1.0;
        addModes(b, k * 0.05, {{3200 * p, 0.012, 0.6f}, {5100 * p, 0.008, 0.3f}, {900 * p, 0.015, 0.2f}},
                 1.0f);
        addNoiseHit(b, k * 0.05, 0.0002, 0.004, 6000, 1.0, 0.3f, 171 + k);
    }
    normalize(b, 0.55f);
    return b;
}

// ---- Crashes ----

void rattle(Buffer& b, Rng& rng, int count, double from, double span, float amp) {
    // Scatters count small clanks from `from` over `span` seconds, denser near the start. Loudness
    // falls with time to a sixth at the far end, since 1 - 1 / 1.2 is 0.17, and so never turns
    // negative. `span` must be above zero because it is a divisor.
    for (int k = 0; k < count; ++k) {
        double at = from + span * std::pow(rng.uniform(), 1.5);
        float a = amp * rng.range(0.3f, 1.0f) * static_cast<float>(1 - (at - from) / (span * 1.2));
        addModes(b, at,
                 {{rng.range(1500, 5000), rng.range(0.02f, 0.07f), 1.0f}, {rng.range(600, 1400), 0.04, 0.5f}},
                 a);
    }
}

Buffer crashBig() {
    // The truck body slamming into the ground: a deep thump, torn metal ringing, debris rattling.
    Buffer b = silence(1.8);
    Rng rng(181);
    // One impact of the given strength: a sine dropping from 92 towards 32 Hz, two noise bursts
    // and a set of metal modes. It draws from the shared generator, so the second hit gets
    // different partials from the first and sounds like another part landing.
    auto hit = [&](double at, float amp) {
        addTone(
            b, at, 0.8, [](double t) { return 32 + 60 * std::exp(-t / 0.06); },
            [](double t) { return expDecay(t, 0.6); }, Wave::Sine, 1.0f * amp);
        addNoiseHit(b, at, 0.001, 0.35, 700, 0.5, 1.2f * amp, rng.next());
        addNoiseHit(b, at, 0.0005, 0.18, 3200, 0.7, 0.6f * amp, rng.next());
        // Crumpling sheet metal: many inharmonic partials that die quickly.
        std::vector<Mode> metal;
        for (int k = 0; k < 18; ++k) {
            // Each partial is 23 percent above the last, from 180 Hz to roughly 6080 Hz at k = 17,
            // then shifted by up to 8 percent so that no regular pattern is heard. The lowest four
            // ring half as long again.
            double f = 180 * std::pow(1.23, k) * rng.range(0.92f, 1.08f);
            metal.push_back({f, rng.range(0.12f, 0.45f) * (k < 4 ? 1.5 : 1.0), rng.range(0.08f, 0.25f)});
        }
        addModes(b, at, metal, amp);
    };
    hit(0, 1.0f);
    hit(0.085, 0.55f);
    rattle(b, rng, 28, 0.05, 0.9, 0.25f);
    // Saturating the finished sum makes thump, metal and debris distort together; the reverb that
    // follows adds a tail that is not distorted.
    saturate(b, 1.8f);
    reverb(b, 0.25f, 0.6f);
    fadeOut(b, 0.3);
    normalize(b, 0.95f);
    return b;
}

Buffer crashSmall() {
    // A wheel landing hard: a thud with the rim's clank and a little rattle.
    Buffer b = silence(0.7);
    Rng rng(191);
    // Falls from 125 towards 55 Hz, higher and shorter than the body's thump in crashBig(), which
    // makes the wheel sound lighter.
    addTone(
        b, 0, 0.4, [](double t) { return 55 + 70 * std::exp(-t / 0.04); },
        [](double t) { return expDecay(t, 0.3); }, Wave::Sine, 0.9f);
    addNoiseHit(b, 0, 0.001, 0.15, 600, 0.7, 0.8f, rng.next());
    addModes(b, 0.004, {{910, 0.3, 0.25f}, {1460, 0.25, 0.18f}, {2630, 0.15, 0.1f}}, 1.0f);
    rattle(b, rng, 5, 0.03, 0.3, 0.15f);
    saturate(b, 1.4f);
    reverb(b, 0.15f, 0.4f);
    normalize(b, 0.85f);
    return b;
}

// A short vocal sound: a glottal buzz through the formants of a vowel.
void voice(Buffer& b, double at, double dur, double f0, double f1, std::initializer_list<Mode> formants,
           float amp) {
    // Renders the dry buzz once, gliding from f0 to f1, and passes it through the formant filters
    // side by side. The sum goes into its own buffer because each filter needs the unfiltered
    // buzz.
    Buffer v = silence(dur);
    addTone(
        v, 0, dur, [=](double t) { return f0 + (f1 - f0) * t / dur; },
        [=](double t) { return adsr(t, dur, 0.03, 0.1, 0.7, 0.12); }, Wave::Saw, 1.0f);
    Buffer out(v.size(), 0.0f);
    for (const Mode& m : formants) {
        // The Mode's decay field serves here as the filter's sharpness, not as a time: {650, 5,
        // 1.0f} is a band at 650 Hz with a Q of 5, about 130 Hz wide.
        Biquad bp(Type::BandPass, m.freq, m.decay);
        for (size_t i = 0; i < v.size(); ++i)
            out[i] += m.amp * bp.process(v[i]);
    }
    mixInto(b, out, at, amp);
}

Buffer neckBreak() {
    // A sharp crack and crunch, and the driver's pained grunt.
    Buffer b = silence(0.75);
    // Three cracks at 0, 0.03 and 0.058 s, each weaker than the one before, are over before the
    // grunt starts at 0.14 s.
    addNoiseHit(b, 0, 0.0002, 0.015, 2500, 0.6, 1.0f, 201);
    addModes(b, 0, {{1900, 0.03, 0.5f}, {3100, 0.02, 0.35f}}, 1.0f);
    addNoiseHit(b, 0.03, 0.0002, 0.012, 1800, 0.8, 0.6f, 202);
    addNoiseHit(b, 0.058, 0.0002, 0.01, 2200, 0.8, 0.45f, 203);
    voice(b, 0.14, 0.42, 135, 92, {{650, 5, 1.0f}, {1080, 8, 0.6f}, {2500, 10, 0.2f}}, 1.4f);
    normalize(b, 0.85f);
    return b;
}

// ---- Results ----

// A muted trombone note: a brassy saw whose filter opens as the note speaks ("wah").
void trombone(Buffer& b, double at, double dur, double f, double vibrato, float amp) {
    // The extra 0.05 s gives the filter room to ring out after the note ends.
    Buffer n = silence(dur + 0.05);
    // Two saws 0.4 percent apart drift slowly against each other, about 0.8 times a second at 196
    // Hz, which thickens the note.
    for (double detune : {1.0, 1.004})
        addTone(
            n, 0, dur,
            [=](double t) {
                // Vibrato is a fraction of the pitch and grows over the first 0.4 s. At 0.012 the
                // last note of gameOver() sways by about 2 Hz around 164.8; at 0 the pitch stays
                // fixed.
                return f * detune * (1 + vibrato * std::min(1.0, t / 0.4) * std::sin(2 * kPi * 5.5 * t));
            },
            [=](double t) { return adsr(t, dur, 0.04, 0.1, 0.85, 0.08); }, Wave::Saw, 0.5f);
    Biquad lp;
    for (size_t i = 0; i < n.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The cutoff starts at 350 Hz, opens quickly and then closes slowly in proportion to the
        // note's length. A 0.36 s note has reached about 1160 Hz after 0.12 s.
        if (i % 32 == 0)
            lp.set(Type::LowPass, 350 + 1600 * (1 - std::exp(-t / 0.12)) * std::exp(-t / (dur * 1.5)), 2.5);
        n[i] = lp.process(n[i]);
    }
    mixInto(b, n, at, amp);
}

Buffer gameOver() {
    // The sad trombone: three falling steps and a long, wavering last note.
    Buffer b = silence(2.9);
    // Short notes start 0.4 s apart and last 0.36 s, leaving a small gap between them. The long
    // one, with its filter tail, ends at 2.7 s of the 2.9.
    trombone(b, 0.0, 0.36, 196.0, 0.0, 1.0f);
    trombone(b, 0.4, 0.36, 185.0, 0.0, 1.0f);
    trombone(b, 0.8, 0.36, 174.6, 0.0, 1.0f);
    trombone(b, 1.2, 1.45, 164.8, 0.012, 1.1f);
    saturate(b, 1.2f);
    reverb(b, 0.2f, 0.6f);
    fadeOut(b, 0.2);
    normalize(b, 0.85f);
    return b;
}

Buffer missionFailed() {
    // A dark brass chord that sags in pitch.
    Buffer b = silence(1.8);
    for (double f : {110.0, 130.8, 155.6, 220.0}) {
        // The max holds the pitch for half a second before the sag begins. By 1.6 s it has lost
        // 6.6 percent, taking the top note from 220 to about 205 Hz.
        addTone(
            b, 0, 1.6, [=](double t) { return f * (1 - 0.06 * std::max(0.0, t - 0.5)); },
            [](double t) { return adsr(t, 1.6, 0.05, 0.3, 0.6, 0.5); }, Wave::Saw, 0.3f);
    }
    lowPass(b, 1400, 1.2);
    saturate(b, 1.3f);
    reverb(b, 0.25f, 0.7f);
    normalize(b, 0.8f);
    return b;
}

Buffer starMissed() {
    // A soft falling "bwomp".
    Buffer b = silence(0.5);
    // Drops from 420 Hz to 176 Hz at 0.35 s and goes on to about 148 Hz by the end. The low-pass
    // then dulls the square wave's edges.
    addTone(
        b, 0, 0.42, [](double t) { return 420 * std::pow(0.42, t / 0.35); },
        [](double t) { return adsr(t, 0.42, 0.01, 0.1, 0.7, 0.15); }, Wave::Square, 0.5f);
    lowPass(b, 1200, 1.0);
    normalize(b, 0.6f);
    return b;
}

// ---- Cargo ----

Buffer cargoSquash() {
    // Vegetables crushed under a tyre: a crunch, then a wet squelch.
    Buffer b = silence(0.45);
    Rng rng(211);
    // The crunch is packed into the first 0.07 s, so it leads the squelch, which starts at 0.02 s
    // and lasts much longer.
    for (int k = 0; k < 12; ++k)
        addNoiseHit(b, 0.07 * rng.uniform(), 0.0003, rng.range(0.004f, 0.012f), rng.range(1200, 3500), 1.5,
                    rng.range(0.3f, 0.7f), rng.next());
    Biquad bp;
    for (size_t i = 0; i < frames(0.32); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Sweeps the band from 1550 Hz down towards 250; after 0.1 s it is near 728 Hz.
        if (i % 32 == 0) bp.set(Type::BandPass, 1300 * std::exp(-t / 0.1) + 250, 6);
        // The offset plus the loop's length is 0.34 s and must stay below the buffer's 0.45 s, as
        // the index isn't clamped.
        b[i + frames(0.02)] +=
            static_cast<float>(adsr(t, 0.32, 0.01, 0.1, 0.5, 0.15)) * bp.process(rng.bipolar()) * 1.6f;
    }
    addTone(
        b, 0, 0.15, [](double t) { return 90 + 60 * std::exp(-t / 0.03); },
        [](double t) { return expDecay(t, 0.12); }, Wave::Sine, 0.5f);
    normalize(b, 0.7f);
    return b;
}

Buffer cargoFall() {
    // A crate of produce landing: a hollow wooden thud.
    Buffer b = silence(0.4);
    addTone(
        b, 0, 0.3, [](double t) { return 70 + 70 * std::exp(-t / 0.03); },
        [](double t) { return expDecay(t, 0.2); }, Wave::Sine, 0.8f);
    // Uneven spacing of the modes gives the hollow, wooden colour, and the higher ones die first.
    addModes(b, 0, {{232, 0.12, 0.5f}, {415, 0.09, 0.35f}, {780, 0.06, 0.25f}, {1350, 0.04, 0.12f}}, 1.0f);
    addNoiseHit(b, 0, 0.0005, 0.07, 450, 0.8, 0.6f, 221);
    normalize(b, 0.75f);
    return b;
}

// ---- The clock ----

void tick(Buffer& b, double at, double pitch, float amp) {
    // Pitch scales the modes but not the noise, which also keeps one seed, so tick and tock share
    // the same strike and differ in the ring that follows.
    addModes(b, at, {{2900 * pitch, 0.03, 0.6f}, {4700 * pitch, 0.02, 0.35f}, {1200 * pitch, 0.05, 0.3f}},
             amp);
    addNoiseHit(b, at, 0.0002, 0.003, 5000, 1.0, 0.4f * amp, 231);
}

Buffer clockTick() {
    // A wall clock's tick and tock, one a second (loops every two seconds).
    Buffer b = silence(2.0);
    tick(b, 0, 1.0, 1.0f);
    tick(b, 1.0, 0.82, 0.85f);
    normalize(b, 0.6f);
    return b;
}

Buffer clockHurry() {
    // The last seconds: a tick every half second and a warning pip on each second.
    Buffer b = silence(1.0);
    tick(b, 0, 1.1, 1.0f);
    tick(b, 0.5, 0.9, 0.8f);
    // Only the first tick has a pip, and the loop is one second long, which gives one pip a
    // second.
    addTone(
        b, 0.0, 0.09, [](double) { return 1850.0; },
        [](double t) { return adsr(t, 0.09, 0.003, 0.02, 0.6, 0.03); }, Wave::Triangle, 0.4f);
    normalize(b, 0.65f);
    return b;
}

Buffer clockAlarm() {
    // An old alarm clock: a hammer beating fast between two bells.
    Buffer b = silence(2.1);
    Rng rng(241);
    // Strikes 18 times a second for 29 blows, the last at 1.56 s, alternating between 1318 and
    // 1397 Hz. The remaining half second lets the bells ring on into the fade.
    for (int k = 0; k * (1 / 18.0) < 1.6; ++k) {
        double f = (k % 2) ? 1397 : 1318;
        addModes(b, k / 18.0, {{f, 0.5, 0.6f}, {f * 2.5, 0.3, 0.3f}, {f * 3.8, 0.15, 0.15f}},
                 rng.range(0.6f, 1.0f));
        addNoiseHit(b, k / 18.0, 0.0002, 0.004, 4000, 1.0, 0.15f, rng.next());
    }
    saturate(b, 1.3f);
    reverb(b, 0.15f, 0.4f);
    fadeOut(b, 0.3);
    normalize(b, 0.75f);
    return b;
}

// ---- Money ----

void coin(Buffer& b, double at, double base, float amp) {
    // Non-harmonic ratios make it sound like struck metal, with the higher modes fading sooner.
    // The base pitch decides how small the coin seems.
    addModes(
        b, at,
        {{base, 0.3, 1.0f}, {base * 2.32, 0.2, 0.5f}, {base * 4.25, 0.12, 0.3f}, {base * 6.63, 0.08, 0.15f}},
        amp);
}

Buffer money() {
    // A shower of coins.
    Buffer b = silence(1.4);
    Rng rng(251);
    for (int k = 0; k < 16; ++k)
        coin(b, 0.9 * std::pow(rng.uniform(), 1.3), rng.range(2100, 3400), rng.range(0.4f, 1.0f));
    reverb(b, 0.15f, 0.4f);
    normalize(b, 0.65f);
    return b;
}

Buffer moneyOut() {
    // Coins counted out, falling in pitch.
    Buffer b = silence(0.9);
    Rng rng(261);
    // Each coin is 7 percent below the last, from about 3300 Hz to 1986 at k = 7. The random 2
    // percent either way is too small to reverse a step, so the line falls throughout.
    for (int k = 0; k < 8; ++k)
        coin(b, k * 0.075, 3300 * std::pow(0.93, k) * rng.range(0.98f, 1.02f), 0.8f);
    reverb(b, 0.12f, 0.4f);
    normalize(b, 0.6f);
    return b;
}

Buffer purchase() {
    // Ka-ching: the till's drawer clunks, its bell rings twice, a few coins drop.
    Buffer b = silence(1.5);
    Rng rng(271);
    addModes(b, 0, {{150, 0.12, 0.7f}, {420, 0.08, 0.3f}}, 1.0f);
    addNoiseHit(b, 0, 0.0005, 0.05, 500, 0.7, 0.5f, rng.next());
    // The bell's first mode rings for a decay of 1.0 s, so both strokes, 0.08 s apart, sound
    // together and the second seems to lift the first.
    auto bell = [&](double at, double f) {
        addModes(b, at,
                 {{f, 1.0, 0.8f}, {f * 2.76, 0.5, 0.35f}, {f * 5.4, 0.25, 0.15f}, {f * 8.93, 0.12, 0.08f}},
                 1.0f);
    };
    bell(0.12, 2637);
    bell(0.2, 3136);
    for (int k = 0; k < 5; ++k)
        coin(b, 0.3 + 0.4 * rng.uniform(), rng.range(2400, 3200), 0.35f);
    reverb(b, 0.2f, 0.5f);
    normalize(b, 0.75f);
    return b;
}

Buffer refusal() {
    // Two low buzzes: not enough money.
    Buffer b = silence(0.45);
    for (double at : {0.0, 0.2}) {
        // The square and the saw lie 2.4 Hz apart, so they rub against each other as a harsh buzz
        // instead of a clear note.
        for (const auto& tone : {std::pair{155.6, Wave::Square}, std::pair{158.0, Wave::Saw}}) {
            double f = tone.first;
            addTone(
                b, at, 0.15, [=](double) { return f; },
                [](double t) { return adsr(t, 0.15, 0.005, 0.03, 0.8, 0.03); }, tone.second, 0.35f);
        }
    }
    lowPass(b, 1500, 0.9);
    normalize(b, 0.65f);
    return b;
}

// A recipe's builder takes no arguments, so each class has its own wrapper here and below. The
// number in the name is one above the class index: engineStart1 builds class 0.
Buffer engineStart1() {
    return engineStart(0);
}
Buffer engineStart2() {
    return engineStart(1);
}
Buffer engineStart3() {
    return engineStart(2);
}
Buffer engineIdle1() {
    return engineIdle(0);
}
Buffer engineIdle2() {
    return engineIdle(1);
}
Buffer engineIdle3() {
    return engineIdle(2);
}
Buffer engineMove1() {
    return engineMove(0);
}
Buffer engineMove2() {
    return engineMove(1);
}
Buffer engineMove3() {
    return engineMove(2);
}
Buffer engineReverse1() {
    return engineReverse(0);
}
Buffer engineReverse2() {
    return engineReverse(1);
}
Buffer engineReverse3() {
    return engineReverse(2);
}
Buffer engineRelease1() {
    return engineRelease(0);
}
Buffer engineRelease2() {
    return engineRelease(1);
}
Buffer engineRelease3() {
    return engineRelease(2);
}

}  // namespace

// The order here is the order SoundBank::names() returns. Names must be unique, because the lookup
// stops at the first match. The flag must agree with how the builder ends its sound: those marked
// true are shaped to repeat, without a closing fade or reverb tail.
const std::vector<SoundRecipe>& soundRecipes() {
    static const std::vector<SoundRecipe> recipes = {
        {"engineStart1", "starting a light truck's engine (start clip 0)", false, engineStart1},
        {"engineStart2", "starting a medium truck's engine (start clip 1)", false, engineStart2},
        {"engineStart3", "starting a heavy truck's diesel (start clip 2)", false, engineStart3},
        {"engineIdle1", "light engine idling (idle clip 0)", true, engineIdle1},
        {"engineIdle2", "medium engine idling (idle clip 1)", true, engineIdle2},
        {"engineIdle3", "heavy diesel idling (idle clip 2)", true, engineIdle3},
        {"engineMove1", "light engine pulling forward (move clip 0)", true, engineMove1},
        {"engineMove2", "medium engine pulling forward (move clip 1)", true, engineMove2},
        {"engineMove3", "heavy diesel pulling forward (move clip 2)", true, engineMove3},
        {"engineReverse1", "light truck reversing, with gear whine", true, engineReverse1},
        {"engineReverse2", "medium truck reversing, with gear whine", true, engineReverse2},
        {"engineReverse3", "heavy truck reversing, with gear whine", true, engineReverse3},
        {"engineRelease1", "light engine revving down as the accelerator is released (end-move clip 0)",
         false, engineRelease1},
        {"engineRelease2", "medium engine revving down (end-move clip 1)", false, engineRelease2},
        {"engineRelease3", "heavy diesel revving down (end-move clip 2)", false, engineRelease3},
        {"engineHot", "overheating engine: steam and bubbling coolant", true, engineHot},
        {"skidSpin", "wheel-spin at take-off (skid clip 0)", false, skidSpin},
        {"skidBrake", "braking skid (skid clip 1)", false, skidBrake},
        {"horn", "the truck's air horn", false, horn},
        {"fireworks", "fireworks at the end of a mission", false, fireworks},
        {"buttonClick", "a button pressed", false, buttonClick},
        {"buttonPage", "paging through the trucks", false, buttonPage},
        {"buttonGo", "going on to the next screen (levels, garage)", false, buttonGo},
        {"buttonBack", "going back a screen", false, buttonBack},
        {"checkMark", "a check mark switched (truck selected)", false, checkMark},
        {"paintChange", "trying a paint colour", false, paintChange},
        {"tyreChange", "trying a tyre", false, tyreChange},
        {"fuelOut", "the engine dying on an empty tank", false, fuelOut},
        {"fuelPump", "refuelling", true, fuelPump},
        {"counter", "a count running up or down (balance, litres)", true, counter},
        {"crashBig", "the truck's body hitting hard", false, crashBig},
        {"crashSmall", "a wheel landing hard", false, crashSmall},
        {"neckBreak", "the driver's neck", false, neckBreak},
        {"gameOver", "game over", false, gameOver},
        {"missionFailed", "the mission failed", false, missionFailed},
        {"starMissed", "a result star missed", false, starMissed},
        {"cargoSquash", "cargo squashed under a wheel", false, cargoSquash},
        {"cargoFall", "cargo landing on the truck or the ground", false, cargoFall},
        {"clockTick", "the mission clock ticking", true, clockTick},
        {"clockHurry", "the mission clock's last ten seconds", true, clockHurry},
        {"clockAlarm", "the mission clock's alarm at time-out", false, clockAlarm},
        {"money", "coins paid", false, money},
        {"moneyOut", "coins spent", false, moneyOut},
        {"purchase", "something bought", false, purchase},
        {"refusal", "a purchase refused: not enough coins or stars", false, refusal},
    };
    return recipes;
}

}  // namespace hh
