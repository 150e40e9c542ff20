// The drive model: no torque with the engine off, the thrust bands, drag at top speed, one tilt
// impulse, the gear switch's brake and the brake's thresholds.
#include <cmath>

#include "DriveFixture.h"
#include "platform/physics/Rigidbody.h"

namespace hh::test {
namespace {

// Checks the drive model in two ways. Some tests write the control flags and gauge fields
// themselves and call onFixedStep or onFrame once, so a single step is judged on exact inputs.
// Others take the mission through startEngine, or press the controls, and let frames run, checking
// signs, limits and timing. Each test calls open first, since that builds a new engine and refills
// the car, controls and gauges pointers the rest of the test uses.
TEST_F(DriveTest, EngineOffGivesNoTorqueNoDragChangeAndNoTilt) {
    open(DriveChoice{"car01", "", "", {}});
    run(2);                              // settle on the flat start
    controls->moveForwardEnable = true;  // the flag alone, engine off
    controls->downArrowEnable = true;
    // An odd drag value, set by hand, shows up any write: the running engine's steps would replace
    // it with 0, 0.1 or 2.
    car->rb->setDrag(0.7f);
    frames(30);
    EXPECT_FALSE(controls->engineon);
    EXPECT_FLOAT_EQ(car->addForceX, 0);
    // The wide tolerance allows for leftover rolling, yet stays far from the 100 that a driven
    // wheel passes in the next test.
    EXPECT_NEAR(car->rbFrontWheel->angularVelocity(), 0, 30);
    EXPECT_FLOAT_EQ(car->rb->drag(), 0.7f);
    EXPECT_NEAR(car->rb->angularVelocity(), 0, 30);
}

TEST_F(DriveTest, RunningEngineTurnsTheWheelsForward) {
    open(DriveChoice{"car01", "", "", {}});
    startEngine();
    controls->MoveForwardEnable();
    run(2);
    EXPECT_LT(car->rbFrontWheel->angularVelocity(), -100);  // clockwise: towards +x
    EXPECT_GT(car->rb->velocity().x, 3);
}

// One row of the thrust table: forward picks D or R, v and direction go into the gauge's speed and
// speedDirction, and expected is the thrust after one step.
struct Band {
    bool forward;
    int direction;
    float v;
    float expected;  // NAN: unchanged
};

// With a top speed of 90 the D rows at 45 and 75 sit on the upper edge of their bands: 45 still
// gives 60 / 1.2 = 50, while 45.5 already gives 60 / 2.5 = 24.
TEST_F(DriveTest, ThrustBandsByGaugeSpeed) {
    open(DriveChoice{"car01", "tire01", "", {"0.1", "0.1", "0.1"}});  // M 90, maxAddForce 60
    controls->engineon = true;
    // No band can produce 123, as the largest thrust here is 50, so reading it back proves that
    // the step left addForceX alone.
    const float kPrevious = 123;
    const Band bands[] = {
        {true, 0, 0, 60 / 1.2f},  {true, 0, 45, 60 / 1.2f},   {true, 0, 45.5f, 60 / 2.5f},
        {true, 0, 75, 60 / 2.5f}, {true, 0, 80, 60 * 0.125f}, {true, 0, 85.7f, 60 * 0.125f},
        {true, 0, 86.2f, NAN},    {true, 0, 87, 60 / 12.0f},  {true, 0, 90, NAN},
        {true, 0, 120, NAN},      {false, 0, 40, 60 / 1.7f},  {false, 0, 60, 60 / 3.2f},
        {false, 0, 80, NAN},      {true, -5, 40, NAN},  // D while rolling back, no reverse flag
    };
    for (const Band& b : bands) {
        controls->moveForwardEnable = b.forward;
        controls->moveBackEnable = !b.forward;
        // No frame runs between the rows, so movement is set here along with the flags; reverse is
        // a negative value.
        car->movement = b.forward ? car->speedforward : -car->speedback;
        car->addForceX = kPrevious;
        gauges->speed = b.v;
        gauges->speedDirction = b.direction;
        car->onFixedStep();
        const float want = std::isnan(b.expected) ? kPrevious : b.expected;
        EXPECT_NEAR(car->addForceX, want, 1e-4) << (b.forward ? "D" : "R") << " at " << b.v;
        // In reverse above 90 / 1.2 = 75 the step also lowers the gauge's own reading. Only the
        // row at 80 gets here, and it ends near 78.43.
        if (!b.forward && b.v > 90 / 1.2f) {
            EXPECT_NEAR(gauges->speed, b.v / 1.02f, 1e-4);
        }
    }
}

TEST_F(DriveTest, DragAtTopSpeedAndWithTheAcceleratorReleased) {
    open(DriveChoice{"car01", "tire01", "", {"0.1", "0.1", "0.1"}});
    controls->engineon = true;
    controls->moveForwardEnable = true;
    car->movement = car->speedforward;
    gauges->speedDirction = 10;
    gauges->speed = 90;
    car->onFixedStep();
    EXPECT_FLOAT_EQ(car->rb->drag(), 2);
    // Just under the top speed of 90 the drag is gone at the very next step, so the limit itself
    // counts as top speed.
    gauges->speed = 89.9f;
    car->onFixedStep();
    EXPECT_FLOAT_EQ(car->rb->drag(), 0);
    // Zero movement stands for the released accelerator. The drag becomes 0.1, and engineHot is
    // raised by hand so that its clearing can be seen.
    car->movement = 0;
    car->engineHot = true;
    car->onFixedStep();
    EXPECT_FLOAT_EQ(car->rb->drag(), 0.1f);
    EXPECT_FALSE(car->engineHot);
    // Above top speed + 3 the frame forces drag 1.5.
    gauges->speed = 94;
    // This rule lives in onFrame, not in the fixed step; 94 is over the limit of 90 + 3 and
    // replaces the 0.1 left by the step above.
    car->onFrame();
    EXPECT_FLOAT_EQ(car->rb->drag(), 1.5f);
}

TEST_F(DriveTest, BothTiltButtonsGiveOneImpulse) {
    open(DriveChoice{"car01", "", "", {}});
    controls->engineon = true;
    car->movement = 0;
    car->rotationneg = -1;
    car->rotationpos = 1;
    // The body may already be moving after the first frame, so only the change in velocity is
    // compared.
    const float before = car->rb->velocity().y;
    car->onFixedStep();
    // Two impulses would double the change: for a mass of 250, 0.28 instead of 0.14.
    EXPECT_NEAR(car->rb->velocity().y - before, 35 / car->rb->mass(), 1e-4);
}

TEST_F(DriveTest, TiltForwardWinsAndTurnsTheNoseDown) {
    open(DriveChoice{"car01", "", "", {}});
    startEngine();
    run(1);
    controls->upArrowEnable = false;
    controls->downArrowEnable = true;
    frames(10);
    // Negative rotation is clockwise, which lowers the nose of a truck facing +x.
    EXPECT_LT(car->rb->angularVelocity(), -5);
}

// The wheels keep drag 6 for the second; the running engine's released-accelerator drag takes the
// body back to the truck's own drag at the next step.
TEST_F(DriveTest, GearSwitchBrakesForOneSecond) {
    open(DriveChoice{"car01", "", "", {}});
    startEngine();
    run(1.2);
    // The gearbox stands at 1 once the engine has started, so one press takes it to 0, reverse.
    controls->GearButton();
    EXPECT_EQ(controls->GearBoxint, 0);
    EXPECT_TRUE(controls->gearBoxBack_R);
    for (Rigidbody* r : {car->rb, car->rbFrontWheel, car->rbBackWheel})
        EXPECT_FLOAT_EQ(r->drag(), 6);
    run(0.5);
    EXPECT_FLOAT_EQ(car->rbFrontWheel->drag(), 6);
    EXPECT_FLOAT_EQ(car->rbBackWheel->drag(), 6);
    // Now 1.1 s after the switch, just past the second of braking.
    run(0.6);
    EXPECT_FLOAT_EQ(car->rbFrontWheel->drag(), 0);
    EXPECT_FLOAT_EQ(car->rbBackWheel->drag(), 0);
    EXPECT_FLOAT_EQ(car->rb->drag(), car->carDrag);
}

// The brake sets the body's speed outright by bands of the displayed speed. 40, 30 and 20 still
// belong to the higher band, and 15 or a negative reading locks the wheels instead.
TEST_F(DriveTest, BrakeByDisplayedSpeed) {
    open(DriveChoice{"car01", "", "", {}});
    startEngine();
    struct {
        int s;
        float vx;  // 0: the wheels are locked instead
    } cases[] = {{45, -1.5f}, {40, -1.5f}, {35, -1.1f}, {30, -1.1f},
                 {25, -0.7f}, {20, -0.7f}, {15, 0},     {-9, 0}};
    for (auto& c : cases) {
        gauges->speedDirction = c.s;
        // Every row starts from the same speed, so a result cannot be left over from the row
        // before.
        car->rb->setVelocity({8, 0});
        controls->MoveBackEnable();
        if (c.vx != 0) {
            EXPECT_NEAR(car->rb->velocity().x, c.vx, 1e-5) << c.s;
            EXPECT_EQ(car->rbFrontWheel->constraints(), RigidbodyConstraints::None) << c.s;
        } else {
            EXPECT_EQ(car->rbFrontWheel->constraints(), RigidbodyConstraints::FreezeRotation) << c.s;
            EXPECT_EQ(car->rbBackWheel->constraints(), RigidbodyConstraints::FreezeRotation) << c.s;
        }
        EXPECT_TRUE(car->ledBackLight0->activeSelf());  // brake lights while the engine runs
        // Letting go must free the wheels and put out the lights, or a lock would carry over into
        // the next row.
        controls->MoveBackDisable();
        EXPECT_EQ(car->rbBackWheel->constraints(), RigidbodyConstraints::None);
        EXPECT_FALSE(car->ledBackLight0->activeSelf());
    }
}

TEST_F(DriveTest, KeyBeforeTheMissionRefusesAndTheSecondPressOnlySwitchesOff) {
    open(DriveChoice{"car01", "", "", {}});
    controls->Engine();
    EXPECT_TRUE(controls->engine);
    EXPECT_FALSE(controls->engineon);
    // The wait would catch a start that comes late rather than in the call itself.
    run(0.3);
    EXPECT_FALSE(controls->engineon);
    controls->Engine();
    EXPECT_FALSE(controls->engine);
    EXPECT_FALSE(controls->engineon);
}

TEST_F(DriveTest, TakingTheMissionReleasesTheTruckAndStartsTheEngine) {
    open(DriveChoice{"car04", "", "", {}});
    EXPECT_TRUE(car->takeMissionPanel->activeSelf());
    car->starTransactions();
    // The checks follow the start sequence: both mission flags are up at 0.3 s, the panel is
    // closed at 0.8 s, and by 2 s takeMission2 has dropped again and the engine runs in gear 1.
    run(0.3);
    EXPECT_TRUE(car->takeMission);
    EXPECT_TRUE(car->takeMission2);
    run(0.5);
    EXPECT_FALSE(car->takeMissionPanel->activeSelf());
    EXPECT_FLOAT_EQ(car->rb->drag(), 10);  // held still while the engine turns over
    run(1.2);
    EXPECT_FALSE(car->takeMission2);
    EXPECT_TRUE(controls->engineon);
    EXPECT_EQ(controls->GearBoxint, 1);
    EXPECT_TRUE(controls->takeMissionBool);
}

}  // namespace
}  // namespace hh::test
