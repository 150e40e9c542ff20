// The level environment's stage set-up and cargo verdict, the distance meter's markers, the cargo
// items' count, pause and resume, and the volume kept in the store.
#include "LevelFixture.h"
#include "level/AudioManger.h"
#include "level/LevelsEnvaroment.h"
#include "level/PauseMenu.h"
#include "level/VegetablesScripts.h"
#include "level/rangeKm.h"
#include "platform/audio/AudioListener.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using hh::GameObject;

// Fixture for the stage set-up: the level environment with stand-alone texts, a fill image and
// twelve hidden loads. The set-up is not finished after open(), so tests that read its results run
// about 0.4 s more.
class Stage : public LevelTest {
protected:
    LevelsEnvaroment* env = nullptr;
    GameObject* loads = nullptr;
    hh::Text* title = nullptr;
    GameObject* hagez = nullptr;

    void open(const std::string& truck, const std::string& level) {
        select(truck, level);
        store->GetRefrance();
        env = GameObject::create("earthAndSkyAllLevel")->addComponent<LevelsEnvaroment>();
        env->saveAndLoad = store;
        loads = GameObject::create("LoadedCar06");
        // Child k is named load k+1, so level 4 belongs to child(3). All start hidden, so an
        // active one was switched on by the set-up.
        for (int k = 0; k < 12; ++k)
            GameObject::create("load" + std::to_string(k + 1), loads)->setActive(false);
        env->LoadedCar06 = loads;
        // The text sits on the object that is later hidden, so the fade and the hiding can be
        // checked separately.
        GameObject* t = GameObject::create("StageTextObj");
        title = t->addComponent<hh::Text>();
        env->StageTextObj = t;
        env->StageText0 = title;
        // Starts hidden, so the tests can tell whether the set-up shows it: it does for car01 on
        // level 12 and does not for car06 on level 4.
        hagez = GameObject::create("hagezCar10");
        hagez->setActive(false);
        env->hagezCar10 = hagez;
        env->statusText = GameObject::create("statusText")->addComponent<hh::Text>();
        env->totalItemText = GameObject::create("totalItemText")->addComponent<hh::Text>();
        env->currentItemText = GameObject::create("currentItemText")->addComponent<hh::Text>();
        env->iconLoadedFill0 = GameObject::create("iconLoadedFill0")->addComponent<hh::Image>();
        frames(1);
    }
};

// The level number picks both the visible load and the title: Level (04) gives child(3) and Stage
// -4. The neighbouring child(2) is checked to catch an index off by one.
TEST_F(Stage, CargoTruckShowsItsLoadAndRequirement) {
    open("car06", "Level (04)");
    run(0.4);
    EXPECT_TRUE(loads->child(3)->activeSelf());
    EXPECT_FALSE(loads->child(2)->activeSelf());
    EXPECT_EQ(store->CuntVegetablesWin, 180);
    EXPECT_EQ(title->text, "Stage -4");
    EXPECT_FALSE(hagez->activeSelf());
    // The title fades out and is hidden about 5.5 s after the start.
    run(5.5);
    EXPECT_FALSE(env->StageTextObj->activeSelf());
    // The alpha ends below zero, so the fade runs past fully transparent and does not stop at
    // exactly 0.
    EXPECT_LT(title->color.a, 0);
}

// The count is drawn at random, so the test checks its range of 2 to 6 and then that the loaded,
// required and remaining numbers all equal that draw. Nothing has been lost yet, hence the perfect
// verdict.
TEST_F(Stage, OtherTrucksCarryTheirDrawnCount) {
    open("car01", "Level (12)");
    run(0.4);
    EXPECT_GE(store->randomInt, 2);
    EXPECT_LE(store->randomInt, 6);
    EXPECT_EQ(store->BoxsCunt, store->randomInt);
    EXPECT_EQ(env->allBoxs, store->randomInt);
    EXPECT_EQ(store->CuntVegetablesWin, store->randomInt);
    EXPECT_EQ(env->statusText->text, "Perfect !");
    EXPECT_EQ(env->totalItemText->text, std::to_string(store->randomInt));
    EXPECT_TRUE(hagez->activeSelf());
    EXPECT_EQ(title->text, "Stage -12");
}

// With 10 required of 15 loaded, 12 or more left is perfect, 10 and 11 are acceptable, and 9
// misses the requirement. With 8 required of 8 there is no spare, so a single lost item goes from
// perfect straight to rejected.
TEST_F(Stage, VerdictBands) {
    open("car03", "Level (20)");
    struct Case {
        int32_t required, loaded, left;
        const char* verdict;
    } cases[] = {
        {10, 15, 15, "Perfect !"},    {10, 15, 12, "Perfect !"}, {10, 15, 11, "acceptable !"},
        {10, 15, 10, "acceptable !"}, {10, 15, 9, "Rejected !"}, {8, 8, 8, "Perfect !"},
        {8, 8, 7, "Rejected !"},
    };
    for (const Case& c : cases) {
        // The three numbers are written directly and judged at once, with no frame in between that
        // could change them.
        store->CuntVegetablesWin = c.required;
        env->allBoxs = c.loaded;
        store->BoxsCunt = c.left;
        env->OnValueChnged();
        EXPECT_EQ(env->statusText->text, c.verdict) << c.required << "/" << c.loaded << "/" << c.left;
    }
}

// With four items one share is 1/4, so the loss of one takes the fill from 1 to 0.75. The fill is
// read 0.3 s after the change, not right after the call.
TEST_F(Stage, GaugeLosesOneShareAnItem) {
    open("car03", "Level (20)");
    env->allBoxs = 4;
    store->BoxsCunt = 4;
    run(0.5);  // the set-up's evaluation is the first one and does not move the gauge
    EXPECT_FLOAT_EQ(env->iconLoadedFill0->fillAmount(), 1);
    store->BoxsCunt = 3;
    env->OnValueChnged();
    run(0.3);
    EXPECT_NEAR(env->iconLoadedFill0->fillAmount(), 0.75f, 1e-4);
}

// Six items add themselves to the count on their first frame, and the environment's total follows.
// The trigger handler is called directly, so no physics contact is needed.
TEST_F(Stage, ItemsCountThemselvesInAndOutOnce) {
    open("car03", "Level (01)");
    GameObject* lineObj = GameObject::create("loadedColl");
    env->loadedColl = lineObj->addComponent<hh::EdgeCollider>();
    // The list and the items' references have to be in place before the first frame, when the
    // items count themselves in.
    store->VegetablesBagList = newStringList();
    std::vector<VegetablesScripts*> items;
    for (int k = 0; k < 6; ++k) {
        auto* v = GameObject::create("tomato" + std::to_string(k))->addComponent<VegetablesScripts>();
        v->saveAndLoad = store;
        v->levelsEnvaroment = env;
        items.push_back(v);
    }
    frames(1);
    EXPECT_EQ(store->BoxsCunt, 6);
    EXPECT_EQ(env->allBoxs, 6);
    hh::Collider* line = env->loadedColl;
    items[0]->onTriggerEnter(line);  // within the first 3 s: not counted
    EXPECT_EQ(store->BoxsCunt, 6);
    run(3.1);
    // The same item crosses the line twice but is taken off once: 5 remain, not 4. The early
    // crossing above did not use up its one removal.
    items[0]->onTriggerEnter(line);
    items[0]->onTriggerEnter(line);
    EXPECT_EQ(store->BoxsCunt, 5);
    EXPECT_EQ(env->currentItemText->text, "5");
    EXPECT_EQ(env->statusText->text, "Rejected !");
}

// The pairs 24.9 and 25, and 100 and 101, sit on band edges: 25 already belongs to the heavier
// band, while 100 still belongs to the lighter one. For the same second argument of 1 the x result
// goes 5, 7, 9 and then -1, so it does not simply grow with mass.
TEST(CargoThrow, ByMass) {
    EXPECT_EQ(VegetablesScripts::throwImpulse(1, -3, 21), (hh::Vec2{-3, 7}));
    EXPECT_EQ(VegetablesScripts::throwImpulse(2, 4, 20), (hh::Vec2{4, 30}));
    EXPECT_EQ(VegetablesScripts::throwImpulse(24.9f, 1, 20), (hh::Vec2{5, 140}));
    EXPECT_EQ(VegetablesScripts::throwImpulse(25, 1, 20), (hh::Vec2{7, 300}));
    EXPECT_EQ(VegetablesScripts::throwImpulse(100, 1, 20), (hh::Vec2{9, 500}));
    EXPECT_EQ(VegetablesScripts::throwImpulse(101, 1, 20), (hh::Vec2{-1, 2400}));
}

// Fixture for the distance meter. Markers are passed by name through MarkerPassed, so no truck has
// to drive through them.
class Meter : public LevelTest {
protected:
    rangeKm* range = nullptr;
    hh::Image* bar = nullptr;
    hh::Text* text = nullptr;
    // These member initialisers run after the base constructor but before SetUp, so the engine
    // must already accept new objects by then.
    GameObject* sum = GameObject::create("rangeMetrsSum");
    GameObject* sub = GameObject::create("rangeMetrsSub");

    void open() {
        range = GameObject::create("body")->addComponent<rangeKm>();
        bar = GameObject::create("imageRangMetrs0")->addComponent<hh::Image>();
        text = GameObject::create("rangeText")->addComponent<hh::Text>();
        range->imageRangMetrs0 = bar;
        range->rangeText = text;
        range->rangeMetrsSum = sum;
        range->rangeMetrsSub = sub;
        // The tests add up fills from zero, so the bar is emptied before the first frame.
        bar->setFillAmount(0);
        frames(1);
    }
};

// AddRange has not been set here, so passing a marker adds nothing to the bar. The first frame has
// already put the marker at its starting place.
TEST_F(Meter, BeforeTheRoadIsKnownTheBarStays) {
    open();
    EXPECT_EQ(text->text, "0.0");
    EXPECT_EQ(sum->transform.position(), (hh::Vec3{10, 2, 0}));
    range->MarkerPassed("metrsSum");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
}

// Four forward and two back leave a net count of 2: the fill is 0.02 and the marker stands at 10 +
// 1.25 × 2 = 12.5. A name that is neither marker changes nothing.
TEST_F(Meter, ForwardFourBackTwo) {
    open();
    range->AddRange = 0.01f;
    for (int k = 0; k < 4; ++k)
        range->MarkerPassed("metrsSum");
    range->MarkerPassed("metrsSub");
    range->MarkerPassed("metrsSub");
    EXPECT_NEAR(bar->fillAmount(), 2 * 0.01f, 1e-6);
    EXPECT_FLOAT_EQ(range->i, 2);
    EXPECT_FLOAT_EQ(sum->transform.localPosition().x, 10 + 1.25f * 2);
    range->MarkerPassed("somethingElse");
    EXPECT_FLOAT_EQ(range->i, 2);
}

// The figures fit fill × 125 on the forward marker and fill × 100 on the backward one: the same
// fill of 0.125 reads 15.6 going forward and 12.5 coming back. The text is cut, not rounded up, so
// 31.25 shows as 31.2.
TEST_F(Meter, TextTakesFourCharactersAndKeepsASingleOne) {
    open();
    range->AddRange = 0.125f;
    range->MarkerPassed("metrsSum");  // 15.625
    EXPECT_EQ(text->text, "15.6");
    range->MarkerPassed("metrsSum");  // 31.25
    EXPECT_EQ(text->text, "31.2");
    range->MarkerPassed("metrsSub");  // 12.5
    EXPECT_EQ(text->text, "12.5");
    // A step larger than the remaining 0.125 drives the bar to its lower end.
    range->AddRange = 0.5f;
    range->MarkerPassed("metrsSub");  // 0 (the bar stops empty): a single character, the text stays
    EXPECT_EQ(text->text, "12.5");
    range->AddRange = 0.02f;
    range->MarkerPassed("metrsSum");  // 2.5
    EXPECT_EQ(text->text, "2.5");
}

// Fixture for the pause menu. The volume of 0.7 is neither silent nor full, so a resume that
// restores the stored value can be told from one that sets a fixed 0 or 1.
class Pause : public LevelTest {
protected:
    PauseMenu* pause = nullptr;
    GameObject* panel = GameObject::create("pauseMenu");
    void open() {
        pause = GameObject::create("PauseMenu")->addComponent<PauseMenu>();
        pause->pauseMenu = panel;
        pause->saveandLoad = store;
        panel->setActive(false);
        store->gameVolume0 = 0.7f;
        frames(1);
    }
};

// The pause flag is static and so belongs to the class, not to this menu object; the test first
// checks that it starts clear. Muting goes through the listener and leaves the stored volume
// alone, which is how 0.7 can come back.
TEST_F(Pause, TogglesAndResumes) {
    open();
    EXPECT_FALSE(PauseMenu::gameIsPause);
    pause->Pause_and_Resume_Game();
    EXPECT_EQ(hh::Time::timeScale(), 0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(store->SoundBool);
    EXPECT_FLOAT_EQ(hh::AudioListener::volume(), 0);
    pause->Pause_and_Resume_Game();
    EXPECT_EQ(hh::Time::timeScale(), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(store->SoundBool);
    EXPECT_FLOAT_EQ(hh::AudioListener::volume(), 0.7f);
    // Resume while running still resumes.
    pause->Resume();
    EXPECT_EQ(hh::Time::timeScale(), 1);
    EXPECT_FALSE(PauseMenu::gameIsPause);
}

// Time runs and the panel is gone, yet the flag still says paused. The next press therefore takes
// the resume branch and brings the sound back, where a cleared flag would have paused again.
TEST_F(Pause, Resume00LeavesTheFlagAndTheSound) {
    open();
    pause->Pause_and_Resume_Game();
    pause->Resume00();
    EXPECT_EQ(hh::Time::timeScale(), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(PauseMenu::gameIsPause);
    EXPECT_FALSE(store->SoundBool);
    pause->Pause_and_Resume_Game();  // the next press resumes
    EXPECT_TRUE(store->SoundBool);
}

TEST_F(Pause, PausedTimeStandsStill) {
    open();
    pause->Pause_and_Resume_Game();
    const double t = hh::Time::time();
    frames(30);
    EXPECT_DOUBLE_EQ(hh::Time::time(), t);
    // Resumes at the end so that the static flag and the time scale are not left in the paused
    // state.
    pause->Pause_and_Resume_Game();
}

// The value first travels from store to slider, and only then from slider to store. In the
// opposite order the slider's initial value would overwrite the saved 0.4, which the second check
// guards against.
TEST_F(LevelTest, VolumeIsShownAndKept) {
    store->gameVolume0 = 0.4f;
    auto* slider = GameObject::create("soundMixer")->addComponent<hh::Slider>();
    auto* audio = GameObject::create("AudioManger")->addComponent<AudioManger>();
    audio->saveAndLoad = store;
    audio->soundMixer = slider;
    run(0.35);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    EXPECT_FLOAT_EQ(store->gameVolume0, 0.4f);
    slider->setValue(0.9f);
    frames(1);
    EXPECT_FLOAT_EQ(store->gameVolume0, 0.9f);
    // Moving the slider changes only the store in memory; the file is checked after an explicit
    // save.
    store->SavePlayer();
    EXPECT_FLOAT_EQ(onDisk().gameVolume0001, 0.9f);
}

}  // namespace
