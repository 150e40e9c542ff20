// Bodies drawn between their last two physics steps: the pose at each point of the way, what rides on
// a body drawn with it and put back exactly, and a body the game puts somewhere drawn there at once.
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsFixture.h"
#include "platform/Prefab.h"
#include "platform/physics/DrawnPose.h"

namespace hh {
namespace {

TEST(InterpolatePose, GoesTheShortWayRound) {
    struct Case {
        float from, to, t, want;
    };
    const Case cases[] = {
        {10, 30, 0, 10},         {10, 30, 0.25f, 15},
        {10, 30, 1, 30},         {179, -179, 0.5f, 180},  // through 180 from above, not back through 0
        {-179, 179, 0.5f, -180}, {-170, 170, 0.25f, -175},
        {350, 10, 0.5f, 360},  // an angle wound past a full turn
        {0, 730, 0.5f, 5},     // whole turns between two steps do not show
    };
    for (const Case& c : cases) {
        BodyPose p = interpolatePose({{0, 0}, c.from}, {{4, -2}, c.to}, c.t);
        EXPECT_NEAR(p.rotation, c.want, 1e-3f) << c.from << " -> " << c.to << " at " << c.t;
        EXPECT_NEAR(p.position.x, 4 * c.t, 1e-6f);
        EXPECT_NEAR(p.position.y, -2 * c.t, 1e-6f);
    }
}

// Frames of a quarter step: the drawn pose runs from the step before to the last step.
class Drawn : public PhysicsTest {
protected:
    void SetUp() override { PhysicsWorld::current().setGravity({0, 0}); }

    Rigidbody* spinner(Vec2 at, float degrees, Vec2 velocity, float spin) {
        Rigidbody* rb = ball("spinner", at);
        rb->gameObject->transform.setRotation(degrees);
        rb->setAngularDrag(0);
        rb->setVelocity(velocity);
        rb->setAngularVelocity(spin);
        return rb;
    }
    static BodyPose pose(const Rigidbody& rb) {
        return {rb.gameObject->transform.position().xy(), rb.gameObject->transform.rotation()};
    }
    void quarter() { engine.runFrame(Clock::kFixedStep / 4); }
    static void expectPose(const BodyPose& got, const BodyPose& want, const char* what) {
        EXPECT_NEAR(got.position.x, want.position.x, 1e-4f) << what;
        EXPECT_NEAR(got.position.y, want.position.y, 1e-4f) << what;
        EXPECT_NEAR(got.rotation, want.rotation, 1e-3f) << what;
    }
};

TEST_F(Drawn, MovesAndTurnsEvenlyBetweenStepsAndTheGameKeepsTheStepPose) {
    // 10 units and 600° a second: 0.2 units and 12° a step, turning through 180° on the way.
    Rigidbody* rb = spinner({0, 0}, 160, {10, 0}, 600);
    GameObject* wheelArt = GameObject::create("art", rb->gameObject);
    wheelArt->transform.setLocalPosition({1, 0, 0});
    step(1);
    BodyPose before = pose(*rb);
    step(1);
    BodyPose last = pose(*rb);
    ASSERT_GT(last.rotation, 180);  // the last step turned it through 180°
    ASSERT_LT(before.rotation, 180);
    for (int q = 0; q < 4; ++q) {
        const float t = static_cast<float>(q) / 4;
        SCOPED_TRACE(t);
        EXPECT_NEAR(DrawnPoses::phase(engine.clock), t, 1e-6f);
        BodyPose want = interpolatePose(before, last, t);
        expectPose(DrawnPoses::of(*rb), want, "drawn");
        expectPose(pose(*rb), last, "what the game reads");
        // While the frame is drawn the body and what rides on it stand at the drawn pose.
        const Vec3 artLocal = wheelArt->transform.localPosition();
        {
            DrawnPoses::Scope drawing;
            expectPose(pose(*rb), want, "in the draw");
            Vec2 art = wheelArt->transform.position().xy();
            float r = want.rotation * kDegToRad;
            EXPECT_NEAR(art.x, want.position.x + std::cos(r), 1e-4f);
            EXPECT_NEAR(art.y, want.position.y + std::sin(r), 1e-4f);
            EXPECT_EQ(DrawnPoses::position(*wheelArt), art);
        }
        // Put back bit for bit.
        EXPECT_EQ(pose(*rb), last);
        EXPECT_EQ(wheelArt->transform.localPosition(), artLocal);
        if (q < 3) quarter();
    }
}

TEST_F(Drawn, ABodyOnABodyIsDrawnAtItsOwnPoseWhicheverJoinedTheWorldFirst) {
    GameObject* chassis = GameObject::create("chassis");
    GameObject* cargo = GameObject::create("cargo", chassis);
    cargo->transform.setLocalPosition({0, 2, 0});
    // The cargo's body joins the world before the chassis's: drawn, the chassis must still go first.
    auto* crate = cargo->addComponent<Rigidbody>();
    cargo->addComponent<CircleCollider>()->setRadius(0.3f);
    auto* car = chassis->addComponent<Rigidbody>();
    chassis->addComponent<CircleCollider>()->setRadius(0.5f);
    car->setVelocity({6, 0});
    car->setAngularVelocity(300);
    crate->setVelocity({-3, 4});
    step(3);
    std::vector<BodyPose> before = {pose(*car), pose(*crate)};
    step(1);
    std::vector<BodyPose> last = {pose(*car), pose(*crate)};
    quarter();
    quarter();
    DrawnPoses::Scope drawing;
    expectPose(pose(*car), interpolatePose(before[0], last[0], 0.5f), "chassis");
    expectPose(pose(*crate), interpolatePose(before[1], last[1], 0.5f), "cargo");
}

// Put somewhere by the game between steps, a body is drawn there at once and moves on from there.
TEST_F(Drawn, APlacedBodyIsDrawnWhereItIsPutAtOnce) {
    struct Case {
        const char* how;
        Rigidbody* (*place)(Rigidbody& body);
    };
    const Case cases[] = {
        {"moved",
         [](Rigidbody& rb) {
             rb.gameObject->transform.setPosition(Vec2{40, 5});
             rb.gameObject->transform.setRotation(-90);
             return &rb;
         }},
        {"switched off and on somewhere else",
         [](Rigidbody& rb) {
             rb.gameObject->setActive(false);
             rb.gameObject->transform.setPosition(Vec2{40, 5});
             rb.gameObject->transform.setRotation(-90);
             rb.gameObject->setActive(true);
             return &rb;
         }},
        {"copied",
         [](Rigidbody& rb) {
             GameObject* copy = Prefab::instantiate(*rb.gameObject, Vec2{40, 5}, -90);
             return copy->getComponent<Rigidbody>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Rigidbody* rb = spinner({0, 0}, 0, {10, 0}, 200);
        engine.runFrame((1 - DrawnPoses::phase(engine.clock)) * Clock::kFixedStep);  // onto a step
        step(2);
        quarter();
        quarter();
        Rigidbody* placed = c.place(*rb);
        ASSERT_TRUE(placed && placed->simulated());
        const BodyPose there{{40, 5}, -90};
        expectPose(DrawnPoses::of(*placed), there, "drawn at once");
        {
            DrawnPoses::Scope drawing;
            expectPose(pose(*placed), there, "in the draw");
        }
        // The next step starts from there: drawn between there and where that step left it.
        quarter();
        quarter();
        quarter();
        BodyPose next = pose(*placed);
        ASSERT_NE(next, there);
        expectPose(DrawnPoses::of(*placed), interpolatePose(there, next, DrawnPoses::phase(engine.clock)),
                   "after the next step");
        GameObject* original = rb->gameObject;
        if (placed->gameObject != original) GameObject::destroy(placed->gameObject);
        GameObject::destroy(original);
        step(1);
    }
}

TEST(DrawnOff, BodiesAreDrawnWhereTheLastStepLeftThem) {
    Engine engine{EngineConfig{.headless = true, .interpolate = false}};
    PhysicsWorld::current().setGravity({0, 0});
    GameObject* o = GameObject::create("ball");
    auto* rb = o->addComponent<Rigidbody>();
    o->addComponent<CircleCollider>()->setRadius(0.5f);
    rb->setVelocity({10, 0});
    engine.runFrame(0.03);
    engine.runFrame(0.005);
    const Vec2 at = o->transform.position().xy();
    EXPECT_EQ(DrawnPoses::of(*rb).position, at);
    DrawnPoses::Scope drawing;
    EXPECT_EQ(o->transform.position().xy(), at);
}

}  // namespace
}  // namespace hh
