// A headless engine over the real menu scenes, in a fresh data folder per test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "progress/PlayerData.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveSystem.h"
#include "support/HeadlessEngine.h"

class MenuTest : public hh::test::HeadlessEngineTest {
protected:
    // Loads scene `index` and runs `count` frames; returns its progress store.
    SAVEandLOAD* open(int index, int count = 2) {
        engine().loadScene(index);
        frames(count);
        return store();
    }
    SAVEandLOAD* store() {
        hh::GameObject* o = hh::GameObject::find("SAVEandLoadScript");
        return o ? o->getComponent<SAVEandLOAD>() : nullptr;
    }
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
};
