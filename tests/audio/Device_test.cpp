// The mixer on a real SDL audio device (the dummy driver, which runs in real time), and the silent
// fallback when no device can be opened.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Log.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/Mixer.h"
#include "support/TempDir.h"

namespace hh {
namespace {

std::shared_ptr<const AudioClip> constantClip(size_t frames) {
    return AudioClip::make("c", std::vector<float>(frames, 0.25f));
}

// Waits (with a generous guard against hanging, not a measurement) until `done` holds.
template <class F>
bool eventually(F done) {
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        SDL_Delay(10);
    }
    return done();
}

TEST(Device, NoDeviceMeansSilenceAndOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log::setEcho(false);
    EXPECT_FALSE(Mixer::open());
    EXPECT_FALSE(Mixer::open());
    EXPECT_FALSE(Mixer::isOpen());
    int lines = 0;
    for (const std::string& l : Log::lines())
        lines += l.find("No audio device") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // The game goes on: sounds still play and finish, in silence.
    VoiceId v = Mixer::acquire();
    Mixer::setClip(v, constantClip(4800));
    Mixer::play(v);
    EXPECT_TRUE(Mixer::isPlaying(v));
    Mixer::advance(0.1);
    EXPECT_FALSE(Mixer::isPlaying(v));
    Mixer::release(v);
}

TEST(Device, DummyDevicePlaysSoundsToTheirEnd) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioListener::setPaused(false);
    ASSERT_TRUE(Mixer::open());
    EXPECT_TRUE(Mixer::isOpen());
    EXPECT_GT(Mixer::outputRate(), 0);
    VoiceId v = Mixer::acquire();
    Mixer::setClip(v, constantClip(4800));  // 0.1 s
    Mixer::play(v);
    EXPECT_TRUE(Mixer::isPlaying(v));
    EXPECT_TRUE(eventually([&] { return !Mixer::isPlaying(v); }));

    // A loop keeps going on the device's clock; pausing the listener holds it.
    Mixer::setLoop(v, true);
    Mixer::play(v);
    EXPECT_TRUE(eventually([&] { return Mixer::position(v) > 0; }));
    AudioListener::setPaused(true);
    SDL_Delay(60);  // let a callback that was under way finish
    double held = Mixer::position(v);
    SDL_Delay(60);
    EXPECT_EQ(Mixer::position(v), held);
    AudioListener::setPaused(false);
    EXPECT_TRUE(Mixer::isPlaying(v));
    Mixer::release(v);
    Mixer::close();
    EXPECT_FALSE(Mixer::isOpen());
}

TEST(Device, WhatTheDeviceReceivesIsTheMix) {
    // SDL's disk driver writes what the callback hands it (float, stereo) to a file.
    const test::TempDir dir;
    const auto file = dir.file("disk_audio.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    AudioListener::setPaused(false);
    AudioListener::setVolume(0.5f);
    ASSERT_TRUE(Mixer::open());
    VoiceId v = Mixer::acquire();
    Mixer::setClip(v, AudioClip::make("half", std::vector<float>(9600, 0.5f)));  // 0.2 s at 0.5
    Mixer::setVolume(v, 0.5f);
    Mixer::play(v);
    EXPECT_TRUE(eventually([&] { return !Mixer::isPlaying(v); }));
    Mixer::release(v);
    Mixer::close();
    AudioListener::setVolume(1);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");

    std::ifstream in(file, std::ios::binary);
    std::vector<float> raw;
    for (float x; in.read(reinterpret_cast<char*>(&x), sizeof x);)
        raw.push_back(x);
    // 0.5 x volume 0.5 x listener 0.5, in both channels, for the clip's 9600 frames.
    size_t frames = 0;
    bool sameInBoth = true;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        if (std::fabs(raw[i] - 0.125f) < 1e-6f) ++frames;
        sameInBoth = sameInBoth && raw[i] == raw[i + 1];
    }
    EXPECT_TRUE(sameInBoth);
    EXPECT_EQ(frames, 9600u);
}

TEST(Device, ClipsSwappedWhileTheDeviceMixesStayValid) {
    // The device thread reads clips while the game replaces and drops them; under the address
    // sanitizer a clip freed too early is a use-after-free.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Mixer::open());
    // Keep the device busy mixing, so the swaps below land while it reads.
    auto busy = AudioClip::make("busy", std::vector<float>(4800, 0.001f));
    std::vector<VoiceId> load;
    for (int i = 0; i < 120; ++i) {
        VoiceId b = Mixer::acquire();
        Mixer::setClip(b, busy);
        Mixer::setLoop(b, true);
        Mixer::setPitch(b, 1.3f);
        Mixer::play(b);
        load.push_back(b);
    }
    VoiceId v = Mixer::acquire();
    Mixer::setLoop(v, true);
    double seen = 0;
    int swaps = 0;
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 200; ++i, ++swaps) {
            Mixer::setClip(v, constantClip(64 + static_cast<size_t>(i)));
            Mixer::play(v);
            Mixer::playOneShot(v, constantClip(32));
        }
        SDL_Delay(2);
        seen += Mixer::position(v);
    }
    Mixer::release(v);
    for (VoiceId b : load)
        Mixer::release(b);
    Mixer::close();
    EXPECT_EQ(swaps, 8000);
    EXPECT_GE(seen, 0.0);
}

}  // namespace
}  // namespace hh
