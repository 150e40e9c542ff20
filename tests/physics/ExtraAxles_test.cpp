// Extra axles: wheel joints on a body part without a body of its own belong to the nearest body above
// it, with anchors in the part's frame; a switched-off joint ties nothing to the world.
#include <cmath>

#include "PhysicsFixture.h"

namespace hh {
namespace {

class ExtraAxles : public PhysicsTest {
protected:
    // A chassis box at `at` with a child part "body2" placed under it.
    Rigidbody* chassis(Vec2 at, float mass = 10) {
        GameObject* o = GameObject::create("body");
        o->transform.setPosition(Vec3(at, 0));
        auto* rb = o->addComponent<Rigidbody>();
        rb->setMass(mass);
        auto* box = o->addComponent<BoxCollider>();
        box->setSize({6, 1});
        box->setCollisionGroup(-1);
        return rb;
    }
    GameObject* part(GameObject* parent, const char* name, Vec2 local, float degrees) {
        GameObject* p = GameObject::create(name, parent);
        p->transform.setLocalPosition(Vec3(local, 0));
        p->transform.setLocalRotation(degrees);
        return p;
    }
    Rigidbody* wheel(const char* name, Vec2 at) {
        Rigidbody* w = ball(name, at, 0.4f, 1);
        w->gameObject->getComponent<CircleCollider>()->setCollisionGroup(-1);
        return w;
    }
    WheelJoint* joint(GameObject* on, Vec2 anchor, Rigidbody* to) {
        auto* j = on->addComponent<WheelJoint>();
        j->setAnchor(anchor);
        j->setConnectedBody(to);
        j->setSuspension({0.7f, 4, 90});
        return j;
    }
};

TEST_F(ExtraAxles, AnchorsAreInTheJointsOwnFrame) {
    struct Case {
        const char* what;
        int depth;  // 0: on the body; 1: on body2; 2: on a part under body2
        Vec2 partAt;
        float partAngle;
        Vec2 anchor;
        Vec2 world;  // where the anchor is in the world
    };
    const Case cases[] = {
        {"on the body", 0, {}, 0, {2, -1}, {2, -1}},
        {"on a shifted part", 1, {-2, 0.5f}, 0, {-1, -1}, {-3, -0.5f}},
        {"on a turned part", 1, {-2, 0}, 90, {1, 0}, {-2, 1}},
        {"two levels down", 2, {-1, 0}, 0, {-1, -1}, {-3, -1}},
    };
    for (const Case& c : cases) {
        Engine fresh{EngineConfig{true}};
        PhysicsWorld::current().setGravity({0, 0});
        Rigidbody* body = chassis({0, 0});
        GameObject* on = body->gameObject;
        for (int d = 0; d < c.depth; ++d)
            on = part(on, d == 0 ? "body2" : "axle", c.partAt, c.partAngle);
        Rigidbody* w = wheel("back_wheel2", {-2.5f, -0.5f});
        WheelJoint* j = joint(on, c.anchor, w);
        step();
        ASSERT_TRUE(j->built()) << c.what;
        EXPECT_EQ(j->attachedRigidbody(), body) << c.what;
        // Auto-configured: the wheel's anchor is the same world point, in the wheel's frame.
        Vec2 got = w->gameObject->transform.transformPoint(j->connectedAnchor());
        EXPECT_NEAR(got.x, c.world.x, 1e-4f) << c.what;
        EXPECT_NEAR(got.y, c.world.y, 1e-4f) << c.what;
    }
}

TEST_F(ExtraAxles, ASixWheelTruckRidesOnItsSecondPartsAxles) {
    groundLine(-50, 50, 0);
    Rigidbody* body = chassis({0, 2});
    GameObject* body2 = part(body->gameObject, "body2", {-1.5f, 0}, 0);
    const float xs[] = {2.5f, -0.5f};      // main axles on the body
    const float extra[] = {-0.5f, -1.5f};  // extra axles on body2, in its frame
    for (float x : xs)
        joint(body->gameObject, {x, -1}, wheel("wheel", {x, 1}));
    std::vector<std::pair<WheelJoint*, Rigidbody*>> extras;
    for (float x : extra) {
        Rigidbody* w = wheel("extra", {-1.5f + x, 1});
        extras.emplace_back(joint(body2, {x, -1}, w), w);
    }
    body->setVelocity({3, 0});
    step(150);
    for (auto& [j, w] : extras) {
        ASSERT_TRUE(j->built());
        // The wheel stays on its axle line: across the axis it is where body2's anchor is.
        Vec2 anchor = body2->transform.transformPoint(j->anchor());
        Vec2 at = w->position();
        float across = (at.x - anchor.x) * std::cos(body->rotation() * kDegToRad) +
                       (at.y - anchor.y) * std::sin(body->rotation() * kDegToRad);
        EXPECT_NEAR(across, 0, 0.05f);
        EXPECT_GT(at.y, 0.3f);  // on the ground, not through it
    }
    EXPECT_GT(body->position().x, 1.0f);  // it rolled on
    EXPECT_NEAR(body->rotation(), 0, 5);
}

TEST_F(ExtraAxles, ASwitchedOffThirdJointTiesNothing) {
    groundLine(-50, 50, 0);
    Rigidbody* body = chassis({0, 1.6f});
    joint(body->gameObject, {2.5f, -1}, wheel("front_wheel", {2.5f, 0.6f}));
    joint(body->gameObject, {-2.5f, -1}, wheel("back_wheel", {-2.5f, 0.6f}));
    // The two-axle truck still carries a third joint, switched off, with no wheel.
    auto* third = body->gameObject->addComponent<WheelJoint>();
    third->setEnabled(false);
    step(25);
    body->setVelocity({4, 0});
    step(50);
    EXPECT_FALSE(third->built());
    EXPECT_GT(body->position().x, 2.0f);  // rolled away: not held at a world point
    // Wired while off, it still stays out of the world until it is switched on.
    Rigidbody* spare = wheel("back_wheel2", {body->position().x, 0.6f});
    third->setConnectedBody(spare);
    third->setAnchor({0, -1});
    step();
    EXPECT_FALSE(third->built());
    third->setEnabled(true);
    step();
    EXPECT_TRUE(third->built());
    EXPECT_EQ(third->connectedBody(), spare);
}

TEST_F(ExtraAxles, APartWithNoBodyAboveItJoinsNothing) {
    GameObject* loose = GameObject::create("body2");
    WheelJoint* j = joint(loose, {0, -1}, wheel("w", {0, -1}));
    step(3);
    EXPECT_FALSE(j->built());
    EXPECT_EQ(j->attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace hh
