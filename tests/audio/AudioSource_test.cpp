// Sound sources on scene objects, in headless frames (no device: the frame clock moves them on).
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/Mixer.h"

namespace hh {
namespace {

// A constant clip of half a second at the default rate. With frames of 1/60 s it lasts exactly 30
// of them at pitch 1, which is where the 30s in the tests below come from.
std::shared_ptr<const AudioClip> halfSecond() {
    return AudioClip::make("half", std::vector<float>(AudioClip::kDefaultRate / 2, 0.25f));
}

// Drives one source on one object by running headless frames, so sound time moves only when a test
// runs a frame. The engine is built in the initializer list, before the body creates the object
// that lives in it. The listener's pause is static state that outlives a test, so it is cleared
// here rather than assumed.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : engine(EngineConfig{true, 1.0 / 60}) {
        AudioListener::setPaused(false);
        object = GameObject::create("Truck");
        source = object->addComponent<AudioSource>();
        source->setClip(halfSecond());
    }
    // Frames until the source stops, at most `limit`.
    int framesPlaying(int limit) {
        int n = 0;
        // Playing is checked before a frame is run, so the result is the number of frames it took
        // to end. A result equal to `limit` can also mean the source is still playing, so callers
        // that expect that check isPlaying() as well.
        while (source->isPlaying() && n < limit) {
            engine.runHeadlessFrame();
            ++n;
        }
        return n;
    }
    Engine engine;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

// One row of settings and the play time they should give. For the half-second clip, frames = 30 /
// pitch: pitch 2 gives 15 and pitch 0.5 gives 60.
struct HeadlessCase {
    float pitch;
    bool loop;
    float timeScale;
    int frames;  // frames of 1/60 s it reports playing; 0 for "still playing at the limit"
};

class HeadlessPlay : public AudioSourceTest, public ::testing::WithParamInterface<HeadlessCase> {};

TEST_P(HeadlessPlay, ReportsPlayingForTheSoundsRealDuration) {
    const HeadlessCase& c = GetParam();
    source->setPitch(c.pitch);
    source->setLoop(c.loop);
    Time::setTimeScale(c.timeScale);
    source->play();
    int n = framesPlaying(600);
    if (c.frames == 0) {
        EXPECT_EQ(n, 600);
        EXPECT_TRUE(source->isPlaying());
    } else {
        EXPECT_EQ(n, c.frames);
    }
    // The time scale is static and would slow or stop later tests. Only EXPECT checks come before
    // this line, so a failed one still reaches it.
    Time::setTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessPlay,
                         ::testing::Values(HeadlessCase{1, false, 1, 30}, HeadlessCase{2, false, 1, 15},
                                           HeadlessCase{0.5f, false, 1, 60}, HeadlessCase{1, true, 1, 0},
                                           // sound follows real time, not the game's: a paused game's
                                           // sounds still end
                                           HeadlessCase{1, false, 0, 30}));

// Mute must act on loudness alone: the count is the same 30 frames as for an audible source.
TEST_F(AudioSourceTest, MutedSourceStillEndsOnTime) {
    source->setMute(true);
    source->play();
    EXPECT_EQ(framesPlaying(600), 30);
}

TEST_F(AudioSourceTest, PlayRestartsAndStopEnds) {
    source->play();
    for (int i = 0; i < 20; ++i)
        engine.runHeadlessFrame();
    EXPECT_NEAR(source->time(), 20 / 60.0, 1e-3);
    source->play();
    // A restart gives the full 30 frames; had play() merely carried on from frame 20, only 10
    // would be left.
    EXPECT_EQ(framesPlaying(600), 30);
    source->play();
    engine.runHeadlessFrame();
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsSources) {
    source->play();
    AudioListener::setPaused(true);
    // 100 frames is over three times the clip's length, so a source that ignored the pause would
    // have ended long before the check.
    for (int i = 0; i < 100; ++i)
        engine.runHeadlessFrame();
    EXPECT_TRUE(source->isPlaying());
    AudioListener::setPaused(false);
    // All 30 frames are still to come: the pause used up none of the clip.
    EXPECT_EQ(framesPlaying(600), 30);
}

TEST_F(AudioSourceTest, SettingsAreClampedAndKept) {
    source->setVolume(1.5f);
    source->setPitch(7.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(source->pitch(), 3.0f);
    source->setVolume(-1.0f);
    source->setPitch(0.0f);
    EXPECT_EQ(source->volume(), 0.0f);
    EXPECT_EQ(source->pitch(), 0.1f);
    // Volume goes back to 1 first, so the 0 read below must come from the NaN and not from the
    // earlier -1.
    source->setVolume(1.0f);
    source->setVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(source->volume(), 0.0f);
}

// No frame is run here, so a stop has to take effect inside setEnabled() or setActive() itself. A
// play() while disabled or hidden is dropped.
TEST_F(AudioSourceTest, DisablingOrHidingStopsAndSilencesPlay) {
    source->setLoop(true);
    source->play();
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_FALSE(source->isPlaying());
    source->setEnabled(true);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    object->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnEnablePlaysWhenTheObjectIsShown) {
    GameObject* marker = GameObject::create("NotStar");
    // Hidden before the source is added, so that the clip and playOnEnable are both set by the
    // time the object is first shown.
    marker->setActive(false);
    auto* s = marker->addComponent<AudioSource>();
    s->setClip(halfSecond());
    s->playOnEnable = true;
    engine.runHeadlessFrame();
    EXPECT_FALSE(s->isPlaying());
    marker->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    marker->setActive(false);
    EXPECT_FALSE(s->isPlaying());
    marker->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0);
}

// The clip lasts 30 frames and just one is run per round, so the sources are destroyed in
// mid-sound. If they kept their voices, the pool would run dry within kMaxVoices rounds and the
// ASSERT would name the round.
TEST_F(AudioSourceTest, DestroyedSourcesGiveTheirVoicesBack) {
    // More sources over time than the pool holds at once.
    for (int i = 0; i < 3 * Mixer::kMaxVoices; ++i) {
        GameObject* o = GameObject::create("Horn");
        auto* s = o->addComponent<AudioSource>();
        s->setClip(halfSecond());
        s->play();
        ASSERT_TRUE(s->isPlaying()) << i;
        GameObject::destroy(o);
        engine.runHeadlessFrame();
    }
}

// isPlaying() speaks for the source's own clip: a one-shot neither turns it on nor, when added to
// a playing clip, turns it off.
TEST_F(AudioSourceTest, OneShotDoesNotCountAsPlaying) {
    source->playOneShot(halfSecond());
    EXPECT_FALSE(source->isPlaying());
    source->play();
    source->playOneShot(halfSecond());
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace hh
