// What mixing costs the audio thread: one 512-frame callback (10.7 ms of sound) with N sources playing
// (looped, at the pitches the trucks use), and what synthesizing the sound bank costs at start-up.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundRecipes.h"

namespace {

using namespace hh;

void mixCallback(benchmark::State& state, bool muted) {
    const int sources = static_cast<int>(state.range(0));
    std::vector<float> samples(AudioClip::kDefaultRate, 0.0f);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>((i * 7919) % 2001) / 2000.0f - 0.5f;
    auto clip = AudioClip::make("bench", std::move(samples));
    std::vector<VoiceId> voices;
    for (int i = 0; i < sources; ++i) {
        VoiceId v = Mixer::acquire();
        Mixer::setClip(v, clip);
        Mixer::setLoop(v, true);
        Mixer::setPitch(v, 0.7f + 0.01f * static_cast<float>(i % 30));
        Mixer::setVolume(v, 0.5f);
        Mixer::setMute(v, muted);
        Mixer::play(v);
        voices.push_back(v);
    }
    constexpr int kFrames = 512;
    std::vector<float> out(kFrames * Mixer::kChannels);
    for (auto _ : state) {
        Mixer::mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of sound mixed per second of work: how many times faster than the device needs it.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrames / AudioClip::kDefaultRate,
                           benchmark::Counter::kIsRate);
    for (VoiceId v : voices)
        Mixer::release(v);
}

void BM_MixCallback(benchmark::State& state) {
    mixCallback(state, false);
}
void BM_MixCallbackMuted(benchmark::State& state) {
    mixCallback(state, true);
}
BENCHMARK(BM_MixCallback)->Arg(1)->Arg(8)->Arg(32)->Arg(128);
BENCHMARK(BM_MixCallbackMuted)->Arg(32);

void BM_SynthesizeBank(benchmark::State& state) {
    for (auto _ : state) {
        size_t total = 0;
        for (const SoundRecipe& r : soundRecipes())
            total += r.make().size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_SynthesizeBank)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
