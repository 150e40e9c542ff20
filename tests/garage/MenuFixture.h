// A headless engine over the real menu scenes, in a fresh data folder per test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "progress/PlayerData.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveSystem.h"

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("hillhaul-menu-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        hh::DataFolder::set(dir_.string());
        hh::Settings::reload();
        hh::Log::setEcho(false);
        hh::Log::clear();
        hh::Random::seed(7);
        newEngine();
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }
    void newEngine() {
        engine_.reset();
        hh::EngineConfig c;
        c.headless = true;
        engine_ = std::make_unique<hh::Engine>(c);
    }
    // Loads scene `index` and runs `frames` frames; returns its progress store.
    SAVEandLOAD* open(int index, int frames = 2) {
        engine_->loadScene(index);
        run(frames);
        return store();
    }
    SAVEandLOAD* store() {
        hh::GameObject* o = hh::GameObject::find("SAVEandLoadScript");
        return o ? o->getComponent<SAVEandLOAD>() : nullptr;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine_->runHeadlessFrame();
    }
    void runSeconds(double s) { run(static_cast<int>(s * 60.0 + 0.5)); }
    template <class T>
    T* on(const std::string& name) {
        hh::GameObject* o = hh::GameObject::find(name, hh::FindInactive::yes);
        return o ? o->getComponent<T>() : nullptr;
    }
    PlayerData onDisk() {
        SaveReadResult r = SaveSystem::readRecord(SaveSystem::savePath());
        EXPECT_EQ(r.status, SaveReadResult::Status::Record) << r.reason;
        return r.record ? *r.record : PlayerData();
    }
    // Sets up a progress in the save file (through a store scene) before the scene under test opens.
    template <class F>
    void seed(F&& change) {
        SAVEandLOAD* s = open(1, 1);
        change(*s);
        s->SavePlayer();
    }

    std::filesystem::path dir_;
    std::unique_ptr<hh::Engine> engine_;
};
