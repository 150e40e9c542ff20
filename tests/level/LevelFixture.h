// A bare level-run test bed: a temporary data folder, a headless engine and the progress store with
// a new game, plus helpers to run frames and read the save file back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "progress/PlayerData.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveSystem.h"

class LevelTest : public ::testing::Test {
protected:
    std::filesystem::path dir_;
    hh::Engine engine{hh::EngineConfig{true}};
    SAVEandLOAD* store = nullptr;

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("hillhaul-level-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        hh::DataFolder::set(dir_.string());
        hh::Log::setEcho(false);
        hh::Log::clear();
        hh::Random::seed(5);
        hh::Time::setTimeScale(1);
        store = hh::GameObject::create("SAVEandLoadScript")->addComponent<SAVEandLOAD>();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void select(const std::string& truck, const std::string& level) {
        store->carNameSelect = truck;
        store->levelSelected = truck + level;
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k)
            engine.runHeadlessFrame();
    }
    // Runs frames until `seconds` of game time have passed.
    void run(double seconds) {
        const double end = hh::Time::time() + seconds;
        while (hh::Time::time() < end - 1e-9)
            engine.runHeadlessFrame();
    }
    PlayerData onDisk() {
        SaveReadResult r = SaveSystem::readRecord(SaveSystem::savePath());
        EXPECT_EQ(r.status, SaveReadResult::Status::Record) << r.reason;
        return r.record ? *r.record : PlayerData();
    }
};
