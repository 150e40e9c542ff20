// A drive scene in a fresh data folder with a chosen truck, for the vehicle tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "level/CunterSpeed.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "progress/SAVEandLOAD.h"
#include "scenes/Drive.h"
#include "support/HeadlessEngine.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Movebutton.h"

namespace hh::test {

class DriveTest : public HeadlessEngineTest {
protected:
    // Loads the drive scene with `choice` in a new engine seeded with `seed` and runs its first frame
    // (the truck is set up).
    void open(const DriveChoice& choice = {}, uint64_t seed = 7) {
        restart(seed);
        engine().loadScene(kDriveSceneIndex);
        driver = GameObject::findObjectOfType<DriveDriver>();
        ASSERT_NE(driver, nullptr);
        store = GameObject::findObjectOfType<SAVEandLOAD>();
        ASSERT_NE(store, nullptr);
        chooseTruck(*store, choice);
        driver->choice = choice;
        frames(1);
        car = driver->cars;
        controls = driver->controls;
        gauges = driver->gauges;
        ASSERT_NE(car->carNameSelected, nullptr);
    }
    // Takes the mission and waits until the engine runs.
    void startEngine() {
        car->starTransactions();
        for (int i = 0; i < 600 && !controls->engineon; ++i)
            frames(1);
        ASSERT_TRUE(controls->engineon);
    }

    DriveDriver* driver = nullptr;
    SAVEandLOAD* store = nullptr;
    CarControlls* car = nullptr;
    Movebutton* controls = nullptr;
    CunterSpeed* gauges = nullptr;
};

}  // namespace hh::test
