// `hillhaul sound ...`: lists the game's synthesized sounds and renders any of them to a WAV file
// through the game's own mixer (pitch included), to listen to or measure.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/WavFile.h"

namespace hh {
namespace {

// Plays the clip once on a voice of the (deviceless) mixer and keeps the left channel.
std::vector<float> renderClip(const std::shared_ptr<const AudioClip>& clip, float pitch) {
    std::vector<float> mono;
    VoiceId v = Mixer::acquire();
    if (v < 0) return mono;
    Mixer::setClip(v, clip);
    Mixer::setPitch(v, pitch);
    Mixer::play(v);
    constexpr int kBlock = 512;
    std::vector<float> block(kBlock * Mixer::kChannels);
    while (Mixer::isPlaying(v)) {
        Mixer::mix(block.data(), kBlock);
        for (int i = 0; i < kBlock; ++i)
            mono.push_back(block[i * Mixer::kChannels]);
    }
    Mixer::release(v);
    // The last block runs past the clip's end: keep just the frames the clip lasted at this pitch.
    double step = static_cast<double>(std::clamp(pitch, Mixer::kMinPitch, Mixer::kMaxPitch)) *
                  clip->sampleRate() / Mixer::outputRate();
    mono.resize(std::min(mono.size(), static_cast<size_t>(std::ceil(clip->frameCount() / step))));
    return mono;
}

int renderOne(const std::string& name, const std::string& out, float pitch) {
    auto clip = SoundBank::get(name);
    if (!clip) {
        std::fprintf(stderr, "hillhaul: no sound called \"%s\" (see `hillhaul sound list`)\n", name.c_str());
        return 1;
    }
    std::string error;
    if (!WavFile::write(out, renderClip(clip, pitch), 1, Mixer::outputRate(), error)) {
        std::fprintf(stderr, "hillhaul: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int run(const Options&, const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "list") {
        for (const std::string& name : SoundBank::names()) {
            auto clip = SoundBank::get(name);
            std::printf("%-16s %5.2f s%s  %s\n", name.c_str(), clip->length(),
                        SoundBank::loops(name) ? " loop" : "     ", SoundBank::use(name).c_str());
        }
        return 0;
    }
    if ((args.size() == 3 || args.size() == 4) && args[0] == "render") {
        float pitch = 1.0f;
        if (args.size() == 4) {
            std::string error;
            auto p = parseDecimal("PITCH", args[3], Mixer::kMinPitch, Mixer::kMaxPitch, error);
            if (!p) {
                std::fprintf(stderr, "hillhaul sound: %s\n", error.c_str());
                return 2;
            }
            pitch = static_cast<float>(*p);
        }
        if (args[1] != "all") return renderOne(args[1], args[2], pitch);
        for (const std::string& name : SoundBank::names())
            if (int rc = renderOne(name, args[2] + "/" + name + ".wav", pitch)) return rc;
        return 0;
    }
    std::fprintf(stderr,
                 "usage: hillhaul sound list\n"
                 "       hillhaul sound render NAME OUT.wav [PITCH]\n"
                 "       hillhaul sound render all FOLDER [PITCH]\n");
    return 2;
}

CommandRegistration registration("sound",
                                 "sound list | sound render NAME|all OUT [PITCH]   the game's sounds as WAV",
                                 run);

}  // namespace
}  // namespace hh
