// The progress store in a real scene: new game and load, the selected truck, the balance text, play
// time, the developer counters, and what happens to a save file that cannot be read.
#include "progress/SAVEandLOAD.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/audio/AudioListener.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"
#include "progress/SaveStreamReader.h"
#include "progress/SaveStreamWriter.h"
#include "progress/SaveSystem.h"
#include "progress/hackMoney.h"
#include "support/HeadlessEngine.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<ListEntry>;

// Runs the progress store in a small scene of its own and checks both its fields in memory and the
// record it leaves on disk. Loading the scene creates the store, which reads the save or starts a
// new game; later frames start it and run its physics steps. Many tests then change the store and
// save, either directly or by asking the engine to quit, and read the file back through
// SaveSystem. Tests of a restart put the first engine in a block of its own, so that it is gone
// before the second one loads the file.
constexpr int kStoreScene = 140;

// The balance text is created first so that the store can be given a pointer to it, and the store
// before the hackMoney component that needs it in turn.
void buildStoreScene(hh::Scene& scene) {
    hh::GameObject* balance = scene.createObject("Balance");
    hh::Text* text = balance->addComponent<hh::Text>();
    hh::GameObject* holder = scene.createObject("SAVEandLoadScript");
    SAVEandLOAD* store = holder->addComponent<SAVEandLOAD>();
    store->textBalance = text;
    hh::GameObject* hidden = scene.createObject("HackButtons");
    hidden->addComponent<hackMoney>()->saveAndLoad = store;
}
hh::SceneCatalog::Entry storeScene(kStoreScene, "StoreTestScene", buildStoreScene);

class StoreTest : public hh::test::HeadlessStateTest {
protected:
    StoreTest() : HeadlessStateTest(5) {}

    // A fresh engine with the store's scene loaded (the store has been created, not yet started).
    SAVEandLOAD* open(hh::Engine& engine) {
        // The store belongs to the loaded scene, so the pointer returned here is good only while
        // that scene and its engine last.
        engine.loadScene(kStoreScene);
        return hh::GameObject::find("SAVEandLoadScript")->getComponent<SAVEandLOAD>();
    }
    // A file that gives no record fails the test with the reader's reason, and a default record is
    // returned so that the caller can carry on.
    PlayerData onDisk() {
        SaveReadResult r = SaveSystem::readRecord(SaveSystem::savePath());
        EXPECT_EQ(r.status, SaveReadResult::Status::Record) << r.reason;
        return r.record ? *r.record : PlayerData();
    }
    void writeFile(const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are all in the
        // file before an engine looks for it.
        std::ofstream(SaveSystem::savePath(), std::ios::binary) << bytes;
    }
};

using hh::test::headlessConfig;

TEST_F(StoreTest, FirstStartCreatesAndWritesANewGame) {
    hh::Engine engine(headlessConfig());
    SAVEandLOAD* store = open(engine);
    EXPECT_TRUE(hh::Log::contains("NewGame"));
    EXPECT_TRUE(hh::Log::contains("Save file not found in") == false);
    EXPECT_EQ(store->Balance00, 0);
    EXPECT_EQ(*store->StorgeBuyCar, Strings{"car01"});
    ASSERT_EQ(store->storgeCarTires->size(), 10u);
    ASSERT_EQ(store->storgeCarColor->size(), 10u);
    EXPECT_EQ(store->storgeCarTires->at(9), "tire01car10");
    EXPECT_EQ(store->storgeCarColor->at(0), "color01car01");
    for (int i = 0; i < 10; ++i) {
        // Index 0 is "car01" and index 9 is "car10"; only the first nine need the padding zero.
        std::string truck = i < 9 ? "car0" + std::to_string(i + 1) : "car10";
        // Each list holds colour, tyres and three levels as text, in that order. Other tests rely
        // on these positions, such as index 2 for the first of the three levels.
        EXPECT_EQ(*store->selectionList(i),
                  (Strings{"color01" + truck, "tire01" + truck, "0.1", "0.1", "0.1"}));
    }
    EXPECT_EQ(store->gameVolume0, 1);
    EXPECT_TRUE(store->winSomeCoinBool);
    EXPECT_EQ(*store->transPrice,
              (std::vector<float>{200, 350, 500, 750, 1050, 1400, 1800, 2200, 2650, 3200}));
    EXPECT_EQ(*store->enginePrice,
              (std::vector<float>{220, 400, 630, 850, 1100, 1350, 1650, 2100, 2500, 3500}));
    EXPECT_EQ(*store->fuelPrice, (std::vector<float>{200, 300, 450, 600, 800, 1000, 1300, 1600, 2000, 2400}));
    EXPECT_EQ(*store->storgeTiresPrice,
              (std::vector<float>{500, 700, 1000, 1400, 1800, 2300, 2900, 3500, 4000, 5000}));
    EXPECT_EQ(*store->storgeColorPrice,
              (std::vector<float>{400, 700, 1100, 1500, 2000, 2500, 3000, 3500, 3500, 4000}));
    EXPECT_EQ(store->textBalance->text, " 0");
    EXPECT_EQ(store->textBalance->color, hh::Color(1, 0, 0, 1));
    EXPECT_EQ(hh::AudioListener::volume(), 0);  // silent until the first physics step after start

    // No frame has run and nothing has asked for a save, so this file was written by the new game
    // itself while the scene loaded.
    PlayerData file = onDisk();
    EXPECT_EQ(*file.StorgeBuyCar000, Strings{"car01"});
    EXPECT_EQ(*file.storgeCar03Selected0000, (Strings{"color01car03", "tire01car03", "0.1", "0.1", "0.1"}));
    EXPECT_EQ(file.carNameSelect0000, "car01");
    // These three have no value in a new game, unlike the selected truck, which starts as "car01".
    EXPECT_FALSE(file.levelSelected0000 || file.lastcarNameSelect0000 || file.colliderTires0000);
    EXPECT_EQ(*file.storgeCarsEngine0000, std::vector<float>(10, 0.0f));

    for (int frame = 0; frame < 5; ++frame)
        engine.runHeadlessFrame();  // started, then physics steps
    EXPECT_TRUE(store->SoundBool);
    EXPECT_EQ(hh::AudioListener::volume(), 1);
}

// A new game empties every selection list before it fills any: two trucks that share one list
// object (as a loaded file may have them) end up with both trucks' five entries in it.
TEST_F(StoreTest, ANewGameEmptiesEverySelectionListBeforeFillingThem) {
    // Built without an engine or scene, as the method under test works on the store's own lists.
    SAVEandLOAD store;
    StringList shared = std::make_shared<Strings>(Strings{"stale"});
    store.storgeCar02Selected = shared;
    store.storgeCar03Selected = shared;
    // With one list standing for two trucks, the stale entry goes first and then five entries are
    // added twice, making ten. Emptying each list just before filling it would lose car02's five
    // when car03's turn came.
    store.Add_Tires_Color_Tank_Engine_Trans();
    EXPECT_EQ(*shared, (Strings{"color01car02", "tire01car02", "0.1", "0.1", "0.1", "color01car03",
                                "tire01car03", "0.1", "0.1", "0.1"}));
    EXPECT_EQ(*store.storgeCar01Selected, (Strings{"color01car01", "tire01car01", "0.1", "0.1", "0.1"}));
}

TEST_F(StoreTest, TheWorkingSelectionListIsTheSelectedTrucksList) {
    hh::Engine engine(headlessConfig());
    SAVEandLOAD* store = open(engine);
    // This compares the list objects and not their contents: both names must lead to the same
    // list, so that a change through one is seen through the other.
    EXPECT_EQ(store->CarSelected_Save_Load, store->storgeCar01Selected);
    (*store->CarSelected_Save_Load)[2] = "0.5";
    EXPECT_EQ((*store->storgeCar01Selected)[2], "0.5");
    // A record built from the store shares its lists, so the change is in the next save.
    PlayerData record(*store);
    EXPECT_EQ(record.storgeCar01Selected0000, store->storgeCar01Selected);
    EXPECT_EQ(record.StorgeStar000, store->storgeStar);
    store->SavePlayer();
    // The change was made through the working list alone, and reached the file because the record
    // shares that list.
    EXPECT_EQ((*onDisk().storgeCar01Selected0000)[2], "0.5");

    // Another Part replaces the working list: SaveRefrance puts that object in the truck's field.
    auto replaced = std::make_shared<Strings>(Strings{"color02car01", "tire03car01", "0.2", "0.3", "0.4"});
    store->CarSelected_Save_Load = replaced;
    // The selected truck is car01 in a new game, so its field is the one that receives the new
    // list.
    store->SaveRefrance();
    EXPECT_EQ(store->storgeCar01Selected, replaced);
}

TEST_F(StoreTest, ALoadAfterGetRefranceLeavesTheWorkingListOnTheEarlierObject) {
    hh::Engine engine(headlessConfig());
    SAVEandLOAD* store = open(engine);
    // Holding the earlier list keeps it alive, so a list made by the load cannot turn up at the
    // same address and confuse the comparisons below.
    StringList before = store->CarSelected_Save_Load;
    store->LoadPlayer();
    EXPECT_NE(store->storgeCar01Selected, before);    // replaced by the record's list
    EXPECT_EQ(*store->storgeCar01Selected, *before);  // with the same content
    EXPECT_EQ(store->CarSelected_Save_Load, before);  // the working list still names the old one
    // The earlier list goes back over the loaded one, so changes made only to the loaded list
    // would no longer be reachable through the store. Calling GetRefrance after a load would point
    // the working list at the loaded object instead.
    store->SaveRefrance();
    EXPECT_EQ(store->storgeCar01Selected, before);
}

TEST_F(StoreTest, GetRefranceForEveryTruck) {
    struct Truck {
        const char* name;
        // Expected results for one truck: its wheels, both ends of its random range, and the five
        // prices that go with a newly started truck.
        int wheels;
        int drawLow, drawHigh;  // -1: no draw
        float color, tires, tank, engine, trans;
    };
    const Truck trucks[] = {
        {"car01", 2, 2, 6, 400, 500, 200, 220, 200},
        {"car02", 2, 25, 39, 700, 700, 300, 400, 350},
        {"car03", 2, -1, -1, 1100, 1000, 450, 630, 500},
        {"car04", 2, 30, 59, 1500, 1400, 600, 850, 750},
        {"car05", 2, 35, 69, 2000, 1800, 800, 1100, 1050},
        {"car06", 3, -1, -1, 2500, 2300, 1000, 1350, 1400},
        {"car07", 3, 40, 59, 3000, 2900, 1300, 1650, 1800},
        {"car08", 5, 150, 249, 3500, 3500, 1600, 2100, 2200},
        {"car09", 5, -1, -1, 3500, 4000, 2000, 2500, 2650},
        {"car10", 6, -1, -1, 4000, 5000, 2400, 3500, 3200},
    };
    hh::Engine engine(headlessConfig());
    SAVEandLOAD* store = open(engine);
    for (int i = 0; i < 10; ++i) {
        const Truck& t = trucks[i];
        store->carNameSelect = t.name;
        // The starting values lie beyond any range in the table, so the first draw replaces both.
        int low = 1 << 30, high = -(1 << 30);
        // Both ends of a range have to turn up among the 300 draws; the widest, 150 to 249, holds
        // 100 values.
        for (int draw = 0; draw < 300; ++draw) {
            // -7 lies outside every range in the table. A truck without a draw leaves it alone, so
            // low and high both stay at -7.
            store->randomInt = -7;
            store->GetRefrance();
            low = std::min(low, store->randomInt);
            high = std::max(high, store->randomInt);
        }
        if (t.drawLow < 0) {
            EXPECT_EQ(low, -7) << t.name;
            EXPECT_EQ(high, -7) << t.name;
        } else {
            EXPECT_EQ(low, t.drawLow) << t.name;
            EXPECT_EQ(high, t.drawHigh) << t.name;
        }
        EXPECT_EQ(store->wheelCountInCar, t.wheels) << t.name;
        // Switching trucks must move the working list along, or changes to one truck would land in
        // another's list.
        EXPECT_EQ(store->CarSelected_Save_Load, store->selectionList(i)) << t.name;
        EXPECT_EQ(store->intPriceColorText, t.color) << t.name;
        EXPECT_EQ(store->intPriceTiresText, t.tires) << t.name;
        EXPECT_EQ(store->intPriceTankText, t.tank) << t.name;
        EXPECT_EQ(store->intPriceEngineText, t.engine) << t.name;
        EXPECT_EQ(store->intPriceTransText, t.trans) << t.name;
    }
    // Anything else changes nothing.
    for (const char* other : {"car11", "car00", "Car01", "car1", ""}) {
        // These names are out of range, wrongly capitalised, short of a digit or empty; the match
        // is exact.
        store->carNameSelect = other;
        StringList working = store->CarSelected_Save_Load;
        store->GetRefrance();
        EXPECT_EQ(store->CarSelected_Save_Load, working) << other;
        // The loop above ended on car10, so its 6 wheels must still stand.
        EXPECT_EQ(store->wheelCountInCar, 6) << other;
    }
}

TEST_F(StoreTest, BalanceTextAndColour) {
    // Blue is neither of the colours the store sets, so finding it afterwards proves that the
    // colour was left alone.
    const hh::Color kRed(1, 0, 0, 1), kGreen(0.7f, 1, 0, 1), kBefore(0, 0, 1, 1);
    struct Case {
        float balance;
        const char* text;
        hh::Color color;
    };
    // The amount is cut toward zero, so 1500.99 shows as 1,500 and -0.5 as 0 without a sign. Red
    // goes with 0 and below, green with 1 and above, and between the two the colour does not
    // change. 3e9 is too large for a 32-bit whole number and stops at the largest one.
    const Case cases[] = {
        {0, " 0", kRed},
        {-0.5f, " 0", kRed},
        {-250, " -250", kRed},
        {0.5f, " 0", kBefore},
        {0.999f, " 0", kBefore},
        {1, " 1", kGreen},
        {12500, " 12,500", kGreen},
        {1234567, " 1,234,567", kGreen},
        {1500.99f, " 1,500", kGreen},
        {3e9f, " 2,147,483,647", kGreen},
    };
    hh::Engine engine(headlessConfig());
    SAVEandLOAD* store = open(engine);
    for (const Case& c : cases) {
        // Set again for each case, or an unchanged colour would be the one left by the case
        // before.
        store->textBalance->color = kBefore;
        store->Balance00 = c.balance;
        store->Balance0();
        EXPECT_EQ(store->textBalance->text, c.text) << c.balance;
        EXPECT_EQ(store->textBalance->color, c.color) << c.balance;
    }
}

TEST_F(StoreTest, PlayTimeCarriesOverRunsAndReArmsTheCoinOffer) {
    {
        hh::Engine engine(headlessConfig());
        SAVEandLOAD* store = open(engine);
        // The store is started by this frame, before its timer and offer are set by hand.
        engine.runHeadlessFrame();
        store->winSomeCoinBool = false;
        store->Time_Player = 2000;
        engine.requestQuit();  // saves
    }
    PlayerData afterFirst = onDisk();
    EXPECT_GE(afterFirst.Time_Player000, 2000.0f);
    EXPECT_FALSE(afterFirst.winSomeCoinBool000);
    {
        hh::EngineConfig config = headlessConfig();
        // A step of 0.25 s lets the 500 s wanted below pass in about 2000 frames.
        config.headlessFrameStep = 0.25;
        hh::Engine engine(config);
        SAVEandLOAD* store = open(engine);
        EXPECT_GE(store->Time_Player, 2000.0f);
        EXPECT_FALSE(store->winSomeCoinBool);
        // 500 s more of physics steps.
        while (!store->winSomeCoinBool && engine.clock.gameTime < 501)
            engine.runHeadlessFrame();
        // The offer returns once roughly 500 s have been added to the 2000 carried over, and the
        // timer then starts again from nothing. The limit of 501 in the loop ends it if the offer
        // never comes back.
        EXPECT_TRUE(store->winSomeCoinBool);
        EXPECT_LT(store->Time_Player, 1.0f);
        EXPECT_GT(engine.clock.gameTime, 450);
    }
    // The re-arm was saved at once.
    PlayerData afterSecond = onDisk();
    EXPECT_TRUE(afterSecond.winSomeCoinBool000);
    EXPECT_LT(afterSecond.Time_Player000, 1.0f);
}

TEST_F(StoreTest, QuitSavesAndTheNextSceneLoadsIt) {
    {
        hh::Engine engine(headlessConfig());
        SAVEandLOAD* store = open(engine);
        store->Balance00 = 1500.5f;
        // Only the name is set here. Wheels and prices are not worked out again in this run, so
        // the values checked after the restart must come from loading.
        store->carNameSelect = "car08";
        store->storgeLevelComplate->push_back("car01Level (01)");
        store->storgeLevelComplate->push_back("car01LockLevel (02)");
        store->storgeStar->push_back("car01Level (01)Star1");
        store->storgeStar->push_back("car01Level (01)Star2");
        store->missionComplatebool = true;
        store->levelSelected = "car01Level (01)";
        engine.requestQuit();
    }
    EXPECT_TRUE(onDisk().missionComplatebool000);  // written...
    // The first run logged "NewGame" as well, so without this the last check would find that line.
    hh::Log::clear();
    hh::Engine engine(headlessConfig());
    SAVEandLOAD* store = open(engine);
    EXPECT_FALSE(store->missionComplatebool);  // ...but never read back
    EXPECT_EQ(store->Balance00, 1500.5f);
    EXPECT_EQ(*store->storgeLevelComplate, (Strings{"car01Level (01)", "car01LockLevel (02)"}));
    EXPECT_EQ(*store->storgeStar, (Strings{"car01Level (01)Star1", "car01Level (01)Star2"}));
    EXPECT_EQ(store->levelSelected, "car01Level (01)");
    // Wheel count, prices and the random number follow from the loaded name car08: 5 wheels, 1600
    // for the tank and a draw from 150 to 249.
    EXPECT_EQ(store->wheelCountInCar, 5);
    EXPECT_EQ(store->intPriceTankText, 1600);
    EXPECT_GE(store->randomInt, 150);
    EXPECT_LE(store->randomInt, 249);
    EXPECT_EQ(store->textBalance->text, " 1,500");
    // The stars are counted when the store starts, so the total is not checked until a frame has
    // run.
    engine.runHeadlessFrame();
    EXPECT_EQ(store->allStars, 2);
    EXPECT_FALSE(hh::Log::contains("NewGame"));
}

TEST_F(StoreTest, DeveloperCountersFireAtTheBuildSetting) {
    hh::Engine engine(headlessConfig());
    SAVEandLOAD* store = open(engine);
    hackMoney* hack = hh::GameObject::find("HackButtons")->getComponent<hackMoney>();
    // Taken from the class rather than written as a number, so that the test follows whatever
    // count the build sets.
    const int n = hackMoney::kPresses;
    // With a single press needed, the loop below would be empty and the press meant to start a new
    // count would pay out again.
    ASSERT_GT(n, 1);
    for (int press = 1; press < n; ++press)
        hack->AddMoney();
    EXPECT_EQ(store->Balance00, 0);
    // The press that completes the count pays 100000, and the one after it pays nothing.
    hack->AddMoney();
    EXPECT_EQ(store->Balance00, 100000);
    EXPECT_EQ(hack->m, 0);
    hack->AddMoney();  // a new count starts
    EXPECT_EQ(store->Balance00, 100000);
    EXPECT_EQ(hack->m, 1);

    for (int press = 0; press < n; ++press)
        hack->AddStar();
    // One full count adds 20 entries, numbered as text from "0" to "19".
    ASSERT_EQ(store->storgeStar->size(), 20u);
    EXPECT_EQ(store->storgeStar->front(), "0");
    EXPECT_EQ(store->storgeStar->back(), "19");
    EXPECT_EQ(hack->s, 0);
    // Neither press writes the file.
    EXPECT_EQ(onDisk().BalanceintSave, 0);
    EXPECT_TRUE(onDisk().StorgeStar000->empty());
}

TEST_F(StoreTest, ScreenshotKeyCountsAndCaptures) {
    hh::Engine engine(headlessConfig());
    SAVEandLOAD* store = open(engine);
    engine.runHeadlessFrame();
    // Key changes are queued and take effect in the next frame, so one press is a frame with the
    // key down followed by a frame with it up.
    hh::Input::queueKey(hh::Key::C, true);
    engine.runHeadlessFrame();
    hh::Input::queueKey(hh::Key::C, false);
    engine.runHeadlessFrame();
    EXPECT_EQ(store->Screenshotint, 1);
    // The file is named after the counter: the first press asks for "Screenshot1".
    std::vector<std::string> names;
    // The handler receives the path instead of a picture being taken. It is set after the first
    // press, so it sees only the second.
    hh::Application::setScreenshotHandler([&](const std::string& path, int) { names.push_back(path); });
    hh::Input::queueKey(hh::Key::C, true);
    engine.runHeadlessFrame();
    hh::Input::queueKey(hh::Key::C, false);
    engine.runHeadlessFrame();
    // The handler refers to the local names list, so it has to be removed before that list goes
    // away.
    hh::Application::setScreenshotHandler(nullptr);
    EXPECT_EQ(store->Screenshotint, 2);
    ASSERT_EQ(names.size(), 1u);
    // The counter goes up before the name is made, so the second press gives "Screenshot2"; stem()
    // leaves out the folder and the extension.
    EXPECT_EQ(fs::path(names[0]).stem(), "Screenshot2");
    // Input is shared by the whole program, and key state left here would carry into later tests.
    hh::Input::reset();
}

// A save whose lists hold null entries is the player's progress, not a damaged file: it loads, stays
// where it is, and the nulls match nothing.
TEST_F(StoreTest, ASaveWithNullListEntriesLoads) {
    std::ifstream in(fs::path(HILLHAUL_TEST_DATA_DIR) / "nrbf" / "null_entries.fun1", std::ios::binary);
    writeFile(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    hh::Log::clear();
    hh::Engine engine(headlessConfig());
    SAVEandLOAD* store = open(engine);
    EXPECT_FALSE(hh::Log::contains("NewGame"));
    EXPECT_FALSE(hh::Log::contains("unreadable"));
    EXPECT_EQ(store->storgeLevelComplate->size(), 5u);
    EXPECT_TRUE(listContains(store->storgeLevelComplate, "car01Level (01)"));
    // Setting a file aside would leave one with this prefix in the folder, so finding none shows
    // that the save stayed in place.
    for (const auto& e : fs::directory_iterator(dir().path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("GameSaved.fun1.damaged-"));
}

// A file that exists but gives no record is kept aside; the player starts a new game and the
// damaged file is still there to recover from.
TEST_F(StoreTest, AnUnreadableSaveIsKeptAsideAndANewGameStarts) {
    const fs::path fixtures = fs::path(HILLHAUL_TEST_DATA_DIR) / "nrbf";
    for (const char* name :
         {"damaged/trunc_01293.fun1", "damaged/random_garbage.fun1", "not_playerdata.fun1"}) {
        // Files set aside in an earlier round would raise the count below above 1, and the log is
        // cleared for the same reason.
        dir().clear();
        hh::Log::clear();
        std::ifstream in(fixtures / name, std::ios::binary);
        // The extra parentheses around the first iterator keep the compiler from taking this line
        // for a function declaration.
        std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        writeFile(original);
        hh::Engine engine(headlessConfig());
        SAVEandLOAD* store = open(engine);
        EXPECT_TRUE(hh::Log::contains("NewGame")) << name;
        EXPECT_EQ(*store->StorgeBuyCar, Strings{"car01"}) << name;
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(dir().path()))
            if (e.path().filename().string().starts_with("GameSaved.fun1.damaged-"))
                aside.push_back(e.path());
        // This must stop the test when it fails, because the next step opens the first entry.
        ASSERT_EQ(aside.size(), 1u) << name;
        std::ifstream kept(aside[0], std::ios::binary);
        // The file set aside must match byte for byte, since a recovery would have nothing else to
        // work from.
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()),
                  original);
        int lines = 0;
        for (const std::string& line : hh::Log::lines())
            lines += line.find("unreadable") != std::string::npos;
        // One failed load is to be reported by a single line.
        EXPECT_EQ(lines, 1) << name;
        // The new game's file has taken the normal save name, so the next run finds a readable
        // record there.
        EXPECT_EQ(*onDisk().StorgeBuyCar000, Strings{"car01"}) << name;  // the new game's file
    }
}

}  // namespace
