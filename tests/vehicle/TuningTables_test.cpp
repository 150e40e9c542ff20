// The per-truck tuning a level applies at start: one table of trucks, tyres and upgrade steps with
// the values they must give.
#include <cmath>

#include "DriveFixture.h"
#include "garage/TruckFacts.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelJoint.h"
#include "vehicle/ADDWheel.h"
#include "vehicle/TuningTables.h"

namespace hh::test {
namespace {

struct TuningCase {
    const char* truck;
    const char* tyre;
    const char* tank;
    const char* trans;
    const char* engine;
    float maxCarSpeed, aboveMaxSpeed, speedforward, subFuelCar, tank_, carTranss, rotationSpeed, maxAddForce;
    float fuelPrice;
};

class TuningTest : public DriveTest, public ::testing::WithParamInterface<TuningCase> {};

TEST_P(TuningTest, TruckTyreAndStepsGiveTheTablesValues) {
    const TuningCase& c = GetParam();
    DriveChoice choice;
    choice.truck = c.truck;
    choice.tyre = c.tyre;
    choice.steps[0] = c.tank;
    choice.steps[1] = c.trans;
    choice.steps[2] = c.engine;
    open(choice);
    EXPECT_EQ(car->carNameSelected->name, c.truck);
    EXPECT_FLOAT_EQ(car->maxCarSpeed, c.maxCarSpeed);
    EXPECT_FLOAT_EQ(car->aboveMaxSpeed, c.aboveMaxSpeed);
    EXPECT_FLOAT_EQ(car->speedforward, c.speedforward);
    EXPECT_FLOAT_EQ(car->speedforwardstorge, c.speedforward);
    EXPECT_NEAR(car->subFuelCar, c.subFuelCar, 1e-6);
    EXPECT_NEAR(car->tankCarCapacity, c.tank_, 1e-4);
    EXPECT_NEAR(gauges->fuel, c.tank_, 1e-4);  // the run starts with a full tank
    EXPECT_FLOAT_EQ(gauges->subFuel, car->subFuelCar);
    EXPECT_NEAR(car->carTranss, c.carTranss, 1e-6);
    EXPECT_NEAR(car->rotationSpeed, c.rotationSpeed, 1e-3);
    EXPECT_NEAR(car->maxAddForce, c.maxAddForce, 1e-4);
    EXPECT_FLOAT_EQ(car->priceFor1LierFuel, c.fuelPrice);
    EXPECT_FLOAT_EQ(car->carDrag, 0.1f);
    // Only the selected truck is shown.
    for (size_t i = 0; i < car->activeCar.size(); ++i)
        EXPECT_EQ(car->activeCar[i]->activeSelf(), car->activeCar[i] == car->carNameSelected) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TuningTest,
    ::testing::Values(
        // Every step at "0.1" on car01 with the first tyre.
        TuningCase{"car01", "tire01", "0.1", "0.1", "0.1", 90, 93, 651, 0.265625f, 20.8f, 0.1f, 1100, 60, 7},
        // The worked example: tire05, tank 0.1, transmission 0.3, engine 1.
        TuningCase{"car01", "tire05", "0.1", "0.3", "1", 170, 173, 654, 0.285714f, 20.8f, 0.125f, 1178.5714f,
                   63.3f, 7},
        // car02's own first tank step (24), its transmission "1" moves the axles by the whole 0.8.
        TuningCase{"car02", "tire01", "0.1", "1", "0.1", 85, 88, 521, 0.32f, 26.041667f, 0.8f,
                   800 + 800 / 7.0f, 50, 8},
        // car07 with every step at "0.1": 42 × 1.04 litres.
        TuningCase{"car07", "tire01", "0.1", "0.1", "0.1", 80, 83, 651, 0.37f + 0.37f / 15, 43.68f, 0.1f, 850,
                   58, 14},
        // tire10 adds 14.5 to the torque factor; car06's transmission "1" is its whole 1.1.
        TuningCase{"car06", "tire10", "1", "1", "0.1", 80, 83, 716, 0.37f + 0.37f / 17, 38 + 38 / 1.7f, 1.1f,
                   1700 + 1700 / 7.0f, 84.5f, 12},
        // A step that is none of the ten is the first row.
        TuningCase{"car10", "tire01", "junk", "", "2", 75, 78, 586, 0.55f + 0.55f / 17, 65 * 1.04f, 0.1f, 900,
                   75, 22}));

TEST_F(DriveTest, WorkedExampleAnchorsMassesAndGravity) {
    DriveChoice choice{"car01", "tire05", "color03", {"0.1", "0.3", "1"}};
    open(choice);
    EXPECT_FLOAT_EQ(car->frontWheelJoint->anchor().x, 9.98f);
    EXPECT_NEAR(car->frontWheelJoint->anchor().y, -4.725f, 1e-5);
    EXPECT_FLOAT_EQ(car->backWheelJoint->anchor().x, -12.3f);
    EXPECT_NEAR(car->backWheelJoint->anchor().y, -4.425f, 1e-5);
    EXPECT_FLOAT_EQ(car->rb->gravityScale(), 0.9f);
    EXPECT_FLOAT_EQ(car->rb->mass(), 250);
    EXPECT_FLOAT_EQ(car->rbFrontWheel->mass(), 32);
    EXPECT_NEAR(car->rbFrontWheel->gravityScale(), 0.83f, 1e-6);
    EXPECT_NEAR(car->rbBackWheel->gravityScale(), 0.83f, 1e-6);
    EXPECT_EQ(car->tiresNumber, 5);
    EXPECT_FLOAT_EQ(car->frontWheelCircle2d->radius(), 5.15f);
    EXPECT_FLOAT_EQ(car->frontWheelJoint->suspension().frequency, 4);
    // Paint and tyre: the store's colour on the body, the tyre's sprite on both wheels.
    EXPECT_EQ(car->carColors, store->color03);
    EXPECT_EQ(car->carTires, car->carTiresTires[4]);
}

TEST_F(DriveTest, Car09FrontWheelGravityIgnoresTheTyre) {
    open(DriveChoice{"car09", "tire09", "", {"0.1", "0.1", "0.4"}});
    EXPECT_NEAR(car->rbFrontWheel->gravityScale(), 1.18f, 1e-6);
    EXPECT_NEAR(car->rbBackWheel->gravityScale(), 1.28f - 0.44f, 1e-6);
}

TEST(TyreClass, BoundariesOfTheThreeClasses) {
    struct {
        const char* key;
        int number, cls;
    } cases[] = {{"tire01", 1, 0},       {"tire04", 4, 0}, {"tire05", 5, 1},
                 {"tire07", 7, 1},       {"tire08", 8, 2}, {"tire10", 10, 2},
                 {"tire10car03", 10, 2}, {"tire11", 0, 0}, {"tyre01", 0, 0}};
    for (auto& c : cases) {
        EXPECT_EQ(tuning::tyreNumber(c.key), c.number) << c.key;
        if (c.number) {
            EXPECT_EQ(tuning::tyreClass(c.number), c.cls) << c.key;
        }
    }
}

TEST_F(DriveTest, TyreClassPicksTheAnchorRow) {
    open(DriveChoice{"car07", "tire08", "", {"0.1", "0.1", "0.1"}});
    EXPECT_NEAR(car->frontWheelJoint->anchor().y, -6.75f - 0.1f, 1e-5);
    // The third axle is not moved by the transmission.
    EXPECT_NEAR(car->backWheelJoint2->anchor().y, -6.85f, 1e-5);
    EXPECT_EQ(car->backWheelJoint2->connectedBody(), car->rbBackWheel2);
    EXPECT_TRUE(car->backWheelJoint2->enabled());
}

TEST_F(DriveTest, TwoAxleTruckCarriesItsThirdJointSwitchedOff) {
    open(DriveChoice{"car03", "", "", {}});
    ASSERT_NE(car->backWheelJoint2, nullptr);
    EXPECT_FALSE(car->backWheelJoint2->enabled());
    EXPECT_FALSE(car->backWheelJoint2->built());
    run(1);
    EXPECT_FALSE(car->backWheelJoint2->built());
}

TEST_F(DriveTest, LongTrucksSwitchOnEachExtraAxleWithItsWheel) {
    for (const char* t : {"car08", "car09", "car10"}) {
        open(DriveChoice{t, "", "", {}});
        ASSERT_NE(car->addWheel, nullptr) << t;
        const ADDWheel& x = *car->addWheel;
        int on = 0;
        for (WheelJoint* j : {x.backWheelJoint2, x.backWheelJoint3, x.backWheelJoint4, x.backWheelJoint5}) {
            if (!j) continue;
            EXPECT_TRUE(j->enabled()) << t;
            EXPECT_NE(j->connectedBody(), nullptr) << t;  // never a joint pinned to the world
            ++on;
        }
        EXPECT_EQ(on, std::string(t) == "car10" ? 4 : 3) << t;
    }
}

// The built truck, the store (whose count the garage's wheel pictures use) and the garage's facts line
// agree on every truck's wheels.
TEST_F(DriveTest, EveryTruckIsBuiltWithTheWheelsTheStoreAndTheGarageCount) {
    const int expected[10] = {2, 2, 2, 2, 2, 3, 3, 5, 5, 6};
    for (int t = 0; t < 10; ++t) {
        const std::string id = (t < 9 ? "car0" : "car") + std::to_string(t + 1);
        open(DriveChoice{id, "", "", {}});
        EXPECT_EQ(driver->figures().wheels, expected[t]) << id;
        EXPECT_EQ(store->wheelCountInCar, expected[t]) << id;
        EXPECT_EQ(TruckFacts::of(t, 0, 0, 0).wheels, expected[t]) << id;
    }
}

}  // namespace
}  // namespace hh::test
