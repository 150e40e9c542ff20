// Bodies: drags, gravity scale, explicit mass across collider changes, force and impulse units,
// freeze constraints, teleporting and the pose written back after each step.
#include <cmath>
#include <limits>

#include "PhysicsFixture.h"

namespace hh {
namespace {

constexpr float kH = 0.02f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class Bodies : public PhysicsTest {};

TEST_F(Bodies, LinearDragDividesVelocityEachStep) {
    struct Case {
        float drag, v0;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{10, 3}, Case{50, -2}}) {
        Rigidbody* rb = ball("b", {0, 0});
        rb->setGravityScale(0);
        rb->setDrag(c.drag);
        rb->setVelocity({c.v0, 0});
        step();
        EXPECT_NEAR(rb->velocity().x, c.v0 / (1 + kH * c.drag), 1e-6) << "drag " << c.drag;
        rb->gameObject->setActive(false);
    }
}

TEST_F(Bodies, AngularDragDefaultsToFivePercent) {
    Rigidbody* rb = ball("b", {0, 0});
    rb->setGravityScale(0);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 0.05f);
    rb->setAngularVelocity(10 * kRadToDeg);
    step();
    EXPECT_NEAR(rb->angularVelocity() * kDegToRad, 9.9900093f, 1e-5);
}

TEST_F(Bodies, GravityScaleMultipliesGravity) {
    for (float s : {0.0f, 0.5f, 1.0f, 1.4f, -1.0f}) {
        Rigidbody* rb = ball("b", {0, 100});
        rb->setGravityScale(s);
        step();
        EXPECT_NEAR(rb->velocity().y, -9.81f * s * kH, 1e-5) << "scale " << s;
        rb->gameObject->setActive(false);
    }
}

TEST_F(Bodies, MassStaysAsSetWhenCollidersChange) {
    GameObject* o = GameObject::create("body");
    auto* rb = o->addComponent<Rigidbody>();
    rb->setMass(5);
    auto* box = o->addComponent<BoxCollider>();
    box->setSize({4, 1});
    box->setOffset({0.3f, 0.1f});
    // A density-1 4×1 box at (0.3, 0.1) has I(com) 5.6667 at mass 4; at mass 5 it is 7.0833.
    EXPECT_NEAR(rb->inertia(), 7.0833f, 1e-3);
    auto* circle = o->addComponent<CircleCollider>();
    EXPECT_FLOAT_EQ(rb->mass(), 5);
    circle->setRadius(2);
    o->transform.setLocalScale({2, 2});
    box->setSize({1, 1});
    EXPECT_FLOAT_EQ(rb->mass(), 5);
    circle->setEnabled(false);
    EXPECT_FLOAT_EQ(rb->mass(), 5);
    // The engine's own view of the mass, through an impulse: Δv = J / m.
    rb->setGravityScale(0);
    rb->addForce({10, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5);
}

TEST_F(Bodies, ForceTorqueAndImpulseUnits) {
    // A circle of radius 1 with mass π has inertia π/2.
    Rigidbody* rb = ball("b", {0, 0}, 1, kPi);
    rb->setGravityScale(0);
    rb->setAngularDrag(0);
    rb->addForce({0, 35}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().y, 11.1408f, 1e-4);
    rb->setVelocity({});
    rb->addTorque(10);
    step();
    EXPECT_NEAR(rb->angularVelocity() * kDegToRad, 0.12732f, 1e-5);
    rb->setAngularVelocity(0);
    rb->addTorque(rb->inertia() * 90 * kDegToRad, ForceMode::Impulse);
    EXPECT_NEAR(rb->angularVelocity(), 90, 1e-3);
    rb->setAngularVelocity(0);
    rb->addForce({kPi, 0});  // a force acts over the next step only
    step();
    EXPECT_NEAR(rb->velocity().x, kH, 1e-6);
    step();
    EXPECT_NEAR(rb->velocity().x, kH, 1e-6);
}

TEST_F(Bodies, FreezeRotationStopsASpinningWheelAndRemovingFreesIt) {
    Rigidbody* rb = ball("wheel", {0, 0});
    rb->setGravityScale(0);
    rb->setAngularVelocity(720);
    step();
    rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    float angle = rb->rotation();
    rb->addTorque(50);
    step(5);
    EXPECT_FLOAT_EQ(rb->angularVelocity(), 0);
    EXPECT_FLOAT_EQ(rb->rotation(), angle);
    rb->setConstraints(RigidbodyConstraints::None);
    rb->addTorque(50);
    step();
    EXPECT_GT(rb->angularVelocity(), 0);
}

TEST_F(Bodies, ConstraintFlagsHoldWhatTheyFreeze) {
    struct Case {
        RigidbodyConstraints flags;
        bool movesX, movesY, turns;
    };
    using C = RigidbodyConstraints;
    for (Case c : {Case{C::None, true, true, true}, Case{C::FreezePositionX, false, true, true},
                   Case{C::FreezePositionY, true, false, true}, Case{C::FreezePosition, false, false, true},
                   Case{C::FreezePositionY | C::FreezeRotation, true, false, false},
                   Case{C::FreezeAll, false, false, false}}) {
        Rigidbody* rb = ball("b", {0, 0});
        rb->setConstraints(c.flags);
        rb->setVelocity({3, 3});
        rb->setAngularVelocity(90);
        step(25);
        Vec2 p = rb->position();
        int flags = static_cast<int>(c.flags);
        EXPECT_EQ(std::fabs(p.x) > 0.05f, c.movesX) << "flags " << flags << " x " << p.x;
        EXPECT_EQ(std::fabs(p.y) > 0.05f, c.movesY) << "flags " << flags << " y " << p.y;
        EXPECT_EQ(std::fabs(rb->rotation()) > 1, c.turns) << "flags " << flags;
        rb->gameObject->setActive(false);
    }
}

TEST_F(Bodies, RemovingConstraintsLetsAFrozenBodyFall) {
    Rigidbody* rb = ball("b", {0, 10});
    rb->setConstraints(RigidbodyConstraints::FreezeAll);
    step(10);
    EXPECT_NEAR(rb->position().y, 10, 1e-3);
    rb->setConstraints(RigidbodyConstraints::None);
    step(10);
    EXPECT_LT(rb->position().y, 9.9f);
}

TEST_F(Bodies, PoseIsWrittenBackAndMovingTheObjectTeleportsTheBody) {
    GameObject* parent = GameObject::create("truck");
    parent->transform.setPosition(Vec3(100, 0, 0));
    GameObject* o = GameObject::create("body", parent);
    o->transform.setLocalPosition({1, 2, 0});
    auto* rb = o->addComponent<Rigidbody>();
    o->addComponent<CircleCollider>();
    rb->setGravityScale(0);
    rb->setAngularDrag(0);
    rb->setVelocity({5, 0});
    rb->setAngularVelocity(45);
    step(10);
    EXPECT_NEAR(o->transform.position().x, 101 + 5 * 0.2f, 1e-4);
    EXPECT_NEAR(o->transform.localPosition().x, 1 + 5 * 0.2f, 1e-4);
    EXPECT_NEAR(o->transform.rotation(), 9, 1e-3);
    o->transform.setPosition(Vec3(-20, 7, 0));
    o->transform.setRotation(30);
    EXPECT_NEAR(rb->position().x, -20, 1e-5);
    EXPECT_NEAR(rb->position().y, 7, 1e-5);
    EXPECT_NEAR(rb->rotation(), 30, 1e-4);
    EXPECT_NEAR(rb->velocity().x, 5, 1e-5);  // a teleport keeps the velocity
}

TEST_F(Bodies, ChildCollidersJoinTheParentsBody) {
    GameObject* o = GameObject::create("body");
    auto* rb = o->addComponent<Rigidbody>();
    GameObject* child = GameObject::create("bumper", o);
    child->transform.setLocalPosition({2, 0, 0});
    auto* c = child->addComponent<BoxCollider>();
    EXPECT_EQ(c->attachedRigidbody(), rb);
    // The centre of mass follows the only collider, 2 to the right of the pivot.
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2, 1e-5);
    // Scaling the child rebuilds its shape, keeping the mass.
    child->transform.setLocalScale({3, 1});
    EXPECT_FLOAT_EQ(rb->mass(), 1);
    EXPECT_NEAR(rb->inertia(), (9.0f + 1.0f) / 12.0f, 1e-4);
}

TEST_F(Bodies, CircleRadiusScalesWithTheLargerAxis) {
    struct Case {
        Vec2 scale;
        float radius;
    };
    for (Case c : {Case{{1, 1}, 0.5f}, Case{{2, 1}, 1.0f}, Case{{1, -3}, 1.5f}, Case{{0.5f, 0.25f}, 0.25f}}) {
        Engine fresh{EngineConfig{true}};
        groundLine(-5, 5);
        Rigidbody* rb = ball("b", {0, 3});
        rb->gameObject->transform.setLocalScale(c.scale);
        step(150);
        EXPECT_NEAR(rb->position().y, c.radius, 0.02f) << "scale " << c.scale.x << "," << c.scale.y;
    }
}

// Values Box2D would abort on when the body is made again (switched off and on): the body comes back
// with no negative drag, an endless drag stops it, and a pose or velocity that is not a number
// starts over at rest at the origin.
TEST_F(Bodies, BadValuesSurviveSwitchingTheBodyOffAndOn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float drag, angularDrag;
        Vec2 velocity;
        float expectedVx;  // after one step from vx 2, gravity off
    };
    const Case cases[] = {
        {"negative drag", -1, 0.05f, {2, 0}, 2},
        {"negative angular drag", 0, -0.5f, {2, 0}, 2},
        {"endless drag", inf, 0.05f, {2, 0}, 0},
        {"velocity not a number", 0, 0.05f, {nan, 0}, 0},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = ball("b", {3, 4});
        rb->setGravityScale(0);
        rb->setDrag(c.drag);
        rb->setAngularDrag(c.angularDrag);
        rb->setVelocity(c.velocity);
        rb->gameObject->setActive(false);
        rb->gameObject->setActive(true);
        ASSERT_TRUE(rb->simulated()) << c.what;
        if (std::isfinite(c.velocity.x)) rb->setVelocity({2, 0});
        step();
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-5) << c.what;
        rb->gameObject->setActive(false);
    }
    Rigidbody* lost = ball("lost", {0, 0});
    lost->gameObject->transform.setPosition(Vec3(nan, 1, 0));
    lost->gameObject->setActive(false);
    lost->gameObject->setActive(true);
    step();
    EXPECT_TRUE(std::isfinite(lost->position().x));
    EXPECT_TRUE(std::isfinite(lost->gameObject->transform.position().x));
}

// A body whose object sits under another moving body's object: its object ends each step where its
// body is, whichever of the two joined the world first.
TEST_F(Bodies, BodyUnderAMovingBodyIsWrittenBackWhereItIs) {
    for (bool childFirst : {true, false}) {
        Engine fresh{EngineConfig{true}};
        GameObject* parent = GameObject::create("body");
        GameObject* child = GameObject::create("wheel", parent);
        child->transform.setLocalPosition({2, 0, 0});
        auto add = [](GameObject* o) {
            auto* rb = o->addComponent<Rigidbody>();
            rb->setGravityScale(0);
            rb->setAngularDrag(0);
            o->addComponent<CircleCollider>()->setRadius(0.3f);
            return rb;
        };
        Rigidbody* first = add(childFirst ? child : parent);
        Rigidbody* second = add(childFirst ? parent : child);
        Rigidbody* rp = childFirst ? second : first;
        Rigidbody* rc = childFirst ? first : second;
        rp->setVelocity({10, 0});
        rp->setAngularVelocity(90);
        step(5);
        EXPECT_NEAR(rc->position().x, 2, 1e-4) << "child first " << childFirst;
        EXPECT_NEAR(child->transform.position().x, rc->position().x, 1e-4) << "child first " << childFirst;
        EXPECT_NEAR(child->transform.position().y, rc->position().y, 1e-4) << "child first " << childFirst;
        EXPECT_NEAR(child->transform.rotation(), rc->rotation(), 1e-3) << "child first " << childFirst;
    }
}

// A small collider far from its body's origin, or an endless mass: the body is made without aborting,
// keeps its mass, and near the origin the inertia is exact.
TEST_F(Bodies, SmallColliderFarFromItsBodyKeepsTheMass) {
    struct Case {
        float distance, mass;
        float inertia;  // about the centre; 0: only positive and finite asked
    };
    // A 0.05 box: I = M·(0.05² + 0.05²)/12.
    const Case cases[] = {{1, 250, 250 * 0.005f / 12}, {80, 250, 0}, {400, 1, 0}, {3, kInfinity, 0}};
    for (const Case& c : cases) {
        GameObject* o = GameObject::create("body");
        auto* rb = o->addComponent<Rigidbody>();
        rb->setMass(c.mass);
        GameObject* part = GameObject::create("part", o);
        part->transform.setLocalPosition({c.distance, c.distance * 0.3f, 0});
        part->addComponent<BoxCollider>()->setSize({0.05f, 0.05f});
        step();
        EXPECT_FLOAT_EQ(rb->mass(), c.mass) << c.distance;
        EXPECT_NEAR(rb->worldCenterOfMass().x, c.distance, 1e-3f * c.distance) << c.distance;
        if (c.inertia > 0) {
            EXPECT_NEAR(rb->inertia(), c.inertia, 1e-3f * c.inertia) << c.distance;
        }
        EXPECT_TRUE(std::isfinite(rb->position().y)) << c.distance;
        o->setActive(false);
    }
}

}  // namespace
}  // namespace hh
