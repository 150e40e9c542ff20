// The gauges: fuel use by pedal and speed, the signed speed text, the revolution rates, the empty
// tank and the fuel-out sequence.
#include "../vehicle/DriveFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace hh::test {
namespace {

class GaugesTest : public DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        open(DriveChoice{"car01", "tire01", "", {"0.1", "0.1", "0.1"}});
        run(0.5);  // the gauges take the truck body after 0.3 s
        ASSERT_EQ(gauges->target, car->rb);
    }
};

TEST_F(GaugesTest, FuelByPedalAndSpeed) {
    const float dt = 0.02f;
    gauges->subFuel = 0.5f;
    gauges->fuel = 10;
    // Forward pedal at a standstill: nothing.
    controls->moveForwardEnable = true;
    controls->moveBackEnable = false;
    gauges->target->setVelocity({0, 0});
    gauges->Speed();
    gauges->Fuel();
    EXPECT_FLOAT_EQ(gauges->fuel, 10);
    // Forward at speed: the whole rate.
    gauges->speed = 20;
    gauges->Fuel();
    EXPECT_FLOAT_EQ(gauges->fuel, 10 - 0.5f * dt);
    // Backward pedal, even at a standstill: a quarter.
    controls->moveForwardEnable = false;
    controls->moveBackEnable = true;
    gauges->speed = 0;
    gauges->Fuel();
    EXPECT_FLOAT_EQ(gauges->fuel, 10 - 0.5f * dt - 0.125f * dt);
    EXPECT_EQ(gauges->fuelLabel->text, "48.02 %");  // written before the step's use: 9.99 of 20.8 litres
}

TEST_F(GaugesTest, LeftwardsShowsANegativeSpeedAndSlowsTheRevolutions) {
    gauges->lastValueMove = car->rb->position().x + 1;  // the body moved left since the last text
    car->rb->setVelocity({-4, 0});
    gauges->Speed();
    EXPECT_EQ(gauges->speedLabel->text, "-26");  // trunc(20 × 1.333333)
    gauges->Speed();
    EXPECT_EQ(gauges->speedDirction, -26);
    controls->moveForwardEnable = true;
    gauges->banzen = 0;
    gauges->speed = 10;
    gauges->Banzen();
    EXPECT_NEAR(gauges->banzen, 2.173913f / 1.33f * 0.02f, 1e-6);
    gauges->speedDirction = 3;
    gauges->banzen = 0;
    gauges->speed = 90;  // at top speed: 2.5 times
    gauges->Banzen();
    EXPECT_NEAR(gauges->banzen, 5 * 2.5f / 1.33f * 0.02f, 1e-6);
}

TEST_F(GaugesTest, RevolutionsHoldWithBothPedalsAboveNine) {
    gauges->maxBanzen = 12;
    controls->moveForwardEnable = true;
    controls->moveBackEnable = true;
    gauges->banzen = 9.5f;
    gauges->Banzen();
    EXPECT_FLOAT_EQ(gauges->banzen, 9.5f);
    controls->moveBackEnable = false;  // one pedal: falls back past 9
    gauges->Banzen();
    EXPECT_LT(gauges->banzen, 9.5f);
}

TEST_F(GaugesTest, EmptyTankSwitchesTheEngineOffEveryStep) {
    startEngine();
    gauges->fuel = 0;
    frames(2);
    EXPECT_FALSE(controls->engineon);
}

TEST_F(GaugesTest, FuelOutSequenceOnlyWithAnEmptyTank) {
    gauges->fuel = 3;
    gauges->FuelAnim();
    run(0.5);
    EXPECT_NE(gauges->fuelLabel->text, "Fuel is Out");
    gauges->fuel = 0;
    gauges->FuelAnim();
    EXPECT_EQ(gauges->fuelLabel->text, "Fuel is Out");
    run(1.9);
    EXPECT_EQ(gauges->fuelLabel->text, "0.00 %");
}

}  // namespace
}  // namespace hh::test
