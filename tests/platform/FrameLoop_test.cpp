// Fixed physics steps, their catch-up and the time scale.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "support/HeadlessEngine.h"

namespace hh {
namespace {

// Counts the physics steps and frames a headless engine gives one component, to check how frame
// time becomes steps of 0.02 s. Each test loads scene 201, finds the counter that the scene built,
// runs frames by hand and compares the counts. Time::deltaTime() reads differently in a step and
// in a frame, so the counter keeps both.
class StepCounter : public Component {
public:
    int steps = 0;
    int frames = 0;
    double lastStepTime = 0;
    float lastStepDelta = 0;
    // Starts at -1 so that the zero expected at time scale 0 proves a frame hook ran.
    float lastFrameDelta = -1;
    void onFixedStep() override {
        ++steps;
        lastStepTime = Time::time();
        lastStepDelta = Time::deltaTime();
    }
    void onFrame() override {
        ++frames;
        lastFrameDelta = Time::deltaTime();
    }
};

SceneCatalog::Entry stepScene(201, "Steps",
                              [](Scene& s) { s.createObject("Counter")->addComponent<StepCounter>(); });

struct FrameLoopTest : test::HeadlessEngineTest {
    void SetUp() override {
        engine().loadScene(201);
        counter = GameObject::find("Counter")->getComponent<StepCounter>();
    }
    StepCounter* counter = nullptr;
};

TEST_F(FrameLoopTest, FiftyStepsPerSecondAtSixtyFrames) {
    for (int i = 0; i < 60; ++i)
        engine().runHeadlessFrame();
    EXPECT_EQ(counter->steps, 50);
    EXPECT_FLOAT_EQ(counter->lastStepDelta, 0.02f);
    EXPECT_NEAR(counter->lastStepTime, 1.0, 1e-9);
}

TEST_F(FrameLoopTest, ALongFrameCatchesUpWithCappedSteps) {
    engine().runFrame(0.1);
    EXPECT_EQ(counter->steps, 5);
    // A two-second hitch counts as a third of a second: 16 steps (16.67 on average).
    engine().runFrame(2.0);
    EXPECT_EQ(counter->steps, 5 + 16);
    engine().runFrame(2.0);
    // The 0.0133 s left from the last hitch carries over: 0.3333 + 0.0133 = 0.3467 s, or 17 steps.
    EXPECT_EQ(counter->steps, 5 + 16 + 17);
}

TEST_F(FrameLoopTest, TimeScaleZeroStopsStepsButNotFrames) {
    engine().runHeadlessFrame();
    Time::setTimeScale(0);
    int steps = counter->steps;
    int frames = counter->frames;
    double unscaled = engine().clock.unscaledTime;
    for (int i = 0; i < 120; ++i)
        engine().runHeadlessFrame();
    EXPECT_EQ(counter->steps, steps);
    EXPECT_EQ(counter->frames, frames + 120);
    EXPECT_FLOAT_EQ(counter->lastFrameDelta, 0.0f);
    EXPECT_NEAR(engine().clock.unscaledTime - unscaled, 2.0, 1e-9);
    Time::setTimeScale(0.5f);
    for (int i = 0; i < 60; ++i)
        engine().runHeadlessFrame();
    // Sixty frames at half speed make 0.5 s; with the 0.0167 s left from the first frame that is
    // still short of a 26th step.
    EXPECT_EQ(counter->steps - steps, 25);
}

}  // namespace
}  // namespace hh
