// Building the world anew mid-play: a resting stack on the ground, a lone box asleep, a driven wheel on
// its chassis, a ground trigger around the stack and a kinematic trigger on the ground all carry on
// as they were. Poses and velocities are kept exactly, nothing enters or leaves, the joint holds,
// the steps after it follow the world left alone, and two identical runs agree to the bit.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Collision.h"

namespace hh {
namespace {

// Counts the enter and exit events an object receives.
class Events : public Component {
public:
    std::vector<std::string> log;
    int stays = 0;
    void onTriggerEnter(Collider* o) override { log.push_back("trigger enter " + o->gameObject->name); }
    void onTriggerStay(Collider*) override { ++stays; }
    void onTriggerExit(Collider* o) override { log.push_back("trigger exit " + o->gameObject->name); }
    void onCollisionEnter(const Collision& c) override {
        log.push_back("collision enter " + c.gameObject->name);
    }
    void onCollisionStay(const Collision&) override { ++stays; }
    void onCollisionExit(const Collision& c) override {
        log.push_back("collision exit " + c.gameObject->name);
    }
};

struct Pose {
    Vec2 position;
    float rotation;
    Vec2 velocity;
    float spin;
    bool awake;
    bool operator==(const Pose&) const = default;
};

// The scene, in an engine of its own so runs can be set side by side.
struct Scene {
    Engine engine{EngineConfig{true}};
    std::vector<Rigidbody*> bodies;
    std::vector<Events*> watchers;
    Rigidbody* lone = nullptr;
    Rigidbody* chassis = nullptr;
    Rigidbody* wheel = nullptr;
    WheelJoint* joint = nullptr;

    Rigidbody* box(const std::string& name, Vec2 at, Vec2 size, float mass) {
        GameObject* o = GameObject::create(name);
        o->transform.setPosition(Vec3(at, 0));
        auto* rb = o->addComponent<Rigidbody>();
        rb->setMass(mass);
        o->addComponent<BoxCollider>()->setSize(size);
        watchers.push_back(o->addComponent<Events>());
        bodies.push_back(rb);
        return rb;
    }

    GameObject* trigger(const std::string& name, Vec2 at, Vec2 size, bool kinematic) {
        GameObject* o = GameObject::create(name);
        o->transform.setPosition(Vec3(at, 0));
        if (kinematic) o->addComponent<Rigidbody>()->setBodyType(RigidbodyType::Kinematic);
        auto* b = o->addComponent<BoxCollider>();
        b->setSize(size);
        b->setTrigger(true);
        watchers.push_back(o->addComponent<Events>());
        return o;
    }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            Engine::current().runFrame(0.02);
    }

    void build() {
        GameObject::create("ground")->addComponent<EdgeCollider>()->setPoints({{-20, 0}, {40, 0}});
        for (int i = 0; i < 4; ++i)
            box("crate" + std::to_string(i), {0, 0.5f + static_cast<float>(i)}, {1, 1}, 1);
        lone = box("lone", {-10, 0.5f}, {1, 1}, 1);
        chassis = box("chassis", {8, 1.6f}, {3, 0.5f}, 20);
        GameObject* w = GameObject::create("wheel");
        w->transform.setPosition(Vec3(9, 0.5f, 0));
        wheel = w->addComponent<Rigidbody>();
        wheel->setMass(2);
        w->addComponent<CircleCollider>()->setRadius(0.5f);
        watchers.push_back(w->addComponent<Events>());
        bodies.push_back(wheel);
        joint = chassis->gameObject->addComponent<WheelJoint>();
        joint->setAnchor({1, -1.1f});
        joint->setConnectedBody(wheel);
        joint->setSuspension({0.7f, 4, 90});
        joint->setUseMotor(true);
        joint->setMotor({-200, 500});                  // rolls towards +x
        trigger("zone", {0, 1}, {3, 3}, false);        // around the stack's foot
        trigger("scanner", {-4, 0}, {2, 0.4f}, true);  // over the ground line only
    }

    std::vector<Pose> poses() const {
        std::vector<Pose> out;
        for (const Rigidbody* rb : bodies)
            out.push_back(
                {rb->position(), rb->rotation(), rb->velocity(), rb->angularVelocity(), rb->isAwake()});
        return out;
    }

    int touching() const {
        int n = 0;
        for (const b2Contact* c = PhysicsWorld::current().box2d().GetContactList(); c; c = c->GetNext())
            n += c->IsTouching() ? 1 : 0;
        return n;
    }

    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const Events* w : watchers)
            for (const std::string& line : w->log)
                out.push_back(w->gameObject->name + ": " + line);
        return out;
    }
    void clearEvents() {
        for (Events* w : watchers)
            w->log.clear();
    }
    int stays() const {
        int n = 0;
        for (const Events* w : watchers)
            n += w->stays;
        return n;
    }
};

TEST(Compaction, EverythingCarriesOnWithNoEventsAndTheJointHolds) {
    Scene s;
    s.build();
    s.step(120);  // the stack settles, the lone box falls asleep, the truck rolls
    ASSERT_FALSE(s.lone->isAwake());
    ASSERT_TRUE(s.chassis->isAwake());
    ASSERT_TRUE(s.joint->built());
    const std::vector<Pose> before = s.poses();
    const int touchingBefore = s.touching();
    const int proxiesBefore = PhysicsWorld::current().box2d().GetProxyCount();
    s.clearEvents();

    PhysicsWorld::current().compact();

    EXPECT_EQ(s.poses(), before);
    EXPECT_EQ(s.touching(), touchingBefore);
    EXPECT_EQ(PhysicsWorld::current().box2d().GetProxyCount(), proxiesBefore);
    EXPECT_TRUE(s.joint->built());
    EXPECT_FALSE(s.lone->isAwake());

    const int staysBefore = s.stays();
    s.step(1);
    EXPECT_EQ(s.events(), std::vector<std::string>{});
    EXPECT_GT(s.stays(), staysBefore);  // the pairs in touch are still delivered as staying

    const Vec2 start = s.chassis->position();
    s.step(100);
    EXPECT_EQ(s.events(), std::vector<std::string>{});
    EXPECT_TRUE(s.joint->built());
    EXPECT_GT(s.chassis->position().x, start.x + 1);  // still driven by its wheel
    // The wheel stays on its axis through the anchor (the axis turns with the chassis).
    const Vec2 anchor = s.chassis->gameObject->transform.transformPoint(Vec2{1, -1.1f});
    const float turn = s.chassis->rotation() * kDegToRad;
    const Vec2 off = s.wheel->position() - anchor;
    EXPECT_NEAR(off.x * std::cos(turn) + off.y * std::sin(turn), 0, 0.01f);
    EXPECT_NEAR(s.joint->jointTranslation(), 0, 0.3f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(s.bodies[static_cast<size_t>(i)]->position().x, 0, 1e-3f) << i;
        EXPECT_NEAR(s.bodies[static_cast<size_t>(i)]->position().y, 0.5f + static_cast<float>(i), 0.05f) << i;
    }
    EXPECT_FALSE(s.lone->isAwake());

    // Pairs counted once each: lifted off, the lone box leaves the ground at the next step.
    s.lone->gameObject->transform.setPosition(Vec3(-10, 3, 0));
    s.step(1);
    EXPECT_EQ(s.events(), std::vector<std::string>{"lone: collision exit ground"});
}

// The same scene run for `before` steps, compacted (or not), then run for `after` steps.
std::vector<Pose> runScene(bool compact, int before, int after) {
    Scene scene;
    scene.build();
    scene.step(before);
    if (compact) PhysicsWorld::current().compact();
    scene.step(after);
    return scene.poses();
}

// The first step after the rebuild starts from the impulses the contacts and the joint had: a resting
// stack and a driven truck move on as in the world left alone, not sagging into a cold solve.
TEST(Compaction, TheFirstStepAfterItStartsWarm) {
    const std::vector<Pose> rebuilt = runScene(true, 120, 1);
    const std::vector<Pose> plain = runScene(false, 120, 1);
    ASSERT_EQ(rebuilt.size(), plain.size());
    for (size_t i = 0; i < rebuilt.size(); ++i) {
        EXPECT_NEAR(rebuilt[i].velocity.x, plain[i].velocity.x, 1e-3f) << i;
        EXPECT_NEAR(rebuilt[i].velocity.y, plain[i].velocity.y, 1e-3f) << i;
        EXPECT_NEAR(rebuilt[i].spin, plain[i].spin, 0.05f) << i;
    }
}

TEST(Compaction, RunsAreDeterministicAndFollowTheWorldLeftAlone) {
    const std::vector<Pose> a = runScene(true, 60, 150);
    const std::vector<Pose> b = runScene(true, 60, 150);
    EXPECT_EQ(a, b);
    // Box2D solves the fresh world's contacts in another order: the bodies agree to float detail.
    const std::vector<Pose> plain = runScene(false, 60, 150);
    ASSERT_EQ(a.size(), plain.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].position.x, plain[i].position.x, 0.01f) << i;
        EXPECT_NEAR(a[i].position.y, plain[i].position.y, 0.01f) << i;
        EXPECT_NEAR(a[i].rotation, plain[i].rotation, 0.5f) << i;
        EXPECT_EQ(a[i].awake, plain[i].awake) << i;
    }
}

// A long ground of thousands of pieces with balls rolling fast along it makes contacts all the time:
// the world builds itself anew between steps (its contacts with the step after), and the balls roll
// on in touch without an event. Behind them a box asleep on the ground stays asleep, and a stack
// kept awake stays at rest, its contacts starting from the impulses they had rather than sagging.
TEST(Compaction, ABusyLargeWorldRebuildsItselfUnnoticed) {
    Engine engine{EngineConfig{true}};
    // Two thousand pieces all but fill a broadphase tree's store of 4096 nodes: the rebuild's
    // tree takes a bigger one ahead for the balls' shapes.
    std::vector<Vec2> road;
    for (int i = 0; i <= 2000; ++i)
        road.push_back({static_cast<float>(i) * 0.5f, 0});
    GameObject::create("ground")->addComponent<EdgeCollider>()->setPoints(road);
    std::vector<Rigidbody*> balls;
    std::vector<Events*> watchers;
    for (int i = 0; i < 40; ++i) {
        GameObject* o = GameObject::create("ball" + std::to_string(i));
        o->transform.setPosition(Vec3(10 + 3 * static_cast<float>(i), 0.5f, 0));
        auto* rb = o->addComponent<Rigidbody>();
        rb->setDrag(0);
        rb->setAngularDrag(0);
        o->addComponent<CircleCollider>()->setRadius(0.5f);
        watchers.push_back(o->addComponent<Events>());
        balls.push_back(rb);
    }
    auto box = [&](const std::string& name, Vec2 at) {
        GameObject* o = GameObject::create(name);
        o->transform.setPosition(Vec3(at, 0));
        auto* rb = o->addComponent<Rigidbody>();
        o->addComponent<BoxCollider>()->setSize({1, 1});
        watchers.push_back(o->addComponent<Events>());
        return rb;
    };
    Rigidbody* sleeper = box("sleeper", {7, 0.5f});
    std::vector<Rigidbody*> stack;
    for (int i = 0; i < 4; ++i)
        stack.push_back(box("crate" + std::to_string(i), {3, 0.5f + static_cast<float>(i)}));
    auto step = [&] {
        for (Rigidbody* rb : stack)
            rb->wakeUp();
        Engine::current().runFrame(0.02);
    };
    for (int i = 0; i < 60; ++i)
        step();
    ASSERT_FALSE(sleeper->isAwake());
    for (Rigidbody* rb : balls) {
        rb->setVelocity({30, 0});
        rb->setAngularVelocity(-30 / 0.5f * kRadToDeg);  // rolling, not sliding
    }
    step();
    for (Events* w : watchers)
        w->log.clear();
    PhysicsWorld& world = PhysicsWorld::current();
    const uint64_t before = world.compactions();
    int steps = 0;
    while (world.compactions() == before && steps < 600) {
        step();
        ++steps;
    }
    ASSERT_GT(world.compactions(), before) << "after " << steps << " steps";
    float stackSpeed = 0;
    for (int i = 0; i < 5; ++i) {
        step();
        for (Rigidbody* rb : stack)
            stackSpeed = std::max(stackSpeed, std::fabs(rb->velocity().y));
    }
    EXPECT_LT(stackSpeed, 0.01f);
    EXPECT_FALSE(sleeper->isAwake());
    for (const Events* w : watchers)
        EXPECT_EQ(w->log, std::vector<std::string>{}) << w->gameObject->name;
    for (Rigidbody* rb : balls) {
        EXPECT_NEAR(rb->velocity().x, 30, 1);
        EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);
    }
}

}  // namespace
}  // namespace hh
