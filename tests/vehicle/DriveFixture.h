// A drive scene in a fresh data folder with a chosen truck, for the vehicle tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "level/CunterSpeed.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progress/SAVEandLOAD.h"
#include "scenes/Drive.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Movebutton.h"

namespace hh::test {

class DriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("hillhaul-drive-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        DataFolder::set(dir_.string());
        Log::setEcho(false);
        Log::clear();
        Input::reset();
        Random::seed(7);
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Loads the drive scene with `choice` and runs its first frame (the truck is set up).
    void open(const DriveChoice& choice = {}, uint64_t seed = 7) {
        engine_.reset();  // the seed goes to the engine made next, not to the last one
        Random::seed(seed);
        engine_ = std::make_unique<Engine>(EngineConfig{true});
        engine_->loadScene(kDriveSceneIndex);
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
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->runHeadlessFrame();
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Takes the mission and waits until the engine runs.
    void startEngine() {
        car->starTransactions();
        for (int i = 0; i < 600 && !controls->engineon; ++i)
            frames(1);
        ASSERT_TRUE(controls->engineon);
    }

    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
    DriveDriver* driver = nullptr;
    SAVEandLOAD* store = nullptr;
    CarControlls* car = nullptr;
    Movebutton* controls = nullptr;
    CunterSpeed* gauges = nullptr;
};

}  // namespace hh::test
