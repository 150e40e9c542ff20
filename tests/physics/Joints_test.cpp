// Wheel joints: the bounce matches the suspension frequency, anchors, the joint list order, and a
// change of connected body rebuilt between steps.
#include <cmath>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Collision.h"

namespace hh {
namespace {

class Joints : public PhysicsTest {
protected:
    Rigidbody* box(const std::string& name, Vec2 at, Vec2 size, float mass, RigidbodyType type) {
        GameObject* o = GameObject::create(name);
        o->transform.setPosition(Vec3(at, 0));
        auto* rb = o->addComponent<Rigidbody>();
        rb->setBodyType(type);
        rb->setMass(mass);
        rb->setGravityScale(0);
        rb->setAngularDrag(0);
        o->addComponent<BoxCollider>()->setSize(size);
        return rb;
    }

    // Frequency of the joint's travel, from the mean spacing of its zero crossings.
    float measuredFrequency(WheelJoint* j, int steps) {
        std::vector<float> crossings;
        float prev = j->jointTranslation();
        for (int i = 1; i <= steps; ++i) {
            step();
            float now = j->jointTranslation();
            if ((prev < 0) != (now < 0)) {
                float t = (i - 1 + prev / (prev - now)) * 0.02f;  // interpolated crossing time
                crossings.push_back(t);
            }
            prev = now;
        }
        if (crossings.size() < 3) return 0;
        float halfPeriod = (crossings.back() - crossings.front()) / static_cast<float>(crossings.size() - 1);
        return 1.0f / (2 * halfPeriod);
    }
};

TEST_F(Joints, BounceMatchesTheSuspensionFrequency) {
    struct Case {
        const char* what;
        float chassisMass;
        RigidbodyType chassisType;
        float wheelMass;
        Vec2 anchor;  // on the chassis, local
        float frequency, damping;
    };
    const Case cases[] = {
        {"chassis on a held wheel", 250, RigidbodyType::Dynamic, 0, {0, -1}, 2, 0},
        {"wheel under a held chassis", 250, RigidbodyType::Kinematic, 40, {1.6f, -1}, 4, 0},
        {"free pair, wheel behind the centre", 4, RigidbodyType::Dynamic, 0.785f, {-1.5f, -1}, 2, 0},
        {"truck-sized pair, damped", 250, RigidbodyType::Dynamic, 40, {1.6f, -1}, 4, 0.2f},
        {"soft suspension", 250, RigidbodyType::Dynamic, 40, {-1.6f, -1}, 1, 0},
    };
    for (const Case& c : cases) {
        Engine fresh{EngineConfig{true}};
        Rigidbody* chassis = box("body", {0, 0}, {4, 1}, c.chassisMass, c.chassisType);
        Vec2 wheelAt = c.anchor;
        Rigidbody* wheel = c.wheelMass > 0
                               ? box("wheel", wheelAt, {0.5f, 0.5f}, c.wheelMass, RigidbodyType::Dynamic)
                               : box("wheel", wheelAt, {0.5f, 0.5f}, 1, RigidbodyType::Kinematic);
        auto* j = chassis->gameObject->addComponent<WheelJoint>();
        j->setAnchor(c.anchor);
        j->setConnectedBody(wheel);
        j->setSuspension({c.damping, c.frequency, 90});
        step();
        ASSERT_TRUE(j->built()) << c.what;
        // Kick the pair apart along the axis and watch it swing.
        if (c.wheelMass > 0)
            wheel->setVelocity({0, -0.5f});
        else
            chassis->setVelocity({0, 0.5f});
        float expected = c.frequency * std::sqrt(1 - c.damping * c.damping);
        float got = measuredFrequency(j, 200);
        EXPECT_NEAR(got, expected, 0.1f * expected) << c.what;
    }
}

TEST_F(Joints, AutoConfiguredAnchorsCoincideAndTheListKeepsItsOrder) {
    Rigidbody* chassis = box("body", {10, 5}, {4, 1}, 250, RigidbodyType::Dynamic);
    chassis->gameObject->transform.setLocalScale({0.5f, 0.5f});
    std::vector<WheelJoint*> added;
    std::vector<Rigidbody*> wheels;
    for (int i = 0; i < 3; ++i) {
        Rigidbody* w =
            box("wheel" + std::to_string(i), {8.0f + 2 * i, 3}, {0.5f, 0.5f}, 40, RigidbodyType::Dynamic);
        auto* j = chassis->gameObject->addComponent<WheelJoint>();
        j->setAnchor({-4.0f + 4 * i, -4});  // in the chassis object's scaled frame: (8 + 2i, 3) in the world
        j->setConnectedBody(w);
        added.push_back(j);
        wheels.push_back(w);
    }
    EXPECT_EQ(chassis->wheelJoints(), added);
    step();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(added[i]->built());
        EXPECT_NEAR(added[i]->connectedAnchor().x, 0, 1e-4) << i;
        EXPECT_NEAR(added[i]->connectedAnchor().y, 0, 1e-4) << i;
        EXPECT_NEAR(added[i]->jointTranslation(), 0, 1e-3) << i;
    }
}

TEST_F(Joints, NewConnectedBodyIsJoinedBetweenSteps) {
    Rigidbody* chassis = box("body", {0, 0}, {4, 1}, 250, RigidbodyType::Dynamic);
    Rigidbody* first = box("first", {1.5f, -1}, {0.5f, 0.5f}, 40, RigidbodyType::Dynamic);
    Rigidbody* second = box("second", {-1.5f, -1}, {0.5f, 0.5f}, 40, RigidbodyType::Dynamic);
    auto* j = chassis->gameObject->addComponent<WheelJoint>();
    j->setAnchor({1.5f, -1});
    j->setConnectedBody(first);
    step();
    j->setConnectedBody(second);
    j->setAnchor({-1.5f, -1});
    chassis->setVelocity({4, 0});
    step(10);
    // The axis is vertical: the joined wheel is carried along in x, the released one stays behind.
    EXPECT_GT(second->velocity().x, 2.5f);
    EXPECT_GT(second->position().x, -1.1f);
    EXPECT_NEAR(first->position().x, 1.5f, 1e-4);
}

TEST_F(Joints, JointToADestroyedWheelLetsGo) {
    Rigidbody* chassis = box("body", {0, 0}, {4, 1}, 250, RigidbodyType::Dynamic);
    Rigidbody* wheel = box("wheel", {1.5f, -1}, {0.5f, 0.5f}, 40, RigidbodyType::Dynamic);
    auto* j = chassis->gameObject->addComponent<WheelJoint>();
    j->setConnectedBody(wheel);
    step();
    ASSERT_TRUE(j->built());
    GameObject::destroy(wheel->gameObject);
    step(2);
    EXPECT_EQ(j->connectedBody(), nullptr);
}

TEST_F(Joints, BodyJoinedToAWorldPointStillLandsOnTheGround) {
    groundLine(-5, 5, -0.6f);
    Rigidbody* ball = box("wheel", {0, 0}, {1, 1}, 1, RigidbodyType::Dynamic);
    ball->setGravityScale(1);
    auto* j = ball->gameObject->addComponent<WheelJoint>();  // no connected body: a fixed world point
    j->setSuspension({0.7f, 0.3f, 90});                      // soft: it would sag 2.8 below its point
    step(150);
    EXPECT_NEAR(ball->position().y, -0.1f, 0.02f);
}

// Switches a joint off and on again from inside a contact hook.
class JointFlicker : public Component {
public:
    WheelJoint* joint = nullptr;
    int flickers = 0;
    void onCollisionEnter(const Collision&) override {
        if (!joint) return;
        ++flickers;
        joint->setEnabled(false);
        joint->setEnabled(true);
    }
};

TEST_F(Joints, JointSwitchedOffAndOnInsideAHookStaysOn) {
    groundLine(-5, 5, 0.1f);  // the hanging wheel rests on it
    Rigidbody* chassis = box("body", {0, 3}, {4, 1}, 250, RigidbodyType::Kinematic);
    Rigidbody* wheel = box("wheel", {1.5f, 0.6f}, {1, 1}, 40, RigidbodyType::Dynamic);
    wheel->setGravityScale(1);
    auto* j = chassis->gameObject->addComponent<WheelJoint>();
    j->setAnchor({1.5f, -2.4f});
    j->setConnectedBody(wheel);
    auto* flicker = wheel->gameObject->addComponent<JointFlicker>();
    flicker->joint = j;
    step(10);  // the wheel touches the ground and its hook flickers the joint
    ASSERT_GT(flicker->flickers, 0);
    EXPECT_TRUE(j->built());
    chassis->setVelocity({0, 2});
    step(20);
    EXPECT_GT(wheel->position().y, 0.9f);  // carried up by the chassis
    // Destroyed on its own, the joint lets go of the wheel.
    flicker->joint = nullptr;
    GameObject::destroyComponent(j);
    step(40);
    EXPECT_LT(wheel->position().y, 0.7f);
}

}  // namespace
}  // namespace hh
