// A bare level-run test bed: a temporary data folder, a headless engine and the progress store with
// a new game, plus helpers to run frames and read the save file back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "progress/PlayerData.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveSystem.h"
#include "support/HeadlessEngine.h"

class LevelTest : public hh::test::HeadlessEngineTest {
protected:
    SAVEandLOAD* store = nullptr;

    LevelTest() : HeadlessEngineTest(5) {}
    void SetUp() override {
        store = hh::GameObject::create("SAVEandLoadScript")->addComponent<SAVEandLOAD>();
    }

    void select(const std::string& truck, const std::string& level) {
        store->carNameSelect = truck;
        store->levelSelected = truck + level;
    }
    PlayerData onDisk() {
        SaveReadResult r = SaveSystem::readRecord(SaveSystem::savePath());
        EXPECT_EQ(r.status, SaveReadResult::Status::Record) << r.reason;
        return r.record ? *r.record : PlayerData();
    }
};
