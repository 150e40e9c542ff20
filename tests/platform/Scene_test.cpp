// Loading scenes at once and in the background, and objects kept across loads.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "support/HeadlessEngine.h"

namespace hh {
namespace {

// Registers small scenes in the catalog under build indices 210 to 214 and drives a headless
// engine through loading, unloading and searching them. Components on the scene objects count
// their ends in g_destroyed and their wakes in g_woken, and the tests compare those globals with
// exact numbers. SetUp clears g_destroyed before a SceneTest, while g_woken is cleared by the one
// test that reads it. A load asked for between frames is checked straight after the call; one
// asked for during a frame or in the background is checked after running frames.
int g_destroyed = 0;
class Mortal : public Component {
public:
    void onDestroy() override { ++g_destroyed; }
};

// Mortal sits on InA and Keeper but not on the two below Keeper, so a full unload counts 2 and an
// unload that spares Keeper counts 1.
SceneCatalog::Entry sceneA(210, "SceneA", [](Scene& s) {
    s.createObject("InA")->addComponent<Mortal>();
    GameObject* keeper = s.createObject("Keeper");
    keeper->addComponent<Mortal>();
    GameObject* child = s.createObject("Child", keeper);
    s.createObject("Grandchild", child);
});
// On its end, takes another object (and that object's component) down with it.
class Dependant : public Component {
public:
    std::string other;
    // The other object may already have gone, hence the null test. Its Mortal is destroyed by
    // itself and then again through its object, so a correct teardown has to end that component
    // once although it was asked to twice.
    void onDestroy() override {
        if (GameObject* o = GameObject::find(other, FindInactive::yes)) {
            GameObject::destroyComponent(o->getComponent<Mortal>());
            GameObject::destroy(o);
        }
        // Creating an object here puts a newcomer into the world while a teardown is still under
        // way, and the engine has to cope with that too.
        GameObject::create("Debris");
    }
};
// The links form a ring: First takes down Second, Below goes with its parent Second, and Below in
// turn looks for First. There is a single Mortal in the scene, so however the ring is entered the
// count must end at 1.
SceneCatalog::Entry sceneLinked(212, "Linked", [](Scene& s) {
    s.createObject("First")->addComponent<Dependant>()->other = "Second";
    GameObject* second = s.createObject("Second");
    second->addComponent<Mortal>();
    s.createObject("Below", second)->addComponent<Dependant>()->other = "First";
});

// One of a kind across loads: the first keeps itself, a later copy removes itself as it wakes.
class Singleton : public Component {
public:
    // Shared by the whole program rather than by one scene, which is how a copy in a later load
    // can see that the first still exists.
    static inline Singleton* instance = nullptr;
    void onCreate() override {
        if (instance) {
            // Returning at once matters: the copy must neither take over the pointer nor mark
            // itself to be kept.
            GameObject::destroy(gameObject);
            return;
        }
        instance = this;
        gameObject->keepAcrossLoads();
    }
    void onDestroy() override {
        // A copy that removed itself passes through here as well; without the comparison it would
        // clear the pointer to the survivor, and the next copy would then stay.
        if (instance == this) instance = nullptr;
    }
};
int g_woken = 0;
class Woken : public Component {
public:
    void onCreate() override { ++g_woken; }
};
// After is created behind Solo on purpose. Solo is kept or destroyed during its own wake, and a
// wake pass that lost its place because of that would miss After and leave g_woken short.
SceneCatalog::Entry sceneSingleton(213, "WithSingleton", [](Scene& s) {
    s.createObject("Solo")->addComponent<Singleton>();
    s.createObject("After")->addComponent<Woken>();
});

// A splash that moves straight on as it wakes.
class MoveOn : public Component {
public:
    // Asks for the next scene while scene 214 is itself still waking.
    void onCreate() override { Engine::current().loadScene(211); }
};
SceneCatalog::Entry sceneSplash(214, "Splash", [](Scene& s) {
    s.createObject("Splash")->addComponent<MoveOn>();
    s.createObject("SplashBelow")->addComponent<Mortal>();
});

SceneCatalog::Entry sceneB(211, "SceneB", [](Scene& s) { s.createObject("InB"); });

struct SceneTest : test::HeadlessEngineTest {
    // Ends counted in an earlier test would otherwise be added to the exact numbers expected here.
    void SetUp() override { g_destroyed = 0; }
};

TEST_F(SceneTest, LoadingReplacesTheSceneButKeepsObjectsMarkedToSurvive) {
    engine().loadScene(210);
    GameObject::find("Keeper")->keepAcrossLoads();
    engine().loadScene(211);
    EXPECT_EQ(engine().activeScene()->buildIndex(), 211);
    // InA's Mortal ended with the scene; Keeper's is the second one and is still alive.
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(GameObject::find("InA"), nullptr);
    EXPECT_NE(GameObject::find("InB"), nullptr);
    EXPECT_NE(GameObject::find("Keeper/Child/Grandchild"), nullptr) << "survivors keep their hierarchy";
}

TEST_F(SceneTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
    engine().loadScene(210);
    // Static because a class declared inside a function cannot use that function's ordinary local
    // variables.
    static bool sawOld = false;
    class Loader : public Component {
    public:
        void onFrame() override {
            // The load is asked for before the search, so finding InA proves that the call only
            // queued the change.
            Engine::current().loadScene(211);
            sawOld = GameObject::find("InA") != nullptr;
        }
    };
    GameObject::find("Keeper")->addComponent<Loader>();
    engine().runHeadlessFrame();
    EXPECT_TRUE(sawOld) << "the old scene is still there for the rest of the frame";
    EXPECT_EQ(engine().activeScene()->buildIndex(), 211);
}

TEST_F(SceneTest, BackgroundLoadReportsProgressAndReplacesWhenDone) {
    engine().loadScene(210);
    // An unhindered background load takes two frames: progress reads 0 before the first, 0.9 after
    // it, and 1 after the second, when the scenes change over.
    auto load = engine().loadSceneAsync(211);
    EXPECT_FLOAT_EQ(load->progress, 0.0f);
    engine().runHeadlessFrame();
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_NE(GameObject::find("InA"), nullptr) << "the old scene stays until the load completes";
    engine().runHeadlessFrame();
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(engine().activeScene()->buildIndex(), 211);
}

// A load held back from activating keeps the old scene (drawn) at 0.9 until it is let go; held loads
// left over when another load replaces the scene are dropped rather than blocking later loads.
TEST_F(SceneTest, AHeldBackgroundLoadWaitsToActivate) {
    engine().loadScene(210);
    auto held = engine().loadSceneAsync(211);
    held->allowSceneActivation = false;
    // Five frames are well past the two an ordinary load needs, so staying at 0.9 is due to the
    // hold and not to slowness.
    for (int i = 0; i < 5; ++i)
        engine().runHeadlessFrame();
    EXPECT_FLOAT_EQ(held->progress, 0.9f);
    EXPECT_EQ(engine().activeScene()->buildIndex(), 210);
    auto orphan = engine().loadSceneAsync(210);
    orphan->allowSceneActivation = false;
    // The load already stands at 0.9, so one frame is enough to activate it. That replacement also
    // drops orphan.
    held->allowSceneActivation = true;
    engine().runHeadlessFrame();
    EXPECT_TRUE(held->isDone);
    EXPECT_EQ(engine().activeScene()->buildIndex(), 211);
    auto later = engine().loadSceneAsync(212);
    engine().runHeadlessFrame();
    engine().runHeadlessFrame();
    EXPECT_TRUE(later->isDone);
    // A dropped load never reports itself done, while the later one finishes in its usual two
    // frames.
    EXPECT_FALSE(orphan->isDone);
    EXPECT_EQ(engine().activeScene()->buildIndex(), 212);
}

TEST_F(SceneTest, ASurvivorsDelayedDestroyOutlivesTheLoad) {
    engine().loadScene(210);
    GameObject* keeper = GameObject::find("Keeper");
    keeper->keepAcrossLoads();
    GameObject::destroy(keeper, 0.1);
    engine().loadScene(211);
    // Ten frames have to carry the clock past the 0.1 delay that was started before the load.
    for (int i = 0; i < 10; ++i)
        engine().runHeadlessFrame();
    EXPECT_EQ(GameObject::find("Keeper"), nullptr) << "the destroy asked for still happens";
}

TEST_F(SceneTest, ObjectsThatDestroyOthersAsTheyGoUnloadSafely) {
    // Once outside a frame, once from inside one.
    for (bool inFrame : {false, true}) {
        engine().loadScene(212);
        engine().runHeadlessFrame();
        // Reset after the load and a settling frame, so that only the ends caused by the step
        // under test are counted.
        g_destroyed = 0;
        if (inFrame) {
            class Loader : public Component {
            public:
                void onFrame() override { Engine::current().loadScene(211); }
            };
            // The component that asks for the load sits on First, so its own object is among those
            // the load takes down.
            GameObject::find("First")->addComponent<Loader>();
            engine().runHeadlessFrame();
        } else {
            engine().loadScene(211);
        }
        engine().runHeadlessFrame();
        EXPECT_EQ(engine().activeScene()->buildIndex(), 211);
        EXPECT_EQ(g_destroyed, 1) << (inFrame ? "in a frame" : "outside a frame");
    }
}

TEST_F(SceneTest, DestroyingAnObjectThatDestroysOthersAsItGoes) {
    for (bool inFrame : {false, true}) {
        engine().loadScene(212);
        engine().runHeadlessFrame();
        g_destroyed = 0;
        if (inFrame) {
            class Killer : public Component {
            public:
                // Killer lives on Second, which First drags down as it ends, so the component's
                // owner is destroyed as a result of its own frame call.
                void onFrame() override { GameObject::destroy(GameObject::find("First")); }
            };
            GameObject::find("Second")->addComponent<Killer>();
            engine().runHeadlessFrame();
        } else {
            GameObject::destroy(GameObject::find("First"));
        }
        engine().runHeadlessFrame();
        // Inactive objects are searched too, so that an object merely switched off does not pass
        // for one that is gone.
        EXPECT_EQ(GameObject::find("First", FindInactive::yes), nullptr);
        EXPECT_EQ(GameObject::find("Second", FindInactive::yes), nullptr);
        EXPECT_EQ(g_destroyed, 1) << (inFrame ? "in a frame" : "outside a frame");
    }
}

TEST_F(SceneTest, AnObjectThatKeepsOrRemovesItselfAsItWakesLeavesTheOthersAwake) {
    g_woken = 0;
    engine().loadScene(213);  // the first Solo keeps itself
    EXPECT_EQ(g_woken, 1);
    engine().loadScene(213);  // the second one goes
    // The second copy of Solo destroys itself, yet After behind it still wakes and brings the
    // count from 1 to 2.
    EXPECT_EQ(g_woken, 2);
    // A frame is run before counting so that the destroyed copy has gone.
    engine().runHeadlessFrame();
    EXPECT_EQ(GameObject::findObjectsOfType<Singleton>().size(), 1u);
    EXPECT_EQ(GameObject::find("Solo")->scene(), &engine().persistentScene());
}

TEST_F(SceneTest, ASceneThatLoadsTheNextAsItWakesFinishesWakingFirst) {
    engine().loadScene(214);
    // No frame is run in between: both the splash and the scene it asked for are through by the
    // time loadScene returns.
    EXPECT_EQ(engine().activeScene()->buildIndex(), 211);
    EXPECT_EQ(g_destroyed, 1) << "the splash's other objects woke and went";
    EXPECT_NE(GameObject::find("InB"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndIgnored) {
    engine().loadScene(210);
    engine().loadScene(9999);
    EXPECT_EQ(engine().activeScene()->buildIndex(), 210);
    EXPECT_TRUE(Log::contains("Scene 9999 is not in the build"));
}

TEST_F(SceneTest, FindByPathAndByType) {
    engine().loadScene(210);
    EXPECT_EQ(GameObject::find("Keeper/Child")->name, "Child");
    EXPECT_EQ(GameObject::find("Keeper/Nope"), nullptr);
    EXPECT_EQ(GameObject::find("Keeper")->child(0)->name, "Child");
    EXPECT_EQ(GameObject::findObjectsOfType<Mortal>().size(), 2u);
    GameObject::find("InA")->setActive(false);
    EXPECT_EQ(GameObject::findObjectsOfType<Mortal>().size(), 1u);
    // InA is switched off, not destroyed, so its Mortal counts again once inactive objects are
    // included.
    EXPECT_EQ(GameObject::findObjectsOfType<Mortal>(FindInactive::yes).size(), 2u);
}

TEST(TransformTest, WorldValuesFollowTheParent) {
    Log::setEcho(false);
    Engine engine{EngineConfig{.headless = true}};
    engine.loadScene(211);
    GameObject* parent = GameObject::create("P");
    GameObject* child = GameObject::create("C", parent);
    parent->transform.setLocalPosition({10, 0, 0});
    parent->transform.setLocalRotation(90);
    parent->transform.setLocalScale({2, 2});
    child->transform.setLocalPosition({1, 0, 0});
    // The parent's scale, rotation and position apply in that order: (1, 0) doubles to (2, 0),
    // turns by 90 degrees to (0, 2) and moves to (10, 2).
    Vec3 p = child->transform.position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(child->transform.rotation(), 90, 1e-5);
    child->transform.setPosition(Vec2(10, -4));
    // The way back undoes them in reverse: (10, -4) less (10, 0) is (0, -4), turned by -90 degrees
    // it is (-4, 0), and halved it is (-2, 0).
    EXPECT_NEAR(child->transform.localPosition().x, -2, 1e-5);
    // 180 about y mirrors left to right.
    child->transform.setLocalEulerAngles({0, 180, 0});
    // The parent's x scale of 2 times the mirrored child's -1.
    EXPECT_NEAR(child->transform.lossyScale().x, -2, 1e-5);
}

}  // namespace
}  // namespace hh
