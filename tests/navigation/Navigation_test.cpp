// Level selection (locks, stars, the level button), the start menu's options and opening counter
// with the rate prompt, and the paced loading overlay.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../garage/MenuFixture.h"
#include "navigation/GameManager.h"
#include "navigation/LevelColorAndActive3.h"
#include "navigation/Levels3.h"
#include "navigation/StarGameScript.h"
#include "navigation/loadingScript.h"
#include "platform/Application.h"
#include "platform/Settings.h"
#include "platform/services/RatePrompt.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

StringList strings(std::vector<std::string> v) {
    StringList l = newStringList();
    for (auto& s : v)
        l->push_back(s);
    return l;
}

std::string levelButton(int n) {
    return std::string("LockLevel (") + (n < 10 ? "0" : "") + std::to_string(n) + ")";
}

const hh::Color kRedLevel{0.89f, 0.15f, 0.12f, 1};
const hh::Color kGreenLevel{0.17f, 0.81f, 0.04f, 1};

TEST_F(MenuTest, ANewGameOpensOnlyTheFirstLevelWithNoStars) {
    open(4);
    auto* levels = on<Levels3>("Levels3");
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        size_t i = static_cast<size_t>(n - 1);
        EXPECT_EQ(levels->LevelButton[i]->interactable, n == 1);
        EXPECT_EQ(levels->LevelLockObj[i]->activeSelf(), n != 1);
        EXPECT_EQ(levels->LevelButton[i]->normalColor, kRedLevel);
        EXPECT_FALSE(levels->star1[i]->enabled());
        EXPECT_FALSE(levels->star3[i]->enabled());
    }
    EXPECT_TRUE(levels->backgroundObj[0]->activeSelf());
    EXPECT_FALSE(levels->backgroundObj[1]->activeSelf());
}

TEST_F(MenuTest, FinishedLevelsAndUnlocksArePerTruckAndStarsNeedTheFinishedKey) {
    seed([](SAVEandLOAD& s) {
        s.storgeLevelComplate = strings({"car01Level (01)", "car01LockLevel (02)", "car02LockLevel (05)"});
        // A star of level 2 without its finished key (as the developer counters might leave).
        s.storgeStar = strings({"car01Level (01)Star1", "car01Level (02)Star1"});
    });
    open(4);
    auto* levels = on<Levels3>("Levels3");
    EXPECT_EQ(levels->LevelButton[0]->normalColor, kGreenLevel);
    EXPECT_TRUE(levels->star1[0]->enabled());
    EXPECT_EQ(levels->star1[0]->sprite, levels->star1Happy->sprite);
    EXPECT_FALSE(levels->star2[0]->enabled());
    EXPECT_TRUE(levels->LevelButton[1]->interactable);
    EXPECT_EQ(levels->LevelButton[1]->normalColor, kRedLevel);
    EXPECT_FALSE(levels->star1[1]->enabled());
    EXPECT_FALSE(levels->LevelButton[2]->interactable);
    EXPECT_FALSE(levels->LevelButton[4]->interactable);

    // The same progress seen with the second truck: its own unlock only.
    restart();
    seed([](SAVEandLOAD& s) {
        s.carNameSelect = "car02";
        s.StorgeBuyCar = strings({"car01", "car02"});
    });
    open(4);
    levels = on<Levels3>("Levels3");
    EXPECT_EQ(levels->LevelButton[0]->normalColor, kRedLevel);
    EXPECT_FALSE(levels->star1[0]->enabled());
    EXPECT_FALSE(levels->LevelButton[1]->interactable);
    EXPECT_TRUE(levels->LevelButton[4]->interactable);
    EXPECT_TRUE(levels->backgroundObj[1]->activeSelf());
}

// A level reached through a locked Next and finished there has its finished key but no unlock key:
// it is open, with no padlock, beside its opened successor.
TEST_F(MenuTest, AFinishedLevelIsNeverShownLocked) {
    seed([](SAVEandLOAD& s) {
        s.storgeLevelComplate = strings({"car01Level (01)", "car01Level (03)", "car01LockLevel (04)"});
    });
    open(4);
    auto* levels = on<Levels3>("Levels3");
    for (int n : {3, 4}) {
        SCOPED_TRACE(n);
        size_t i = static_cast<size_t>(n - 1);
        EXPECT_TRUE(levels->LevelButton[i]->interactable);
        EXPECT_FALSE(levels->LevelLockObj[i]->activeSelf());
    }
    EXPECT_EQ(levels->LevelButton[2]->normalColor, kGreenLevel);
    EXPECT_FALSE(levels->LevelButton[1]->interactable);  // level 2: neither finished nor unlocked
    EXPECT_TRUE(levels->LevelLockObj[1]->activeSelf());
}

TEST_F(MenuTest, ALevelButtonStoresTheLevelAndSavesBeforeTheLoad) {
    seed([](SAVEandLOAD& s) {
        s.carNameSelect = "car05";
        s.StorgeBuyCar = strings({"car01", "car05"});
        s.storgeLevelComplate = strings({"car05LockLevel (03)"});
    });
    SAVEandLOAD* s = open(4);
    on<LevelColorAndActive3>(levelButton(3))->OnButtonLevelPressed();
    EXPECT_EQ(s->levelSelected.value_or(""), "car05Level (03)");
    EXPECT_EQ(onDisk().levelSelected0000.value_or(""), "car05Level (03)");
    EXPECT_TRUE(s->loadingScript->loadingPanal->activeSelf());
}

TEST_F(MenuTest, TheLevelOverlayCountsUpToItsThirtyFourthStepAndTheLevelSceneGoesOn) {
    SAVEandLOAD* s = open(4);
    loadingScript* loader = s->loadingScript;
    EXPECT_FALSE(loader->loadingPanal->activeSelf());
    loader->LoadStageScene();
    EXPECT_TRUE(loader->loadingPanal->activeSelf());
    // 0.1 s, 0.03 s, then 33 waits of 0.03 s (about two frames each at 60 frames a second).
    run(0.2);
    EXPECT_EQ(loader->loadingText->text, "Loading...");
    EXPECT_GT(loader->slider_loading->value(), 0.0f);
    EXPECT_LT(loader->slider_loading->value(), 0.2f);
    // The bar stops at 0.34 (0.35 once the background load is past half) until the level scene
    // replaces this one.
    float highest = 0;
    int downloadingFrames = 0;  // frames drawn with "Downloading..." at 0.35 before the level came
    for (int i = 0; i < 240 && engine().activeScene()->buildIndex() == 4; ++i) {
        highest = std::max(highest, loader->slider_loading->value());
        frames(1);
        if (engine().activeScene()->buildIndex() == 4 && loader->loadingText->text == "Downloading..." &&
            std::abs(loader->slider_loading->value() - 0.35f) < 1e-4f)
            ++downloadingFrames;
    }
    EXPECT_GE(highest, 0.34f - 1e-4f);
    EXPECT_LE(highest, 0.35f + 1e-4f);
    EXPECT_GE(downloadingFrames, 10);
    ASSERT_EQ(engine().activeScene()->buildIndex(), 5);
    loadingScript* level = store()->loadingScript;
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->loadingPanal->activeSelf());
    EXPECT_EQ(level->loadingText->text, "Create Road...");
}

TEST_F(MenuTest, AMenuLoadReplacesTheSceneWithoutAnOverlay) {
    SAVEandLOAD* s = open(1);
    s->loadingScript->lLoadLevelSpeed(2);
    EXPECT_FALSE(s->loadingScript->loadingPanal->activeSelf());
    frames(3);
    ASSERT_NE(engine().activeScene(), nullptr);
    EXPECT_EQ(engine().activeScene()->buildIndex(), 2);
}

// The slider sits in the hidden panel: until the panel has shown it the stored volume, its value is
// only its initial 1, which opening the options must not store over the player's 0.4.
TEST_F(MenuTest, OptionsOpenAndCloseAndSaveEachTime) {
    seed([](SAVEandLOAD& s) { s.gameVolume0 = 0.4f; });
    open(1);
    auto* menu = on<StarGameScript>("StarGameScript");
    auto* volume = on<hh::Slider>("soundMixer");
    EXPECT_FLOAT_EQ(volume->value(), 1);
    menu->Options();
    EXPECT_TRUE(menu->optionsObject->activeSelf());
    EXPECT_FLOAT_EQ(onDisk().gameVolume0001, 0.4f);
    frames(1);
    EXPECT_FLOAT_EQ(volume->value(), 0.4f);
    volume->setValue(0.3f);
    menu->Options();
    EXPECT_FALSE(menu->optionsObject->activeSelf());
    EXPECT_FLOAT_EQ(onDisk().gameVolume0001, 0.3f);
    menu->notefactions();
    EXPECT_FALSE(menu->onImage->activeSelf());
    EXPECT_TRUE(menu->offImage->activeSelf());
}

TEST_F(MenuTest, ExitWritesTheSaveBeforeQuitting) {
    SAVEandLOAD* s = open(1);
    s->Balance00 = 321;
    on<StarGameScript>("StarGameScript")->ExitGame();
    EXPECT_FLOAT_EQ(onDisk().BalanceintSave, 321);
    EXPECT_FALSE(engine().quitRequested());
    run(0.2);
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(MenuTest, TheOpeningCounterCountsEachStartAndThePromptAsksOnItsCounts) {
    std::vector<bool> asked;
    for (int start = 1; start <= 4; ++start) {
        restart();
        hh::Settings::reload();
        open(1);
        EXPECT_EQ(hh::Settings::getInt("gameOpenCounter"), start);
        auto* prompt = on<hh::RatePrompt>("RatePrompt");
        asked.push_back(prompt->asking());
        EXPECT_EQ(prompt->panel->activeSelf(), prompt->asking());
        if (prompt->asking()) prompt->later();
    }
    EXPECT_EQ(asked, (std::vector<bool>{false, false, true, false}));
}

// The counter stops at the largest number it holds instead of running over into negatives.
TEST_F(MenuTest, TheOpeningCounterStopsAtItsLargestValue) {
    for (int stored : {2147483646, 2147483647}) {
        hh::Settings::setInt("gameOpenCounter", stored);
        restart();
        hh::Settings::reload();
        open(1);
        EXPECT_EQ(hh::Settings::getInt("gameOpenCounter"), 2147483647) << stored;
    }
}

TEST_F(MenuTest, TheRatePromptRemembersNeverAndOpensOnlyWebLinks) {
    hh::Settings::deleteKey(hh::RatePrompt::kDoneKey);
    hh::RatePrompt p;
    p.askOnCounts = {2};
    p.init(2);
    EXPECT_TRUE(p.asking());
    p.never();
    EXPECT_EQ(hh::Settings::getInt(hh::RatePrompt::kDoneKey), 1);
    p.init(2);
    EXPECT_FALSE(p.asking());
    hh::Settings::deleteKey(hh::RatePrompt::kDoneKey);
    EXPECT_FALSE(hh::Application::isOpenableUrl("file:///etc/passwd"));
    EXPECT_TRUE(hh::Application::isOpenableUrl("https://play.google.com/store"));
}

}  // namespace
