// Animator tracks that show and hide objects and cue sounds, and listeners on entering a state.
#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "support/HeadlessEngine.h"

namespace hh {
namespace {

// Keeps the animator's state time at each cue rather than a bare count, so a test can check when a
// Sound key fired as well as how often. A cue that arrives before anim is set is stored as -1,
// which no real state time can equal.
class CueCounter : public Component {
public:
    std::vector<float> at;  // state times of the cues
    Animator* anim = nullptr;
    void onAnimatorCue() override { at.push_back(anim ? anim->stateTime() : -1); }
};

// Builds a parent with an animator and one child that the tracks show, hide and cue. The tests
// mostly move time with advance() and explicit steps, so the state times they expect follow from
// those steps and not from the frame clock.
class AnimatorTracks : public test::HeadlessEngineTest {
protected:
    void SetUp() override {
        key = GameObject::create("key");
        firework = GameObject::create("fireworks", key);
        anim = key->addComponent<Animator>();
        counter = firework->addComponent<CueCounter>();
        counter->anim = anim;
        Animator::State& idle = anim->addState("idle");
        // One key at 0 holds the value 0, so entering idle hides the fireworks. Tests that need
        // them visible must switch them on or enter another state.
        idle.tracks.push_back({Animator::Property::Active, firework, {Animator::key(0, 0)}});
        // States are found by name, so the transition below and each play() call must spell this
        // exactly as it stands here. Two keys at the same time in its Active track make a sharp
        // switch instead of a ramp.
        Animator::State& done = anim->addState("missionComplate");
        // Shown from 0.5 s to 1.5 s; a cue at the start and at 1 s.
        done.tracks.push_back({Animator::Property::Active,
                               firework,
                               {Animator::key(0, 0), Animator::key(0.5f, 0), Animator::key(0.5f, 1),
                                Animator::key(1.5f, 1), Animator::key(1.5f, 0), Animator::key(2, 0)}});
        done.tracks.push_back(
            {Animator::Property::Sound, firework, {Animator::key(0, 1), Animator::key(1, 1)}});
        Animator::State& blink = anim->addState("blink", true);
        blink.tracks.push_back(
            {Animator::Property::Sound, firework, {Animator::key(0, 1), Animator::key(0.5f, 1)}});
        // The last Sound key is at 0.5 s, so this Alpha key at 1 s is what makes the loop one
        // second long.
        blink.tracks.push_back({Animator::Property::Alpha, nullptr, {Animator::key(1, 1)}});
        anim->addTransition("", "missionComplate", {{"win", true}});
        // This frame puts the animator into idle, the first state added, so each test begins with
        // the fireworks hidden.
        engine().runHeadlessFrame();
    }
    GameObject* key = nullptr;
    GameObject* firework = nullptr;
    Animator* anim = nullptr;
    CueCounter* counter = nullptr;
};

TEST_F(AnimatorTracks, ActiveTracksShowAndHideTheirTarget) {
    EXPECT_FALSE(firework->activeSelf());
    anim->play("missionComplate");
    // The steps add up to 0.25, 0.75, 1.25, 1.75 and 2.75 s. The last one is past the final key at
    // 2 s and shows that the end value holds.
    struct Case {
        float dt;
        bool shown;
    } cases[] = {{0.25f, false}, {0.5f, true}, {0.5f, true}, {0.5f, false}, {1, false}};
    float t = 0;
    for (const auto& c : cases) {
        anim->advance(c.dt);
        t += c.dt;
        EXPECT_EQ(firework->activeSelf(), c.shown) << "at " << t;
    }
}

TEST_F(AnimatorTracks, SoundKeysCueOnceWhenTheTimeReachesThem) {
    anim->play("missionComplate");
    EXPECT_EQ(counter->at, (std::vector<float>{0}));  // the key at the start, on entering
    for (int i = 0; i < 30; ++i)
        anim->advance(0.1f);  // past the end: the state holds and cues nothing more
    ASSERT_EQ(counter->at.size(), 2u);
    EXPECT_NEAR(counter->at[1], 1, 1e-4f);
    // Cleared before play(), because entering blink cues its key at 0 at once and that cue is the
    // first of the six.
    counter->at.clear();
    anim->play("blink");  // 1 s loop: keys at 0 and 0.5 come round each time
    for (int i = 0; i < 25; ++i)
        anim->advance(0.1f);
    EXPECT_EQ(counter->at.size(), 6u);  // 0, 0.5, 1(=0), 1.5, 2(=0), 2.5
}

TEST_F(AnimatorTracks, ASoundTrackPlaysItsAudioSource) {
    auto* source = firework->addComponent<AudioSource>();
    std::vector<float> samples(4410, 0.1f);
    source->setClip(std::make_shared<AudioClip>("pop", std::move(samples), 44100, 1.0f));
    Animator::State& pop = anim->addState("pop");
    // The track has no target object and names the audio source directly as its fourth value.
    pop.tracks.push_back({Animator::Property::Sound, nullptr, {Animator::key(0.2f, 1)}, source});
    // Idle hid the fireworks and pop has no Active track to show them, so the object that carries
    // the source is switched on by hand.
    firework->setActive(true);
    anim->play("pop");
    EXPECT_FALSE(source->isPlaying());
    anim->advance(0.25f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AnimatorTracks, ListenersRunOnEnteringTheirStateHoweverItIsEntered) {
    std::vector<std::string> log;
    anim->onEnterState("missionComplate", [&] { log.push_back("complete"); });
    // The id is kept so that this listener alone can be removed; the second play("blink") then
    // adds nothing to the log.
    int id = anim->onEnterState("blink", [&] { log.push_back("blink"); });
    anim->onEnterState("idle", [&] { log.push_back("idle"); });
    anim->setBool("win", true);
    anim->advance(0.1f);  // by a transition
    anim->play("blink");  // by name
    anim->removeStateListener(id);
    anim->play("blink");
    anim->play("idle");
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "blink", "idle"}));
    // Entering holds the state's first values when the listener runs.
    bool shownWhenCalled = true;
    anim->onEnterState("idle", [&] { shownWhenCalled = firework->activeSelf(); });
    // Made visible first, so a false reading in the listener can come only from idle's key at 0
    // having been applied before the call.
    firework->setActive(true);
    anim->play("idle");
    EXPECT_FALSE(shownWhenCalled);
}

TEST_F(AnimatorTracks, AListenerMayPlayAnotherState) {
    std::vector<std::string> log;
    // play() runs here inside the entry to idle, so blink is entered and its listener logged
    // before the outer play("idle") returns.
    anim->onEnterState("idle", [&] {
        log.push_back("idle");
        anim->play("blink");
    });
    anim->onEnterState("idle", [&] { log.push_back("idle again"); });  // skipped: the state moved on
    anim->onEnterState("blink", [&] { log.push_back("blink"); });
    anim->play("idle");
    EXPECT_EQ(anim->currentState(), "blink");
    EXPECT_EQ(log, (std::vector<std::string>{"idle", "blink"}));
}

TEST_F(AnimatorTracks, ACopiedAnimatorKeepsItsTracksButNotTheListeners) {
    int calls = 0;
    anim->onEnterState("blink", [&] { ++calls; });
    // The copied track must point at the copy's own child. At 0.75 s that child is shown, while
    // the original animator is still in idle and keeps its fireworks hidden.
    GameObject* copy = Prefab::instantiate(*key);
    engine().runHeadlessFrame();
    auto* a = copy->getComponent<Animator>();
    a->play("missionComplate");
    a->advance(0.75f);
    EXPECT_TRUE(copy->child(0)->activeSelf());  // drives the copied fireworks
    EXPECT_FALSE(firework->activeSelf());
    a->play("blink");
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace hh
