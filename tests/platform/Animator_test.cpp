// Animators: booleans drive transitions, states play by name, tweens reach transforms and graphics.
#include "platform/Animator.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "support/HeadlessEngine.h"

namespace hh {
namespace {

// Each test starts in "off", with one lamp whose animator drives its graphic and its transform.
// The states cover a held value, a tween that stops at its end and a loop.
class AnimatorTest : public test::HeadlessEngineTest {
protected:
    void SetUp() override {
        SceneCatalog::add({991, "AnimatorTestScene", [](Scene& s) { s.createObject("Lamp"); }});
        engine().loadScene(991);
        lamp = GameObject::find("Lamp");
        graphic = lamp->addComponent<Graphic>();
        anim = lamp->addComponent<Animator>();
        // State is an alias declared further down the class; it can be used here because member
        // function bodies are compiled as if the class were complete.
        State& off = anim->addState("off");
        off.tracks.push_back({Animator::Property::Color, nullptr, {Animator::key(0, 1, 0, 0, 1)}});
        State& on = anim->addState("fuelLedGreenOn");
        on.tracks.push_back({Animator::Property::Color,
                             nullptr,
                             {Animator::key(0, 1, 0, 0, 1), Animator::key(1, 0, 1, 0, 1)}});
        on.tracks.push_back(
            {Animator::Property::Position, nullptr, {Animator::key(0, 0, 0), Animator::key(1, 10, 20)}});
        State& blink = anim->addState("blink", true);
        // Alpha falls from 1 to 0 and climbs back within a second, so 0.25 s into the loop it is
        // 0.5.
        blink.tracks.push_back({Animator::Property::Alpha,
                                nullptr,
                                {Animator::key(0, 1), Animator::key(0.5f, 0), Animator::key(1, 1)}});
        blink.tracks.push_back(
            {Animator::Property::Fill, nullptr, {Animator::key(0, 0), Animator::key(1, 1)}});
        // The empty source name lets this transition fire from whatever state is current; the
        // tests take it from "off".
        anim->addTransition("", "blink", {{"fuelIsOut", true}});
        anim->addTransition("blink", "off", {{"fuelIsOut", false}});
        engine().runHeadlessFrame();  // starts in the first state
    }
    using State = Animator::State;

    GameObject* lamp = nullptr;
    Graphic* graphic = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, PlayByNameTweensFromTheStart) {
    EXPECT_EQ(anim->currentState(), "off");
    EXPECT_EQ(graphic->color, Color(1, 0, 0, 1));
    anim->play("fuelLedGreenOn");
    // Halfway between the keys: red 1 to 0 and green 0 to 1 both give 0.5, and the position from
    // (0, 0) to (10, 20) gives (5, 10).
    anim->advance(0.5f);
    EXPECT_NEAR(graphic->color.r, 0.5f, 1e-5);
    EXPECT_NEAR(graphic->color.g, 0.5f, 1e-5);
    EXPECT_NEAR(lamp->transform.localPosition().x, 5, 1e-4);
    EXPECT_NEAR(lamp->transform.localPosition().y, 10, 1e-4);
    anim->advance(3);  // a state that does not loop holds its end
    EXPECT_EQ(graphic->color, Color(0, 1, 0, 1));
    // The first keys are applied by play() itself, so the colour is red again without an advance.
    anim->play("fuelLedGreenOn");
    EXPECT_EQ(graphic->color, Color(1, 0, 0, 1)) << "playing again restarts";
    // An unknown name leaves the current state alone and writes a log line.
    anim->play("noSuchState");
    EXPECT_EQ(anim->currentState(), "fuelLedGreenOn");
    EXPECT_TRUE(Log::contains("has no state noSuchState"));
}

TEST_F(AnimatorTest, BooleansDriveTransitionsAndLoopsRepeat) {
    EXPECT_FALSE(anim->getBool("fuelIsOut"));
    anim->setBool("fuelIsOut", true);
    // The same call takes the transition and moves the full 0.25 s into blink.
    anim->advance(0.25f);
    EXPECT_EQ(anim->currentState(), "blink");
    EXPECT_NEAR(graphic->color.a, 0.5f, 1e-5);
    // The boolean is still true here, yet blink is not entered afresh: a restart would put the
    // time at 1 s and alpha at 1, not 0.5.
    anim->advance(1.0f);  // 1.25 s into a 1 s loop
    EXPECT_NEAR(graphic->color.a, 0.5f, 1e-5);
    anim->setBool("fuelIsOut", false);
    anim->advance(0.1f);
    EXPECT_EQ(anim->currentState(), "off");
    EXPECT_EQ(graphic->color, Color(1, 0, 0, 1));
}

TEST_F(AnimatorTest, StatesStayEditableWhileMoreAreAdded) {
    // A scene author may keep the states it made and fill them in later.
    std::vector<State*> made;
    // The pointers must outlive later addState() calls, so the animator may not move its states as
    // their number grows.
    for (int i = 0; i < 20; ++i)
        made.push_back(&anim->addState("step" + std::to_string(i)));
    for (int i = 0; i < 20; ++i)
        made[static_cast<size_t>(i)]->tracks.push_back(
            {Animator::Property::Alpha, nullptr, {Animator::key(0, static_cast<float>(i) / 20)}});
    // step7 got its track through a pointer taken before twelve more states were added; its single
    // key gives 7 / 20 = 0.35.
    anim->play("step7");
    EXPECT_NEAR(graphic->color.a, 7 / 20.0f, 1e-6);
}

TEST_F(AnimatorTest, RunsOnGameTimeUnlessToldOtherwise) {
    anim->play("fuelLedGreenOn");
    engine().clock.timeScale = 0;
    for (int i = 0; i < 30; ++i)
        engine().runHeadlessFrame();
    EXPECT_EQ(anim->stateTime(), 0) << "paused game time stops it";
    anim->unscaledTime = true;
    for (int i = 0; i < 30; ++i)
        engine().runHeadlessFrame();
    // Thirty headless frames add up to half a second, which makes each one 1/60 s of unscaled
    // time.
    EXPECT_NEAR(anim->stateTime(), 0.5f, 1e-3);
}

}  // namespace
}  // namespace hh
