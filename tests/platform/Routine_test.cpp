// Timed routines: when they resume, and what ends them.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "support/HeadlessEngine.h"

namespace hh {
namespace {

class Waiter : public Component {
public:
    // Zero stands for "not resumed yet". The tests that rely on it resume in frame 1 or later,
    // where the two can't be confused.
    uint64_t resumedFrame = 0;
    double resumedAt = -1;
    int ticks = 0;
    bool reachedEnd = false;

    // `seconds` is taken by value, so it lives in the coroutine's own frame and stays valid after
    // the caller's expression has ended.
    Routine WaitThenMark(double seconds) {
        co_await wait(seconds);
        resumedFrame = Time::frameCount();
        resumedAt = Time::time();
    }
    Routine TickEveryFrame() {
        // The loop has no end of its own, so this routine goes on until it is stopped or its
        // object goes. The tick comes before the wait, so starting it already counts one.
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
    Routine Child(int steps) {
        for (int i = 0; i < steps; ++i)
            co_await nextFrame();
        // A jump of 100 can't be mistaken for the single ticks of TickEveryFrame; it marks that
        // the child ran to its end.
        ticks += 100;
    }
    Routine Parent() {
        co_await Child(2);
        reachedEnd = true;
    }
};

// Starts a next-frame routine from the hook named by `where` (once) and notes the frames.
class HookStarter : public Component {
public:
    std::string where;
    // Zero also means "not started", which works because the hooks are driven from frame 1 on.
    uint64_t startedFrame = 0;
    uint64_t resumedFrame = 0;
    Routine MarkNextFrame() {
        startedFrame = Time::frameCount();
        co_await nextFrame();
        resumedFrame = Time::frameCount();
    }
    void begin(const char* hook) {
        // The routine runs at once to its first wait, so startedFrame is set before startRoutine
        // returns, and the next call of the same hook finds the guard closed.
        if (where == hook && startedFrame == 0) startRoutine(MarkNextFrame());
    }
    void onStart() override { begin("start"); }
    void onFixedStep() override { begin("step"); }
    void onFrame() override { begin("frame"); }
    void onLateFrame() override { begin("late"); }
};

class Quick : public Component {
public:
    int parentSteps = 0;
    int childRuns = 0;
    // The co_return makes this a coroutine although it waits for nothing; it is finished as soon
    // as it has run.
    Routine Instant() {
        ++childRuns;
        co_return;
    }
    // parentSteps tells how far it got: 1 during the start itself, 2 and 3 within the next frame,
    // as the second Instant costs no frame, and 4 after a further second.
    Routine Parent() {
        co_await Instant();
        ++parentSteps;
        co_await nextFrame();
        ++parentSteps;
        co_await Instant();
        ++parentSteps;
        co_await wait(1);
        ++parentSteps;
    }
};

// Starts a farewell routine as it goes, which must not outlive it.
class Farewell : public Component {
public:
    // Points at a counter owned by the test, since the component is gone by the time the count is
    // read.
    int* steps = nullptr;
    Routine CountOn() {
        for (;;) {
            ++*steps;
            co_await nextFrame();
        }
    }
    // Leaving runs onDisable and then onDestroy, and both start a routine, so a full exit adds two
    // to the counter.
    void onDisable() override { startRoutine(CountOn()); }
    void onDestroy() override { startRoutine(CountOn()); }
};

// Registers scene 202 at start-up with a single object, W, that carries a Waiter; the fixture
// loads it before each test.
SceneCatalog::Entry routineScene(202, "Routines",
                                 [](Scene& s) { s.createObject("W")->addComponent<Waiter>(); });

struct RoutineTest : test::HeadlessEngineTest {
    void SetUp() override {
        engine().loadScene(202);
        // The lookup comes straight after loadScene, so the scene's objects have to exist when
        // that call returns.
        waiter = GameObject::find("W")->getComponent<Waiter>();
    }
    Waiter* waiter = nullptr;
};

TEST_F(RoutineTest, HalfSecondWaitResumesOnTheFirstFrameAtOrAfterHalfASecond) {
    engine().runHeadlessFrame();  // frame 1, t = 1/60
    waiter->startRoutine(waiter->WaitThenMark(0.5));
    // Runs on past the expected frame 31, so a late resume is recorded with its wrong number and
    // not just missed.
    while (engine().clock.frameCount < 40)
        engine().runHeadlessFrame();
    // 1/60 + 0.5 = 31/60: frame 31, not the 32 a float clock would give.
    EXPECT_EQ(waiter->resumedFrame, 31u);
    EXPECT_NEAR(waiter->resumedAt, 31.0 / 60.0, 1e-9);
}

TEST_F(RoutineTest, ZeroAndTinyWaitsResumeNextFrameNeverTheSame) {
    engine().runHeadlessFrame();
    // Neither wait is longer than a frame of 1/60 second, so both are over by the next frame. They
    // must still suspend once, which the check right after the start shows.
    for (double t : {0.0, 0.001}) {
        uint64_t frame = engine().clock.frameCount;
        // Cleared for each round, or the second would find the frame number left by the first.
        waiter->resumedFrame = 0;
        waiter->startRoutine(waiter->WaitThenMark(t));
        EXPECT_EQ(waiter->resumedFrame, 0u) << "wait " << t;
        engine().runHeadlessFrame();
        EXPECT_EQ(waiter->resumedFrame, frame + 1) << "wait " << t;
    }
}

TEST_F(RoutineTest, ARoutineRunsAtOnceToItsFirstSuspension) {
    waiter->startRoutine(waiter->TickEveryFrame());
    EXPECT_EQ(waiter->ticks, 1);
    engine().runHeadlessFrame();
    engine().runHeadlessFrame();
    // One tick at the start and one in each of the two frames make 3.
    EXPECT_EQ(waiter->ticks, 3);
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZero) {
    engine().runHeadlessFrame();
    waiter->startRoutine(waiter->WaitThenMark(0.1));
    Time::setTimeScale(0);
    // 300 frames are five seconds of unscaled time, far more than the 0.1 asked for, yet game time
    // has not moved.
    for (int i = 0; i < 300; ++i)
        engine().runHeadlessFrame();
    EXPECT_EQ(waiter->resumedFrame, 0u);
    Time::setTimeScale(1);
    // At 1/60 second a frame, six frames make exactly the 0.1 seconds that were still to wait.
    for (int i = 0; i < 6; ++i)
        engine().runHeadlessFrame();
    EXPECT_NE(waiter->resumedFrame, 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsRoutinesDisablingTheComponentDoesNot) {
    waiter->startRoutine(waiter->TickEveryFrame());
    waiter->setEnabled(false);
    engine().runHeadlessFrame();
    EXPECT_EQ(waiter->ticks, 2) << "disabling the component keeps its routines";
    // Enabled again first, so that the deactivation on the next line is the sole cause of what
    // follows.
    waiter->setEnabled(true);
    waiter->gameObject->setActive(false);
    // The count is read before another frame runs: the routines end within setActive, not at the
    // next update.
    EXPECT_EQ(engine().routines().liveCount(), 0u);
    engine().runHeadlessFrame();
    waiter->gameObject->setActive(true);
    engine().runHeadlessFrame();
    EXPECT_EQ(waiter->ticks, 2) << "ended routines do not resume on reactivation";
}

TEST_F(RoutineTest, DestroyingTheObjectEndsItsRoutines) {
    waiter->startRoutine(waiter->TickEveryFrame());
    waiter->startRoutine(waiter->WaitThenMark(5));
    GameObject::destroy(waiter->gameObject);
    EXPECT_EQ(engine().routines().liveCount(), 0u);
    // One more frame after the destruction would show a routine that was still queued for the dead
    // component. `waiter` must not be used from here on.
    engine().runHeadlessFrame();
}

TEST_F(RoutineTest, AwaitingARoutineResumesWhenTheChildEnds) {
    waiter->startRoutine(waiter->Parent());
    // The start runs Parent into Child's first wait. This frame brings Child to its second wait;
    // the next one ends the loop, adds 100 and lets Parent go on in that same frame.
    engine().runHeadlessFrame();
    EXPECT_FALSE(waiter->reachedEnd);
    engine().runHeadlessFrame();
    EXPECT_TRUE(waiter->reachedEnd);
    EXPECT_EQ(waiter->ticks, 100);
    EXPECT_EQ(engine().routines().liveCount(), 0u);
}

TEST_F(RoutineTest, NextFrameResumesInTheFollowingFrameFromEveryHook) {
    for (const char* hook : {"start", "step", "frame", "late"}) {
        auto* h = GameObject::create(std::string("H-") + hook)->addComponent<HookStarter>();
        // Set after addComponent has returned, so the "start" case depends on onStart coming
        // later, in a frame, and not inside that call.
        h->where = hook;
        for (int i = 0; i < 8; ++i)
            engine().runHeadlessFrame();
        ASSERT_NE(h->startedFrame, 0u) << hook;
        // The hooks run at different points of a frame, yet the resume must be exactly one frame
        // later: neither in the same frame nor two on.
        EXPECT_EQ(h->resumedFrame, h->startedFrame + 1) << "started in " << hook;
    }
}

TEST_F(RoutineTest, AChildThatEndsAtOnceLetsTheParentGoOn) {
    auto* q = waiter->gameObject->addComponent<Quick>();
    q->startRoutine(q->Parent());
    EXPECT_EQ(q->childRuns, 1);
    EXPECT_EQ(q->parentSteps, 1);
    // Just the parent is live; the child that ended at once has already left the count.
    EXPECT_EQ(engine().routines().liveCount(), 1u);
    engine().runHeadlessFrame();
    EXPECT_EQ(q->childRuns, 2);
    EXPECT_EQ(q->parentSteps, 3);
    EXPECT_EQ(engine().routines().liveCount(), 1u);
}

TEST_F(RoutineTest, RoutinesStartedByAComponentOnItsWayOutEndWithIt) {
    for (bool alone : {true, false}) {
        int steps = 0;
        GameObject* o = GameObject::create("Leaving");
        auto* f = o->addComponent<Farewell>();
        f->steps = &steps;
        // The component lives through one frame before it goes, so its leaving hooks run on one
        // that was in use.
        engine().runHeadlessFrame();
        if (alone)
            GameObject::destroyComponent(f);
        else
            GameObject::destroy(o);
        for (int i = 0; i < 3; ++i)
            engine().runHeadlessFrame();
        EXPECT_EQ(engine().routines().liveCount(), 0u) << (alone ? "component alone" : "whole object");
        EXPECT_EQ(steps, 2) << "each ran up to its first wait only";
        // In the first round the component was destroyed alone and its object is still there; in
        // the second the object has already gone.
        if (alone) GameObject::destroy(o);
    }
}

TEST_F(RoutineTest, StoppingOneRoutineLeavesTheOthers) {
    // The id returned by startRoutine names this one routine, so stopping it leaves the wait
    // beside it running.
    RoutineId ticking = waiter->startRoutine(waiter->TickEveryFrame());
    waiter->startRoutine(waiter->WaitThenMark(0.05));
    waiter->stopRoutine(ticking);
    for (int i = 0; i < 5; ++i)
        engine().runHeadlessFrame();
    // The single tick is the one made at the start, as the routine was stopped before any frame
    // ran.
    EXPECT_EQ(waiter->ticks, 1);
    EXPECT_NE(waiter->resumedFrame, 0u);
}

// The other waits: after the next physics step, at the end of the frame (after the late hooks), and
// in unscaled time, which goes on while the game is paused.
class OtherWaits : public Component {
public:
    // Together these two show which step woke the routine: a difference of 1 means the very next
    // one.
    uint64_t stepsBefore = 0;
    uint64_t stepsAtResume = 0;
    bool resumedInStep = false;
    uint64_t lateFrame = 0;
    uint64_t endFrame = 0;
    uint64_t lateFrameAtEnd = 0;
    double realtimeAt = -1;
    Routine AfterTheNextStep() {
        stepsBefore = Engine::current().clock.fixedStepCount;
        co_await nextFixedStep();
        stepsAtResume = Engine::current().clock.fixedStepCount;
        resumedInStep = Engine::current().clock.inFixedStep;
    }
    Routine AtTheEndOfTheFrame() {
        co_await endOfFrame();
        endFrame = Time::frameCount();
        // Copies what the late hook has noted so far. It equals endFrame just when onLateFrame has
        // already run in that frame.
        lateFrameAtEnd = lateFrame;
    }
    Routine InUnscaledTime(double seconds) {
        co_await waitRealtime(seconds);
        realtimeAt = Time::unscaledTime();
    }
    void onLateFrame() override { lateFrame = Time::frameCount(); }
};

TEST_F(RoutineTest, StepFrameEndAndRealtimeWaitsResumeWhenTheySay) {
    auto* w = GameObject::find("W")->addComponent<OtherWaits>();
    engine().runHeadlessFrame();
    // Paused: no physics step comes, so the step wait waits; the frame still ends, and unscaled
    // time goes on.
    Time::setTimeScale(0);
    // The routines start between two frames, so the first frame end they can meet is that of frame
    // + 1.
    const uint64_t frame = engine().clock.frameCount;
    const double started = engine().clock.unscaledTime;
    w->startRoutine(w->AfterTheNextStep());
    w->startRoutine(w->AtTheEndOfTheFrame());
    w->startRoutine(w->InUnscaledTime(0.5));
    // 60 frames make one unscaled second, twice the half second waited for, while the paused clock
    // brings no physics step.
    for (int i = 0; i < 60; ++i)
        engine().runHeadlessFrame();
    EXPECT_EQ(w->stepsAtResume, 0u);
    EXPECT_EQ(w->endFrame, frame + 1);
    EXPECT_EQ(w->lateFrameAtEnd, frame + 1);
    EXPECT_GE(w->realtimeAt, started + 0.5 - 1e-9);
    // The upper bound allows one frame of 1/60 second past the due time, so the resume must come
    // in the first frame that reaches it.
    EXPECT_LT(w->realtimeAt, started + 0.5 + 1.0 / 60);
    Time::setTimeScale(1);
    // The limit of 120 frames makes a step wait that doesn't resume fail the checks below instead
    // of looping for ever.
    while (w->stepsAtResume == 0 && engine().clock.frameCount < frame + 120)
        engine().runHeadlessFrame();
    // stepsBefore was taken before the pause. No step ran during it, so the first step afterwards
    // is the one that counts.
    EXPECT_EQ(w->stepsAtResume, w->stepsBefore + 1);
    EXPECT_TRUE(w->resumedInStep);
}

}  // namespace
}  // namespace hh
