// The order in which the engine calls component hooks, and how activation changes it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "support/HeadlessEngine.h"

namespace hh {
namespace {

// Records every hook call of a few tagged components in one list and compares its order with the
// order the engine promises. Scene 200 builds the active objects A and B and the inactive C, each
// with a recorder that appends its tag and the hook's name. The tests load the scene, clear the
// list where the interesting part begins, run headless frames and read what was added. Small
// components local to a test make changes from inside a hook, where the timing matters most.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void onCreate() override { g_calls.push_back(tag_ + ".create"); }
    void onEnable() override { g_calls.push_back(tag_ + ".enable"); }
    void onStart() override { g_calls.push_back(tag_ + ".start"); }
    void onFixedStep() override { g_calls.push_back(tag_ + ".step"); }
    void onFrame() override { g_calls.push_back(tag_ + ".frame"); }
    void onLateFrame() override { g_calls.push_back(tag_ + ".late"); }
    void onDisable() override { g_calls.push_back(tag_ + ".disable"); }
    void onDestroy() override { g_calls.push_back(tag_ + ".destroy"); }

private:
    std::string tag_;
};

int g_sceneCount = 0;
// C is switched off while the scene is still being built, so loading gives it no create or enable
// call.
SceneCatalog::Entry lifecycleScene(200, "Lifecycle", [](Scene& s) {
    ++g_sceneCount;
    s.createObject("A")->addComponent<Recorder>("A");
    s.createObject("B")->addComponent<Recorder>("B");
    GameObject* c = s.createObject("C");
    c->addComponent<Recorder>("C");
    c->setActive(false);
});

class LifecycleTest : public test::HeadlessEngineTest {
protected:
    // The list outlives each test, so it has to be emptied before the next one.
    void SetUp() override { g_calls.clear(); }
};

TEST_F(LifecycleTest, EveryObjectIsCreatedBeforeAnyStartsAndStartsBeforeItsFirstStep) {
    engine().loadScene(200);
    // Create and enable come in pairs, object by object, and nothing starts during the load.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.create", "A.enable", "B.create", "B.enable"}));
    g_calls.clear();
    // Two frames of 1/60 s give no physics step, the third makes 0.05 s: one step.
    engine().runHeadlessFrame();
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"A.start", "B.start", "A.frame", "B.frame", "A.late", "B.late"}));
    engine().runHeadlessFrame();
    g_calls.clear();
    engine().runHeadlessFrame();
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"A.step", "B.step", "A.frame", "B.frame", "A.late", "B.late"}));
}

TEST_F(LifecycleTest, AnObjectInactiveAtLoadIsCreatedAtItsFirstActivation) {
    engine().loadScene(200);
    engine().runHeadlessFrame();
    g_calls.clear();
    GameObject* c = GameObject::find("C", FindInactive::yes);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(GameObject::find("C"), nullptr) << "inactive objects are found only when asked";
    c->setActive(true);
    // Activation calls both hooks before setActive() returns; the start waits for the next frame,
    // where it comes ahead of the frame hooks.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C.create", "C.enable"}));
    g_calls.clear();
    engine().runHeadlessFrame();
    EXPECT_EQ(g_calls.front(), "C.start");
    c->setActive(false);
    c->setActive(true);
    // Created once; enabled again.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "C.create"), 0);
    EXPECT_EQ(g_calls.back(), "C.enable");
}

TEST_F(LifecycleTest, DisabledComponentsAreCreatedButGetNoHooks) {
    engine().loadScene(200);
    GameObject* o = GameObject::create("Late");
    auto* r = o->addComponent<Recorder>("L");  // live scene: created at once
    r->setEnabled(false);
    g_calls.clear();
    // Three frames make 0.05 s, enough for physics steps, so the step hook is covered as well as
    // the frame hooks.
    for (int i = 0; i < 3; ++i)
        engine().runHeadlessFrame();
    EXPECT_EQ(std::count_if(g_calls.begin(), g_calls.end(), [](auto& s) { return s.rfind("L.", 0) == 0; }),
              0);
    // The start was only held back: it is still owed and comes in the first frame after enabling.
    r->setEnabled(true);
    engine().runHeadlessFrame();
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "L.start"), g_calls.end());
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrame) {
    engine().loadScene(200);
    engine().runHeadlessFrame();
    class Destroyer : public Component {
    public:
        void onFrame() override { GameObject::destroy(GameObject::find("A")); }
    };
    GameObject::find("B")->addComponent<Destroyer>();
    g_calls.clear();
    engine().runHeadlessFrame();
    // A still gets its late hook in the frame it was destroyed in, then goes.
    std::vector<std::string> tail(g_calls.end() - 3, g_calls.end());
    // B.late comes before A.disable, so the removal waits until the late hooks of all objects have
    // run, not just those of A.
    EXPECT_EQ(tail, (std::vector<std::string>{"B.late", "A.disable", "A.destroy"}));
    EXPECT_EQ(GameObject::find("A"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsInGameTime) {
    engine().loadScene(200);
    GameObject::destroy(GameObject::find("A"), 0.1);
    // Five frames make 0.083 s, short of the delay.
    for (int i = 0; i < 5; ++i)
        engine().runHeadlessFrame();
    EXPECT_NE(GameObject::find("A"), nullptr);
    engine().runHeadlessFrame();  // 6/60 s = 0.1
    EXPECT_EQ(GameObject::find("A"), nullptr);
}

TEST_F(LifecycleTest, AComponentDestroyedAloneGoesAtTheEndOfTheFrameEvenIfItsObjectGoesLater) {
    engine().loadScene(200);
    engine().runHeadlessFrame();
    GameObject* a = GameObject::find("A");
    GameObject::destroy(a, 1.0);
    g_calls.clear();
    GameObject::destroyComponent(a->getComponent<Recorder>());
    engine().runHeadlessFrame();
    // The removal has to lead the list. Had it waited for the end of the frame, frame and late
    // hooks would stand before it. The min() keeps the range valid if fewer than two calls were
    // recorded.
    std::vector<std::string> head(g_calls.begin(), g_calls.begin() + std::min<size_t>(2, g_calls.size()));
    EXPECT_EQ(head, (std::vector<std::string>{"A.disable", "A.destroy"})) << "at once, outside a frame";
    EXPECT_EQ(a->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::find("A"), a) << "the object itself waits for its delay";
}

// Covers both ways to lose a component whose start is still pending: A's recorder goes alone, B's
// goes with its object. The pending start must be dropped too, and the second frame would show one
// that came late.
TEST_F(LifecycleTest, AComponentDestroyedBeforeItsStartNeverStartsAloneOrWithItsObject) {
    engine().loadScene(200);  // A and B wait for their starts
    GameObject* a = GameObject::find("A");
    GameObject::destroyComponent(a->getComponent<Recorder>());
    GameObject::destroy(GameObject::find("B"));
    g_calls.clear();
    engine().runHeadlessFrame();
    engine().runHeadlessFrame();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "A.start"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "B.start"), 0);
    EXPECT_EQ(a->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::find("B"), nullptr);
}

TEST_F(LifecycleTest, AComponentDestroyedTwiceInAFrameGoesOnce) {
    engine().loadScene(200);
    engine().runHeadlessFrame();
    class Remover : public Component {
    public:
        Component* victim = nullptr;
        // Clears victim as it is passed on, so the second frame does not hand over a pointer to a
        // component already gone. That frame passes null instead, which destroyComponent() has to
        // accept.
        void onFrame() override { GameObject::destroyComponent(std::exchange(victim, nullptr)); }
    };
    GameObject* a = GameObject::find("A");
    // Both removers name A's recorder and run in the same frame, so the second request comes while
    // the first is still waiting.
    for (const char* name : {"A", "B"})
        GameObject::find(name)->addComponent<Remover>()->victim = a->getComponent<Recorder>();
    g_calls.clear();
    engine().runHeadlessFrame();
    engine().runHeadlessFrame();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "A.destroy"), 1);
    EXPECT_EQ(a->getComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, SwitchingAComponentOffAndOnWithinAFrameGivesItOneFrameHook) {
    engine().loadScene(200);
    engine().runHeadlessFrame();
    class Toggler : public Component {
    public:
        Component* other = nullptr;
        // Does nothing until the test sets other, so the toggler's own first frame passes without
        // a switch.
        void onFrame() override {
            if (!other) return;
            other->setEnabled(false);
            other->setEnabled(true);
        }
    };
    auto* toggler = GameObject::find("B")->addComponent<Toggler>();
    engine().runHeadlessFrame();  // the toggler starts
    toggler->other = GameObject::find("A")->getComponent<Recorder>();
    g_calls.clear();
    engine().runHeadlessFrame();
    // A's recorder has had its frame hook by the time B's toggler runs. Switching it back on must
    // not queue it again for this frame, nor cost it the late hook.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "A.frame"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "A.late"), 1);
}

TEST_F(LifecycleTest, QuittingReachesEveryComponentEvenIfOneDestroysAnother) {
    engine().loadScene(200);
    engine().runHeadlessFrame();
    // Static because a local class cannot use the enclosing function's automatic variables; the
    // assignment below resets it if the test is repeated in one process.
    static int told = 0;
    told = 0;
    class Quitter : public Component {
    public:
        void onApplicationQuit() override {
            ++told;
            // Asks for B's removal while the quit is still being passed round; B's listener must
            // be told all the same, which makes the count 2.
            GameObject::destroy(GameObject::find("B"));
        }
    };
    class Listener : public Component {
    public:
        void onApplicationQuit() override { ++told; }
    };
    GameObject::find("A")->addComponent<Quitter>();
    GameObject::find("B")->addComponent<Listener>();
    // No frame follows, so both the quit hooks and the removal of B have to be finished when this
    // returns.
    engine().requestQuit();  // as closing the window does, between frames
    EXPECT_EQ(told, 2);
    EXPECT_EQ(GameObject::find("B"), nullptr) << "the destroy asked for still happens";
}

}  // namespace
}  // namespace hh
