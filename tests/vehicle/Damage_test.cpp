// Damage from the road's hit edges, the driver's head, the blast and the finish flag.
#include "DriveFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/CarBodycollisioHit.h"
#include "vehicle/Car_part_explosion.h"
#include "vehicle/WheelBackCollisionHit.h"
#include "vehicle/driver_colision.h"
#include "vehicle/wheeloncollision.h"

namespace hh::test {
namespace {

// Feeds chosen colliders straight into the trigger handlers of the truck's body, wheels and
// driver's head, so a hit needs no real crash. The handlers share the health in gauges, which the
// tests set beforehand to reach a given outcome. Frames are then run to let cooldowns, fire and
// the delayed blast play out. openTruck has to come first, because it looks up the handlers and
// the road's two hit edges in the newly loaded scene.
class DamageTest : public DriveTest {
protected:
    void openTruck(const char* truck = "car01") {
        open(DriveChoice{truck, "", "", {}});
        body = car->bodyCar->getComponent<CarBodycollisioHit>();
        front = car->carNameSelected->findChild("front_wheel")->getComponent<wheeloncollision>();
        back = car->carNameSelected->findChild("back_wheel")->getComponent<WheelBackCollisionHit>();
        head = car->bodyCar->findChild("driver/driverHead")->getComponent<driver_colision>();
        bodyEdge = GameObject::find("bodyCollisionColl")->getComponent<EdgeCollider>();
        wheelEdge = GameObject::find("wheelCollisionColl")->getComponent<EdgeCollider>();
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(body && front && back && head && bodyEdge && wheelEdge);
    }
    CarBodycollisioHit* body = nullptr;
    wheeloncollision* front = nullptr;
    WheelBackCollisionHit* back = nullptr;
    driver_colision* head = nullptr;
    EdgeCollider* bodyEdge = nullptr;
    EdgeCollider* wheelEdge = nullptr;
};

// The second without damage runs from the hit that counted. The ignored contact at 0.5 s does not
// extend it, or the one at 1.1 s would not bring health from 9 to 8.
TEST_F(DamageTest, TwoBodyHitsWithinASecondCostOne) {
    openTruck();
    body->onTriggerEnter(bodyEdge);
    body->onTriggerEnter(bodyEdge);
    EXPECT_FLOAT_EQ(gauges->health, 9);
    run(0.5);
    body->onTriggerEnter(bodyEdge);
    EXPECT_FLOAT_EQ(gauges->health, 9);
    run(0.6);
    body->onTriggerEnter(bodyEdge);
    EXPECT_FLOAT_EQ(gauges->health, 8);
    // The wheel-hit edge is no body hit.
    run(1.1);
    // The 1.1 s wait before this rules out the cooldown as the reason why health stays at 8.
    body->onTriggerEnter(wheelEdge);
    EXPECT_FLOAT_EQ(gauges->health, 8);
}

TEST_F(DamageTest, HardLandingOnBothWheelsCostsOneAndSetsFireWithoutExploding) {
    openTruck();
    // With 1.4 left, one shared hit leaves 0.4 and the truck survives; a hit for each wheel would
    // give -0.6 and wreck it.
    gauges->health = 1.4f;
    front->onTriggerEnter(wheelEdge);
    back->onTriggerEnter(wheelEdge);
    EXPECT_NEAR(gauges->health, 0.4f, 1e-6);
    EXPECT_TRUE(front->carfire->activeSelf());
    run(1);
    EXPECT_TRUE(car->carNameSelected->activeSelf());
    // explosionbool stays true as long as the blast has not happened; the next test sees it turn
    // false.
    EXPECT_TRUE(front->explosionbool);
    // The body-hit edge is no wheel hit.
    front->onTriggerEnter(bodyEdge);
    EXPECT_NEAR(gauges->health, 0.4f, 1e-6);
}

TEST_F(DamageTest, LastWheelHitWrecksTheTruckAndStopsFurtherHits) {
    openTruck();
    gauges->health = 0.5f;
    front->onTriggerEnter(wheelEdge);
    EXPECT_LE(gauges->health, 0);
    // Both edges go off within the same call, before any frame runs, so nothing can hit the truck
    // again while the blast is pending.
    EXPECT_FALSE(wheelEdge->enabled());
    EXPECT_FALSE(bodyEdge->enabled());
    run(1.5);
    EXPECT_FALSE(front->explosionbool);
    EXPECT_FALSE(car->carNameSelected->activeSelf());  // hidden in the blast
    EXPECT_TRUE(driver->figures().exploded);
}

TEST_F(DamageTest, DriversHeadOnTheGroundBlowsTheTruckUpAndThrowsItsParts) {
    openTruck("car05");
    startEngine();
    head->onTriggerEnter(bodyEdge);
    // The handler does not take the health itself; it falls to 0 in the frames that follow.
    EXPECT_GT(gauges->health, 0);  // one frame later
    frames(2);
    EXPECT_FLOAT_EQ(gauges->health, 0);
    EXPECT_TRUE(front->bigFire->activeSelf());
    // About 1.5 s after the hit the truck must still be visible, and the further second passes the
    // blast at 1.8 s.
    run(1.5);
    EXPECT_TRUE(car->carNameSelected->activeSelf());  // the blast comes 1.8 s after the hit
    run(1.0);
    EXPECT_FALSE(car->carNameSelected->activeSelf());
    // The loose parts are shown although the body that carries their component is hidden.
    Car_part_explosion* parts = car->car_Part_Explosion;
    ASSERT_NE(parts, nullptr);
    EXPECT_TRUE(parts->car_part_ex->activeInHierarchy());
}

TEST_F(DamageTest, FlagReachedWithNoHealthFinishesNothing) {
    openTruck();
    // onStart works out the unlock key from the selected level, so the level must be set before
    // that call: level (03) gives the key for (04).
    store->levelSelected = "car01Level (03)";
    body->onStart();  // the unlock key of the next level
    ASSERT_TRUE(body->openLock.has_value());
    EXPECT_EQ(*body->openLock, "car01LockLevel (04)");
    GameObject* flagObj = GameObject::create("finishFlag");
    auto* flag = flagObj->addComponent<BoxCollider>();
    flag->setTrigger(true);
    // The body knows the finish by this field, so it must be the same collider that is passed to
    // onTriggerEnter.
    body->flage = flag;
    gauges->health = 0;
    // Finishing a level sets speedforward to 0, so an unchanged value shows that the finish did
    // not run.
    const float forward = car->speedforward;
    body->onTriggerEnter(flag);
    EXPECT_FALSE(body->s);
    EXPECT_FLOAT_EQ(car->speedforward, forward);
    EXPECT_FALSE(listContains(store->storgeLevelComplate, "car01Level (03)"));
    // A later contact does nothing either, even with health back.
    gauges->health = 5;
    body->onTriggerEnter(flag);
    EXPECT_FALSE(listContains(store->storgeLevelComplate, "car01Level (03)"));
}

TEST_F(DamageTest, FlagReachedWithHealthRecordsTheLevelAndStopsTheTruck) {
    openTruck();
    // After level (12) no next level is unlocked: onStart leaves openLock empty and logs a message
    // instead.
    store->levelSelected = "car01Level (12)";
    body->onStart();
    EXPECT_FALSE(body->openLock.has_value());
    EXPECT_TRUE(Log::contains("Bravoo!!"));
    GameObject* flagObj = GameObject::create("finishFlag");
    auto* flag = flagObj->addComponent<BoxCollider>();
    flag->setTrigger(true);
    body->flage = flag;
    // No frame runs until the drag check below, so the record, the star, the zeroed speeds and the
    // drag of 100 all come from this one contact.
    body->onTriggerEnter(flag);
    EXPECT_TRUE(listContains(store->storgeLevelComplate, "car01Level (12)"));
    EXPECT_TRUE(listContains(store->storgeStar, "car01Level (12)Star1"));
    EXPECT_TRUE(body->starHappyIsEarned01);
    EXPECT_TRUE(store->missionComplatebool);
    EXPECT_TRUE(car->takeMission && car->takeMission2);
    EXPECT_FLOAT_EQ(car->speedforward, 0);
    EXPECT_FLOAT_EQ(car->speedback, 0);
    EXPECT_FLOAT_EQ(car->rb->drag(), 100);
    frames(1);
    EXPECT_FALSE(car->speed);  // no throttle: the move sound stops every frame
}

TEST_F(DamageTest, SmokeAtOnceAndFireAtTheNextHealthCall) {
    openTruck();
    gauges->health = 3;
    gauges->Health();
    EXPECT_FALSE(car->smokeIngine->activeSelf());
    gauges->health = 0.5f;
    // The first call at low health shows only the smoke. The fire needs a second call, even though
    // health has not changed in between.
    gauges->Health();
    EXPECT_TRUE(car->smokeIngine->activeSelf());
    EXPECT_FALSE(front->carfire->activeSelf());
    gauges->Health();
    EXPECT_TRUE(front->carfire->activeSelf());
    EXPECT_TRUE(gauges->CarFireinCunter->activeSelf());
}

TEST_F(DamageTest, EngineThatNothingHeatsDoesNotExplode) {
    openTruck();
    startEngine();
    car->EngineHoot();
    // Seven seconds leave time for a delayed explosion to show; health must still be at its full
    // 10.
    run(7);
    EXPECT_FLOAT_EQ(gauges->health, 10);
    EXPECT_TRUE(car->carNameSelected->activeSelf());
}

}  // namespace
}  // namespace hh::test
