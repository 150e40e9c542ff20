// Each engine keeps its own enabled components, input, random numbers, log and service settings:
// what one engine's objects or callers do is never seen by another, one after the other or nested.
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Reachability.h"
#include "platform/services/RemoteConfig.h"
#include "platform/ui/Button.h"

namespace hh {
namespace {

// Game code may read a component's engine state but cannot make the key that changes it.
static_assert(!std::is_default_constructible_v<EngineKey>);

EngineConfig headless() {
    EngineConfig config;
    config.headless = true;
    config.settings.logEcho = false;
    return config;
}

// A sprite, a button and a camera, on one object of the engine's kept scene.
struct Pieces {
    SpriteRenderer* sprite;
    Button* button;
    Camera* camera;
};
Pieces addPieces(Engine& engine, const char* name) {
    GameObject* o = engine.persistentScene().createObject(name);
    return {o->addComponent<SpriteRenderer>(), o->addComponent<Button>(), o->addComponent<Camera>()};
}

void expectSeesOnly(const Pieces& p) {
    EXPECT_EQ(SpriteRenderer::all(), std::vector<SpriteRenderer*>{p.sprite});
    EXPECT_EQ(Selectable::all(), std::vector<Selectable*>{p.button});
    EXPECT_EQ(Camera::main(), p.camera);
}

// Reads the held key from inside its own engine's frame, as a game component would.
class KeyWatcher : public Component {
public:
    bool held = false;
    void onFrame() override { held = Input::key(Key::Right); }
};

TEST(EngineContextTest, EnginesOneAfterTheOtherEachSeeOnlyTheirOwnComponentsAndLog) {
    {
        Engine first(headless());
        Pieces p = addPieces(first, "First");
        expectSeesOnly(p);
        Log::write("first engine's line");
        EXPECT_TRUE(Log::contains("first engine's line"));
    }
    Engine second(headless());
    EXPECT_TRUE(SpriteRenderer::all().empty());
    EXPECT_TRUE(Selectable::all().empty());
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_FALSE(Log::contains("first engine's line"));
    Pieces p = addPieces(second, "Second");
    expectSeesOnly(p);
}

TEST(EngineContextTest, NestedEnginesKeepTheirOwnComponentsInputRandomNumbersLogAndSettings) {
    Engine outer(headless());
    Pieces outerPieces = addPieces(outer, "Outer");
    auto* outerWatcher = outer.persistentScene().createObject("Watch")->addComponent<KeyWatcher>();
    Random::seed(7);
    NetworkReachability::setOverride(Reachability::NotReachable);
    RemoteConfig::setUrl("http://127.0.0.1:1/outer");

    Engine inner(headless());  // current from here on, until the scope below
    Pieces innerPieces = addPieces(inner, "Inner");
    auto* innerWatcher = inner.persistentScene().createObject("Watch")->addComponent<KeyWatcher>();
    expectSeesOnly(innerPieces);
    // The inner engine starts from the launch settings, not from what the outer one was given.
    EXPECT_FALSE(RemoteConfig::url().has_value());
    EXPECT_NE(NetworkReachability::current(), Reachability::NotReachable);
    EXPECT_EQ(Random::state().seed, Random::kDefaultSeed);
    Random::seed(7);
    int innerFirst = Random::range(0, 1 << 30);
    Log::write("inner engine's line");

    {
        Engine::Scope scope(outer);
        expectSeesOnly(outerPieces);
        EXPECT_EQ(RemoteConfig::url(), "http://127.0.0.1:1/outer");
        EXPECT_EQ(NetworkReachability::current(), Reachability::NotReachable);
        EXPECT_FALSE(Log::contains("inner engine's line"));
        // The inner engine's draw did not move the outer engine's numbers on.
        EXPECT_EQ(Random::state().draws, 0u);
        EXPECT_EQ(Random::range(0, 1 << 30), innerFirst);
        Input::queueKey(Key::Right, true);
    }
    expectSeesOnly(innerPieces);
    EXPECT_EQ(Random::state().draws, 1u);

    outer.runHeadlessFrame();
    inner.runHeadlessFrame();
    EXPECT_TRUE(outerWatcher->held);
    EXPECT_FALSE(innerWatcher->held);
    EXPECT_FALSE(Input::key(Key::Right));  // the inner engine is current again after both frames
    {
        Engine::Scope scope(outer);
        EXPECT_TRUE(Input::key(Key::Right));
    }
}

TEST(EngineContextTest, DestroyingTheEnginesInTheOrderTheyWereMadeLeavesNoneCurrent) {
    auto first = std::make_unique<Engine>(headless());
    auto second = std::make_unique<Engine>(headless());
    first.reset();
    ASSERT_TRUE(Engine::hasCurrent());
    EXPECT_EQ(&Engine::current(), second.get());
    second.reset();
    EXPECT_FALSE(Engine::hasCurrent());

    // A scope whose engine to put back has gone in the meantime puts back the newest one alive.
    auto kept = std::make_unique<Engine>(headless());
    auto brief = std::make_unique<Engine>(headless());
    {
        Engine::Scope scope(*kept);
        brief.reset();
        EXPECT_EQ(&Engine::current(), kept.get());
    }
    EXPECT_EQ(&Engine::current(), kept.get());
}

}  // namespace
}  // namespace hh
