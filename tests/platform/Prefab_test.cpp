// Copies of object trees: from a template object and from a registered prefab builder.
#include "platform/Prefab.h"

#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelJoint.h"
#include "platform/render/SpriteRenderer.h"
#include "support/HeadlessEngine.h"

namespace hh {
namespace {

// Counts the runs of Blast::onCreate over templates and copies alike, so a test can tell how many
// objects woke.
int g_created = 0;

// A game-style component: plain fields are copied for free; declared references are re-pointed.
class Blast : public Component {
public:
    float power = 1;
    std::string label = "boom";
    std::vector<float> steps;
    GameObject* smoke = nullptr;  // inside the tree
    GameObject* world = nullptr;  // outside it
    Rigidbody* bodyRb = nullptr;  // inside the tree
    // Keeps the power seen at the moment of waking; -1 means the hook has not run. A copy that
    // woke before its settings arrived would show the default 1 here.
    float seenPowerOnCreate = -1;
    void onCreate() override {
        ++g_created;
        seenPowerOnCreate = power;
    }
    // `steps` is not listed, yet a copy has it, because plain members come over with the
    // component. The three pointers must be listed: a copied pointer that is not declared would go
    // on pointing into the template's tree.
    void inspect(Inspector& in) override {
        in.field("power", power);
        in.ref("smoke", smoke);
        in.ref("world", world);
        in.ref("bodyRb", bodyRb);
    }
};

// Holds something a copy must not share: it cannot be copied, and says so.
class Handle : public Component {
public:
    // The unique_ptr member removes the implicit copy constructor, and that alone makes this
    // component impossible to copy.
    std::unique_ptr<int> owned = std::make_unique<int>(3);
};

class PrefabTest : public test::HeadlessEngineTest {
protected:
    // The counter is a global that outlives a test, so the counts below need it back at zero
    // first.
    void SetUp() override { g_created = 0; }
    // One step is a frame of 0.02 seconds, so step(50) runs one second.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine().runFrame(0.02);
    }

    // A small truck: body with a box, a wheel child on a joint, smoke with a sprite, a blast script.
    GameObject* truckTemplate(GameObject* outside) {
        // Builds the tree with settings chosen to be recognised in a copy. The wheel is made
        // before the smoke, and the tests rely on that order when they take child(0) as the wheel.
        GameObject* car = GameObject::create("car01");
        car->transform.setPosition(Vec2{5, 3});
        auto* rb = car->addComponent<Rigidbody>();
        rb->setMass(250);
        rb->setGravityScale(0.5f);
        car->addComponent<BoxCollider>()->setSize({4, 1});
        GameObject* wheel = GameObject::create("front_wheel", car);
        wheel->transform.setLocalPosition({1.5f, -1, 0});
        auto* wrb = wheel->addComponent<Rigidbody>();
        wrb->setMass(40);
        auto* circle = wheel->addComponent<CircleCollider>();
        circle->setRadius(0.6f);
        circle->setCollisionGroup(-2);
        auto* j = car->addComponent<WheelJoint>();
        j->setAnchor({1.5f, -1});
        // The joint refers to a body on another object of the same tree, so a copy has to swap it
        // for the copied wheel's body.
        j->setConnectedBody(wrb);
        j->setSuspension({0.5f, 3, 90});
        GameObject* smoke = GameObject::create("smoke", car);
        auto* sprite = smoke->addComponent<SpriteRenderer>();
        sprite->sprite = "fx/smoke.svg";
        sprite->color = {0.5f, 0.5f, 0.5f, 0.8f};
        // The sprite's enabled flag and the object's active flag are separate states; both are
        // switched off so that the copy can be checked for each.
        sprite->setEnabled(false);
        smoke->setActive(false);
        auto* anim = car->addComponent<Animator>();
        anim->addState("idle");
        anim->addState("shake").tracks.push_back({Animator::Property::Alpha, smoke, {Animator::key(0, 1)}});
        auto* audio = car->addComponent<AudioSource>();
        audio->setPitch(1.5f);
        audio->setLoop(true);
        auto* b = car->addComponent<Blast>();
        b->power = 7;
        b->steps = {1, 2};
        b->smoke = smoke;
        b->world = outside;
        b->bodyRb = rb;
        return car;
    }
};

TEST_F(PrefabTest, ACopyHasTheTreeSettingsAndItsOwnReferences) {
    GameObject* ground = GameObject::create("ground");
    GameObject* car = truckTemplate(ground);
    step();
    // The template stands at (5, 3) and the copy is placed at (20, 3): the same height and 15
    // apart, which the last check of this test uses.
    GameObject* copy = Prefab::instantiate(*car, Vec2{20, 3}, 0);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, car);
    EXPECT_EQ(copy->name, "car01");
    ASSERT_EQ(copy->childCount(), 2u);
    EXPECT_EQ(copy->child(0)->name, "front_wheel");
    GameObject* smoke = copy->findChild("smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_FALSE(smoke->activeSelf());
    auto* sprite = smoke->getComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite, "fx/smoke.svg");
    EXPECT_FLOAT_EQ(sprite->color.a, 0.8f);
    EXPECT_FALSE(sprite->enabled());

    auto* b = copy->getComponent<Blast>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->power, 7);
    EXPECT_EQ(b->steps, (std::vector<float>{1, 2}));
    EXPECT_EQ(b->smoke, smoke);   // re-pointed inside the copy
    EXPECT_EQ(b->world, ground);  // kept: outside the copied tree
    // A declared reference may name a component as well as an object; here it must become the body
    // on the copy's own root.
    EXPECT_EQ(b->bodyRb, copy->getComponent<Rigidbody>());
    EXPECT_EQ(b->seenPowerOnCreate, 7);  // it woke once complete, with its settings

    auto* rb = copy->getComponent<Rigidbody>();
    EXPECT_EQ(rb->mass(), 250);
    EXPECT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_TRUE(rb->simulated());
    EXPECT_NE(rb, car->getComponent<Rigidbody>());
    // The wheel keeps its local offset of 1.5 under the new root: 20 + 1.5 = 21.5.
    EXPECT_NEAR(copy->child(0)->transform.position().x, 21.5f, 1e-4f);
    EXPECT_EQ(copy->child(0)->getComponent<CircleCollider>()->radius(), 0.6f);
    EXPECT_EQ(copy->child(0)->getComponent<CircleCollider>()->collisionGroup(), -2);

    auto* j = copy->getComponent<WheelJoint>();
    // If this still named the template's wheel, the joint would tie the two trucks together.
    EXPECT_EQ(j->connectedBody(), copy->child(0)->getComponent<Rigidbody>());
    EXPECT_EQ(j->suspension().frequency, 3);
    auto* anim = copy->getComponent<Animator>();
    anim->play("shake");
    EXPECT_EQ(anim->currentState(), "shake");
    // Playing a state on the copy must leave the template's animator in idle, which shows that
    // they don't share their playing state.
    EXPECT_EQ(car->getComponent<Animator>()->currentState(), "idle");
    auto* audio = copy->getComponent<AudioSource>();
    EXPECT_EQ(audio->pitch(), 1.5f);
    EXPECT_TRUE(audio->loop());
    EXPECT_NE(audio, car->getComponent<AudioSource>());

    step();
    EXPECT_TRUE(j->built());
    EXPECT_TRUE(car->getComponent<WheelJoint>()->built());
    // A truck has two bodies, its own and the wheel's, so two trucks make four; the ground object
    // has no Rigidbody and adds none.
    EXPECT_EQ(PhysicsWorld::current().bodyCount(), 4u);
    // Two trucks, two bodies each: the copy falls on its own, apart from the original.
    step(50);
    // Both trucks fall freely from the same height, so the gap stays 20 - 5 = 15 unless something
    // joins them or makes them collide.
    EXPECT_NEAR(copy->transform.position().x - car->transform.position().x, 15, 0.01f);
}

TEST_F(PrefabTest, AHiddenTemplateGivesAHiddenCopyThatWakesWhenShown) {
    GameObject* tmpl = GameObject::create("blastTemplate");
    // Hidden before the component is added, so the template's own Blast doesn't wake and the
    // counter stays at 0.
    tmpl->setActive(false);
    tmpl->addComponent<Blast>()->power = 2;
    step();
    GameObject* copy = Prefab::instantiate(*tmpl);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(g_created, 0);
    copy->setActive(true);
    // The one run belongs to the copy, since the template is still hidden. The hook then sees 2,
    // the template's power, not the default 1.
    EXPECT_EQ(g_created, 1);
    EXPECT_EQ(copy->getComponent<Blast>()->seenPowerOnCreate, 2);
}

TEST_F(PrefabTest, AComponentThatCannotBeCopiedIsLeftOutAndLogged) {
    GameObject* o = GameObject::create("odd");
    o->addComponent<Handle>();
    // A second component that can be copied shows that the refused one doesn't stop the rest of
    // the object from being copied.
    o->addComponent<Blast>();
    GameObject* copy = Prefab::instantiate(*o);
    EXPECT_EQ(copy->getComponent<Handle>(), nullptr);
    EXPECT_NE(copy->getComponent<Blast>(), nullptr);
    EXPECT_TRUE(Log::contains("Copy of odd: Handle cannot be copied"));
}

TEST_F(PrefabTest, ACopyPlacedInsideItsOriginalCopiesTheOriginalOnce) {
    GameObject* tree = GameObject::create("tree");
    GameObject::create("branch", tree);
    // The new parent is part of the tree being copied. If the copy were attached while the
    // children were still being walked, the walk would meet the copy under branch and copy it
    // again.
    GameObject* copy = Prefab::instantiate(*tree, tree->child(0));
    EXPECT_EQ(copy->parent(), tree->child(0));
    ASSERT_EQ(copy->childCount(), 1u);
    EXPECT_EQ(copy->child(0)->name, "branch");
    // The original branch now holds the copy, but the copied branch must be empty, as the original
    // was before the call.
    EXPECT_EQ(copy->child(0)->childCount(), 0u);
}

// Explodes on its first hit: a copy of the blast template appears where the truck was.
class Exploder : public Component {
public:
    GameObject* blastTemplate = nullptr;
    GameObject* made = nullptr;
    void onCollisionEnter(const Collision&) override {
        // `made` doubles as the guard: later contacts find it set and make no further copy. The
        // call comes from inside a contact callback, while the physics step is still at work.
        if (!made) made = Prefab::instantiate(*blastTemplate, gameObject->transform.position().xy(), 0);
    }
};

TEST_F(PrefabTest, ACopyMadeDuringAContactJoinsTheWorldAfterTheStep) {
    GameObject* ground = GameObject::create("ground");
    // The box is 1 high around y = 0, so its top is at 0.5. A circle of radius 0.5 lying on it has
    // its centre at y = 1, the height expected below.
    ground->addComponent<BoxCollider>()->setSize({50, 1});
    GameObject* blast = GameObject::create("bodyCarExident");  // a wreck parked far off
    blast->transform.setPosition(Vec2{100, 0});
    auto* wreck = blast->addComponent<Rigidbody>();
    wreck->setMass(5);
    // A static body stays where it is put, so the copy's height still tells where the car was at
    // the hit.
    wreck->setBodyType(RigidbodyType::Static);
    blast->addComponent<BoxCollider>()->setSize({2, 1});
    GameObject* car = GameObject::create("car");
    car->transform.setPosition(Vec2{0, 2});
    car->addComponent<Rigidbody>();
    car->addComponent<CircleCollider>()->setRadius(0.5f);
    auto* ex = car->addComponent<Exploder>();
    ex->blastTemplate = blast;
    // 60 frames of 0.02 seconds give 1.2 seconds, time for the car to drop one unit and touch the
    // ground.
    step(60);
    ASSERT_NE(ex->made, nullptr);
    EXPECT_NEAR(ex->made->transform.position().y, 1, 0.1f);  // where the car came to rest on the ground
    // The body was asked for during a step, so being simulated by now shows that it did enter the
    // world afterwards.
    EXPECT_TRUE(ex->made->getComponent<Rigidbody>()->simulated());
    EXPECT_EQ(ex->made->getComponent<Rigidbody>()->mass(), 5);
}

// A namespace-scope object, so the builder is registered under its name before the tests run. It
// sets power after addComponent returns, so the tree must not wake until the builder is done;
// otherwise onCreate would record 1, not 11.
Prefab::Entry decoration("tree", [](Scene& scene, GameObject* parent) {
    GameObject* root = scene.createObject("tree", parent);
    root->addComponent<Blast>()->power = 11;
    scene.createObject("leaves", root)->addComponent<SpriteRenderer>()->sprite = "fx/leaf.svg";
    return root;
});

TEST_F(PrefabTest, RegisteredBuildersMakeTreesByName) {
    GameObject* road = GameObject::create("road");
    step();
    EXPECT_TRUE(Prefab::has("tree"));
    GameObject* a = Prefab::instantiate("tree", road);
    GameObject* b = Prefab::instantiate("tree", road);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(road->childCount(), 2u);
    EXPECT_EQ(a->findChild("leaves")->getComponent<SpriteRenderer>()->sprite, "fx/leaf.svg");
    EXPECT_EQ(a->getComponent<Blast>()->seenPowerOnCreate, 11);  // woke after the builder set it
    // Two calls, two trees, one Blast in each: a shared or cached tree would give 1.
    EXPECT_EQ(g_created, 2);
    // An unknown name gives null and a log line, not an exception, so a caller has to check the
    // result.
    EXPECT_EQ(Prefab::instantiate("bush", road), nullptr);
    EXPECT_TRUE(Log::contains("No prefab named bush"));
}

}  // namespace
}  // namespace hh
