// The mixer on a real SDL audio device (the dummy driver, which runs in real time), and the silent
// fallback when no device can be opened.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/Log.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/Mixer.h"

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
