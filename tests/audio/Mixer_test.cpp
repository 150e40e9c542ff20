// The mixer without a device: what a voice plays, how long, how loud, and when it stops.
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/audio/AudioListener.h"

namespace hh {
namespace {

// With no device open the mixer's output runs at this rate too, so a clip made at kRate and played
// at pitch 1 gives one output frame per sample.
constexpr int kRate = AudioClip::kDefaultRate;

// A constant, non-zero signal: the output differs from zero for as long as the voice sounds, so
// counting non-zero frames measures duration, and a single sample shows the gain.
std::shared_ptr<const AudioClip> constantClip(size_t frames, float value = 0.5f, int rate = kRate) {
    return AudioClip::make("constant", std::vector<float>(frames, value), rate);
}

// The phase is worked out for kRate, so `hz` is the pitch heard at pitch 1. The clip loops
// smoothly only if it holds whole cycles: 4800 frames at 1000 Hz hold exactly 100.
std::shared_ptr<const AudioClip> sineClip(size_t frames, double hz, float amp = 0.5f) {
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i)
        s[i] = amp * static_cast<float>(std::sin(2 * M_PI * hz * i / kRate));
    return AudioClip::make("sine", std::move(s));
}

// Mixes `frames` frames and returns the left channel.
std::vector<float> render(int frames) {
    // Sized for the whole request, though each block is written at the front again; the left
    // channel is copied out before the next block overwrites it.
    std::vector<float> out(static_cast<size_t>(frames) * Mixer::kChannels);
    std::vector<float> left;
    for (int done = 0; done < frames;) {
        int n = std::min(333, frames - done);  // an odd block size, so nothing depends on block edges
        Mixer::mix(out.data(), n);
        // Samples are interleaved by channel, so the left one of frame i sits at i * kChannels.
        for (int i = 0; i < n; ++i)
            left.push_back(out[static_cast<size_t>(i) * Mixer::kChannels]);
        done += n;
    }
    return left;
}

// Compares with exactly zero, so it suits constant clips; a sine loses the few samples that land
// on zero. Callers allow a frame or so for the clip's last, partly covered frame.
size_t countNonZero(const std::vector<float>& s) {
    size_t n = 0;
    for (float x : s)
        n += x != 0.0f;
    return n;
}

// Largest absolute sample, 0 for an empty vector. A NaN sample would be passed over, because
// std::max keeps `m` when the comparison is false; a test about NaN has to use std::isfinite
// instead.
float peak(const std::vector<float>& s) {
    float m = 0;
    for (float x : s)
        m = std::max(m, std::fabs(x));
    return m;
}

// Holds one voice and plays the part of the device: sound moves on only when a test calls render()
// or Mixer::advance(). The voice pool and the listener's volume and pause are static, so both ends
// of a test put them back, whatever state the test left them in.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An open device would pull frames from the mixer on its own thread, and the frame counts
        // below would no longer be exact.
        ASSERT_FALSE(Mixer::isOpen());
        AudioListener::setVolume(1);
        AudioListener::setPaused(false);
        voice = Mixer::acquire();
        ASSERT_GE(voice, 0);
    }
    void TearDown() override {
        Mixer::release(voice);
        AudioListener::setVolume(1);
        AudioListener::setPaused(false);
    }
    // Negative means no voice, as in what acquire() returns when the pool is used up.
    VoiceId voice = -1;
};

// expectedFrames = clipFrames / pitch * kRate / clipRate, with the pitch first clamped to 0.1..3.
// For example 2400 frames at half the rate and pitch 2 give 2400 / 2 * 2 = 2400.
struct PitchCase {
    float pitch;
    size_t clipFrames;
    int clipRate;
    size_t expectedFrames;  // output frames at 48 kHz
};

class PitchedLength : public MixerTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchedLength, PlaysForTheClipLengthDividedByThePitch) {
    const PitchCase& c = GetParam();
    Mixer::setClip(voice, constantClip(c.clipFrames, 0.5f, c.clipRate));
    Mixer::setPitch(voice, c.pitch);
    Mixer::play(voice);
    // One frame short of the end the voice must still be playing. The second render goes well past
    // the end, so a sound that ran on too long would show up in the count, not just one that
    // stopped early.
    std::vector<float> out = render(static_cast<int>(c.expectedFrames) - 1);
    EXPECT_TRUE(Mixer::isPlaying(voice)) << "stopped early";
    std::vector<float> rest = render(static_cast<int>(c.expectedFrames));
    EXPECT_FALSE(Mixer::isPlaying(voice));
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_NEAR(static_cast<double>(countNonZero(out)), static_cast<double>(c.expectedFrames), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Pitches, PitchedLength,
    ::testing::Values(PitchCase{1.0f, 4800, kRate, 4800}, PitchCase{2.0f, 4800, kRate, 2400},
                      PitchCase{0.5f, 4800, kRate, 9600}, PitchCase{3.0f, 4800, kRate, 1600},
                      PitchCase{0.1f, 480, kRate, 4800}, PitchCase{0.75f, 4800, kRate, 6400},
                      // outside the range: clamped to 3 and to 0.1
                      PitchCase{8.0f, 4800, kRate, 1600}, PitchCase{0.0f, 480, kRate, 4800},
                      PitchCase{-1.0f, 480, kRate, 4800},
                      // a clip at half the output rate lasts as long in seconds
                      PitchCase{1.0f, 2400, kRate / 2, 4800}, PitchCase{2.0f, 2400, kRate / 2, 2400}));

TEST_F(MixerTest, PitchTwoPlaysAnOctaveUp) {
    Mixer::setClip(voice, sineClip(kRate, 500));
    Mixer::setPitch(voice, 2.0f);
    Mixer::play(voice);
    // A quarter second at pitch 2 uses up half of the one-second clip, so the clip cannot end
    // during the measurement.
    std::vector<float> out = render(kRate / 4);
    // Counts changes of sign between neighbours. Zero counts as positive, so a sample landing
    // exactly on zero is not counted twice.
    int crossings = 0;
    for (size_t i = 1; i < out.size(); ++i)
        crossings += (out[i - 1] < 0) != (out[i] < 0);
    EXPECT_NEAR(crossings, 2 * 1000 / 4, 3);  // 1000 Hz: two crossings a cycle for a quarter second
}

TEST_F(MixerTest, MuteSilencesButThePositionKeepsAdvancing) {
    Mixer::setClip(voice, constantClip(kRate / 2));  // half a second
    Mixer::setMute(voice, true);
    Mixer::play(voice);
    std::vector<float> muted = render(kRate / 4);
    // Exactly zero from the first frame: a mute set before play() has nothing to fade from.
    EXPECT_EQ(peak(muted), 0.0f);
    EXPECT_TRUE(Mixer::isPlaying(voice));
    EXPECT_NEAR(Mixer::position(voice), 0.25, 1e-3);
    Mixer::setMute(voice, false);
    std::vector<float> heard = render(kRate / 2);
    // Unmuted, it goes on from a quarter second in: a quarter second is left, not half.
    EXPECT_NEAR(static_cast<double>(countNonZero(heard)), kRate / 4.0, 2.0);
    EXPECT_FALSE(Mixer::isPlaying(voice));
}

TEST_F(MixerTest, MutedClipStillEndsOnTime) {
    Mixer::setClip(voice, constantClip(4800));
    Mixer::setMute(voice, true);
    Mixer::setPitch(voice, 2.0f);
    Mixer::play(voice);
    // 4800 samples at pitch 2 last 2400 frames: still playing after 2399, finished after 2401.
    render(2399);
    EXPECT_TRUE(Mixer::isPlaying(voice));
    render(2);
    EXPECT_FALSE(Mixer::isPlaying(voice));
}

TEST_F(MixerTest, PlayRestartsFromTheBeginning) {
    Mixer::setClip(voice, constantClip(kRate / 2));
    Mixer::play(voice);
    render(kRate / 5);
    EXPECT_NEAR(Mixer::position(voice), 0.2, 1e-3);
    Mixer::play(voice);
    EXPECT_TRUE(Mixer::isPlaying(voice));
    // Renders a full second, twice the clip's length, so the count is limited by the clip.
    // Carrying on from 0.2 s would give 14400 frames instead of 24000.
    std::vector<float> out = render(kRate);
    EXPECT_NEAR(static_cast<double>(countNonZero(out)), kRate / 2.0, 1.0);  // the whole clip again
}

TEST_F(MixerTest, StopThenPlayStartsFromTheBeginning) {
    Mixer::setClip(voice, constantClip(kRate / 2));
    Mixer::play(voice);
    render(kRate / 5);
    Mixer::stop(voice);
    EXPECT_FALSE(Mixer::isPlaying(voice));
    // A stop cuts the sound at once, with no fading tail, unlike a change of volume.
    EXPECT_EQ(peak(render(1000)), 0.0f);
    EXPECT_EQ(Mixer::position(voice), 0.0);
    Mixer::play(voice);
    std::vector<float> out = render(kRate);
    EXPECT_NEAR(static_cast<double>(countNonZero(out)), kRate / 2.0, 1.0);
}

TEST_F(MixerTest, LoopRepeatsWithoutASeamUntilStopped) {
    // 100 whole cycles of 1 kHz in 0.1 s: played looped (at a pitch that lands between samples at the
    // join), the join must be as smooth as the rest.
    Mixer::setClip(voice, sineClip(kRate / 10, 1000));
    Mixer::setLoop(voice, true);
    Mixer::setPitch(voice, 1.37f);
    Mixer::play(voice);
    std::vector<float> out = render(kRate);
    EXPECT_TRUE(Mixer::isPlaying(voice));
    // 48000 frames at 1.37 cover 65760 samples; less 13 whole passes of 4800 that leaves 3360, or
    // 0.07 s. The tolerance is under half a sample, so rounding the position at a wrap would add
    // up over the 13 joins and fail.
    EXPECT_NEAR(Mixer::position(voice), std::fmod(kRate * 1.37, 4800.0) / kRate, 1e-5);  // wrapped exactly
    float maxStep = 0;
    for (size_t i = 1; i < out.size(); ++i)
        maxStep = std::max(maxStep, std::fabs(out[i] - out[i - 1]));
    // A sine of amplitude 0.5 at 1370 Hz moves at most 0.5 * 2 * pi * 1370 / 48000, about 0.090,
    // per frame; with 5% to spare the limit is about 0.094. A click at a join would exceed it.
    EXPECT_LT(maxStep, 0.5f * 2 * M_PI * 1370 / kRate * 1.05f);  // the sine's own steepest step
    // The last tenth of a second is still sounding, which smoothness alone would not show: silence
    // has no steps either. The 100 frames of slack are for samples that fall on zero.
    EXPECT_GT(countNonZero(std::vector<float>(out.end() - 4800, out.end())), 4700u);
    Mixer::stop(voice);
    EXPECT_FALSE(Mixer::isPlaying(voice));
}

TEST_F(MixerTest, LoopSwitchedOffEndsAtTheClipsEnd) {
    Mixer::setClip(voice, constantClip(4800));
    Mixer::setLoop(voice, true);
    Mixer::play(voice);
    // Three whole passes and 1200 frames of the fourth, so 3600 are left when the loop is switched
    // off. The pass under way is played out, neither cut short nor repeated.
    render(4800 * 3 + 1200);
    Mixer::setLoop(voice, false);
    render(3599);
    EXPECT_TRUE(Mixer::isPlaying(voice));
    render(2);
    EXPECT_FALSE(Mixer::isPlaying(voice));
}

// Factors as passed to the setters, before clamping. Volume and listener are each limited to 0..1,
// so {1, 3, 1} expects 0.5 and not 1.5, while {0.25, 0.5, 1} expects 0.5 * 0.25 * 0.5 = 0.0625.
struct GainCase {
    float volume;
    float listener;
    float clipGain;
};

class Gain : public MixerTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(Gain, OutputIsClipGainTimesVolumeTimesListener) {
    const GainCase& c = GetParam();
    Mixer::setClip(voice, AudioClip::make("c", std::vector<float>(4800, 0.5f), kRate, c.clipGain));
    Mixer::setVolume(voice, c.volume);
    AudioListener::setVolume(c.listener);
    Mixer::play(voice);
    // The check reads one sample well inside the clip, away from its start and its end.
    std::vector<float> out = render(1000);
    float expected =
        0.5f * c.clipGain * std::clamp(c.volume, 0.0f, 1.0f) * std::clamp(c.listener, 0.0f, 1.0f);
    EXPECT_NEAR(out[500], expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Volumes, Gain,
                         ::testing::Values(GainCase{1, 1, 1}, GainCase{0.5f, 1, 1}, GainCase{0.25f, 0.5f, 1},
                                           GainCase{1, 0, 1}, GainCase{0, 1, 1}, GainCase{1, 1, 0.5f},
                                           GainCase{2, 1, 1},   // volume clamped to 1
                                           GainCase{-1, 1, 1},  // and to 0
                                           GainCase{1, 3, 1}));

TEST_F(MixerTest, AVolumeThatIsNotANumberSilencesOnlyItsOwnSound) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    VoiceId other = Mixer::acquire();
    ASSERT_GE(other, 0);
    Mixer::setClip(voice, constantClip(kRate, 0.5f));
    // Both clips last a second, so the two voices are still playing during the second render,
    // after the listener's volume changes.
    Mixer::setClip(other, constantClip(kRate, 0.25f));
    Mixer::setVolume(other, nan);  // say, an engine sound at speed / top speed with both 0
    Mixer::play(voice);
    Mixer::play(other);
    std::vector<float> out = render(1000);
    EXPECT_NEAR(out[500], 0.5f, 1e-5) << "the other sound is silent and spoils nothing";
    AudioListener::setVolume(nan);
    out = render(1000);
    // Looks at each sample, since one NaN in the sum would spoil the whole output.
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return std::isfinite(x); }));
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    Mixer::release(other);
}

TEST_F(MixerTest, VolumeChangesGlideInsteadOfClicking) {
    Mixer::setClip(voice, constantClip(kRate));
    Mixer::play(voice);
    // Lets the voice play at full gain first, so that the change below happens in the middle of a
    // sound.
    render(1000);
    Mixer::setVolume(voice, 0.0f);
    std::vector<float> out = render(1000);
    EXPECT_GT(out[0], 0.4f);  // not cut at once
    float maxStep = 0;
    for (size_t i = 1; i < out.size(); ++i)
        maxStep = std::max(maxStep, std::fabs(out[i] - out[i - 1]));
    // Falling from 0.5 in steps under 0.01 takes more than 50 frames, and the check after it wants
    // exact silence by frame 1000, about 21 ms. A new glide length has to fit between the two.
    EXPECT_LT(maxStep, 0.01f);
    EXPECT_EQ(out.back(), 0.0f);  // and silent within a few milliseconds
}

TEST_F(MixerTest, ListenerPauseHoldsEverySoundWhereItIs) {
    Mixer::setClip(voice, constantClip(kRate / 2));
    Mixer::play(voice);
    render(kRate / 10);
    AudioListener::setPaused(true);
    EXPECT_EQ(peak(render(kRate)), 0.0f);
    // The pause must hold both ways of moving time on, mixing and the silent clock. Either one
    // alone would run past the 0.4 s that are left.
    Mixer::advance(1.0);
    EXPECT_TRUE(Mixer::isPlaying(voice));
    EXPECT_NEAR(Mixer::position(voice), 0.1, 1e-3);
    AudioListener::setPaused(false);
    std::vector<float> out = render(kRate);
    EXPECT_NEAR(static_cast<double>(countNonZero(out)), kRate * 0.4, 1.0);
}

TEST_F(MixerTest, SilentClockAdvancesLikeTheDevice) {
    Mixer::setClip(voice, constantClip(kRate / 2));
    Mixer::setPitch(voice, 2.0f);
    Mixer::play(voice);
    for (int i = 0; i < 14; ++i)
        Mixer::advance(1.0 / 60);  // 14 frames: 0.233 s of real time
    EXPECT_TRUE(Mixer::isPlaying(voice));
    // The position is in seconds of the clip, not of real time: 14 / 60 s at pitch 2 is 0.467 s
    // into the 0.5 s clip.
    EXPECT_NEAR(Mixer::position(voice), 2 * 14 / 60.0, 1e-3);
    Mixer::advance(1.0 / 60);  // 15 frames: a quarter second, the whole clip at pitch 2
    EXPECT_FALSE(Mixer::isPlaying(voice));
}

TEST_F(MixerTest, NewClipStopsThePlayingOne) {
    auto a = constantClip(kRate);
    Mixer::setClip(voice, a);
    Mixer::play(voice);
    render(100);
    Mixer::setClip(voice, a);  // the same clip: nothing changes
    EXPECT_TRUE(Mixer::isPlaying(voice));
    // Equal in content but another object: it is the clip's identity that decides whether the
    // sound stops.
    Mixer::setClip(voice, constantClip(kRate));
    EXPECT_FALSE(Mixer::isPlaying(voice));
    EXPECT_EQ(peak(render(1000)), 0.0f);
}

TEST_F(MixerTest, PlayWithoutAClipOrWithAnEmptyOneIsNotPlaying) {
    Mixer::play(voice);
    EXPECT_FALSE(Mixer::isPlaying(voice));
    Mixer::setClip(voice, AudioClip::make("empty", {}));
    Mixer::play(voice);
    // Mixing a few frames makes the voice meet the clip's end at sample 0, with nothing to read.
    render(10);
    EXPECT_FALSE(Mixer::isPlaying(voice));
}

// One-shots have their own lengths and volumes but hang on the voice they were started on, sharing
// its mute and its stop.
TEST_F(MixerTest, OneShotPlaysOverTheClipAndStopsWithIt) {
    Mixer::setClip(voice, constantClip(kRate, 0.25f));
    Mixer::setLoop(voice, true);
    Mixer::play(voice);
    render(100);
    ASSERT_TRUE(Mixer::playOneShot(voice, constantClip(1000, 0.125f)));
    ASSERT_TRUE(Mixer::playOneShot(voice, constantClip(2000, 0.125f), 0.5f));
    std::vector<float> out = render(3000);
    EXPECT_TRUE(Mixer::isPlaying(voice));  // a one-shot cancels nothing
    // The three checks fall between the ends of the sounds: at 500 all three add up to 0.4375, at
    // 1500 the 1000-frame one has ended, leaving 0.3125, and at 2500 only the loop is left.
    EXPECT_NEAR(out[500], 0.25f + 0.125f + 0.0625f, 1e-5);
    EXPECT_NEAR(out[1500], 0.25f + 0.0625f, 1e-5);
    EXPECT_NEAR(out[2500], 0.25f, 1e-5);
    EXPECT_EQ(Mixer::oneShotCount(voice), 0);

    Mixer::setMute(voice, true);
    render(1000);  // the mute glides in
    // A one-second one-shot, so the count of 1 below shows it still running, though silent, until
    // stop() drops it.
    Mixer::playOneShot(voice, constantClip(kRate, 0.125f));
    EXPECT_EQ(peak(render(1000)), 0.0f);  // the one-shot follows the source's mute
    EXPECT_EQ(Mixer::oneShotCount(voice), 1);
    Mixer::stop(voice);
    EXPECT_EQ(Mixer::oneShotCount(voice), 0);
    EXPECT_FALSE(Mixer::isPlaying(voice));
}

// One-shots take their voices from the same pool as acquire(), so with the pool used up
// playOneShot() returns false instead of cutting off another sound.
TEST_F(MixerTest, PoolGivesVoicesBackOnRelease) {
    std::vector<VoiceId> taken;
    for (VoiceId v; (v = Mixer::acquire()) >= 0;)
        taken.push_back(v);
    EXPECT_EQ(taken.size(), static_cast<size_t>(Mixer::kMaxVoices - 1));  // the fixture holds one
    EXPECT_FALSE(Mixer::playOneShot(voice, constantClip(10)));
    for (VoiceId v : taken)
        Mixer::release(v);
    // Finished one-shots give their voices back too.
    Mixer::setClip(voice, constantClip(kRate));
    Mixer::play(voice);
    // A 10-frame one-shot is over after the 20 frames rendered, so a voice must be free again by
    // the next round. Without that the pool would run out before the loop ends.
    for (int i = 0; i < 3 * Mixer::kMaxVoices; ++i) {
        ASSERT_TRUE(Mixer::playOneShot(voice, constantClip(10))) << i;
        render(20);
    }
}

TEST_F(MixerTest, ReleasedVoiceIsSilentAndReusedClean) {
    Mixer::setClip(voice, constantClip(kRate));
    Mixer::setLoop(voice, true);
    Mixer::setPitch(voice, 2.0f);
    Mixer::play(voice);
    render(100);
    Mixer::release(voice);
    EXPECT_EQ(peak(render(1000)), 0.0f);
    // Kept in the fixture's member, so TearDown releases the new voice and not the one already
    // given back.
    voice = Mixer::acquire();
    EXPECT_FALSE(Mixer::isPlaying(voice));
    Mixer::setClip(voice, constantClip(4800));
    Mixer::play(voice);
    std::vector<float> out = render(10000);
    // Left-over settings would show in the count: pitch 2 would give 2400 frames, and a loop would
    // fill all 10000.
    EXPECT_NEAR(static_cast<double>(countNonZero(out)), 4800.0, 1.0);  // pitch 1, not looping
}

// Eight clips at 0.9 add up to 7.2, far beyond full scale. The output must stay within 1 and yet
// stay above 0.95, so turning the whole mix down a lot would fail as well.
TEST_F(MixerTest, ManyLoudSoundsAreLimitedNotWrapped) {
    std::vector<VoiceId> extra;
    for (int i = 0; i < 8; ++i) {
        VoiceId v = Mixer::acquire();
        Mixer::setClip(v, constantClip(4800, 0.9f));
        Mixer::play(v);
        extra.push_back(v);
    }
    std::vector<float> out = render(1000);
    EXPECT_LE(peak(out), 1.0f);
    EXPECT_GT(out[500], 0.95f);
    for (VoiceId v : extra)
        Mixer::release(v);
}

}  // namespace
}  // namespace hh
