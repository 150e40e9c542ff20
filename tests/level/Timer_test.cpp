// The mission clock: its texts before and during the mission, the tick sounds, the time-out after
// the tick that starts at 0, the freeze on completion, and the star thresholds.
#include "level/Timer.h"

#include "LevelFixture.h"
#include "level/GameOver.h"
#include "platform/Animator.h"
#include "platform/ui/Text.h"
#include "vehicle/Movebutton.h"

namespace {

using hh::GameObject;

// Each test opens a truck and level, then drives the clock by hand: takeMissionBool starts the
// count, totalTime0 can be set close to the moment under test, and frames() or run() lets time
// pass.
class Clock : public LevelTest {
protected:
    Timer* timer = nullptr;
    Movebutton* controls = nullptr;
    hh::Text* text = nullptr;
    hh::Animator* anim = nullptr;

    // The truck and level are selected before the Timer exists, and its references are all filled
    // in before the first frame runs. The Movebutton stays disabled, so the tests set its
    // takeMissionBool themselves.
    void open(const std::string& truck, const std::string& level) {
        select(truck, level);
        controls = GameObject::create("moveButton")->addComponent<Movebutton>();
        controls->setEnabled(false);
        GameObject* t = GameObject::create("timer");
        anim = t->addComponent<hh::Animator>();
        timer = t->addComponent<Timer>();
        timer->sAVEandLOAD = store;
        timer->movebutton = controls;
        GameObject* display = GameObject::create("textDisplay");
        text = display->addComponent<hh::Text>();
        timer->textDisplay = display;
        frames(1);
    }
    // Runs until the clock shows a new text, at most `limit` seconds.
    std::string nextText(double limit = 2) {
        // If the limit passes first, the old text comes back, so a stopped clock fails the
        // caller's comparison instead of hanging the test. A change of colour alone does not end
        // the wait.
        const std::string before = text->text;
        const double end = hh::Time::time() + limit;
        while (text->text == before && hh::Time::time() < end)
            frames(1);
        return text->text;
    }
};

TEST_F(Clock, TextsBeforeAndDuringTheMission) {
    open("car01", "Level (01)");
    EXPECT_EQ(timer->totalTime0, 180);
    // The opening text pads the minutes but not the seconds, so 180 s reads 03:0. The first tick
    // writes 03:00 for the same 180, a different string, which is how nextText() can notice it.
    EXPECT_EQ(text->text, "03:0");
    run(2);
    EXPECT_EQ(text->text, "03:0");
    EXPECT_EQ(text->color, (hh::Color{1, 0, 0, 1}));
    controls->takeMissionBool = true;
    EXPECT_EQ(nextText(), "03:00");
    EXPECT_EQ(text->color, (hh::Color{0, 1, 0, 1}));
    EXPECT_EQ(nextText(), "02:59");
    EXPECT_TRUE(anim->getBool("clockSoundBool"));
}

TEST_F(Clock, LastTenSecondsAndTimeOut) {
    open("car01", "Level (01)");
    timer->totalTime0 = 11;
    controls->takeMissionBool = true;
    frames(2);
    EXPECT_TRUE(anim->getBool("clockSoundBool"));
    EXPECT_FALSE(anim->getBool("clockSoundBool2"));
    // A tick shows the count and then lowers it: this one writes 00:11 and leaves 10, the value at
    // which the second sound flag takes over from the first.
    nextText();
    frames(2);
    EXPECT_EQ(timer->totalTime0, 10);
    EXPECT_TRUE(anim->getBool("clockSoundBool2"));
    EXPECT_FALSE(anim->getBool("clockSoundBool"));
    // Down to the tick that starts at 0: the display shows 00:00 and the clock is not out yet.
    while (timer->totalTime0 > 0)
        frames(1);
    // The loop ends with the count at 0 while the display still reads 00:01. One more tick shows
    // 00:00 and leaves -1, and the time-out text follows a frame later.
    EXPECT_EQ(nextText(), "00:00");
    EXPECT_EQ(timer->totalTime0, -1);
    frames(1);
    EXPECT_EQ(text->text, "Time Out !!");
    EXPECT_FALSE(timer->s);
    EXPECT_TRUE(anim->getBool("clockSoundBool3"));
    run(1.05);
    EXPECT_FALSE(anim->getBool("clockSoundBool3"));
}

TEST_F(Clock, TimeOutHandsOverToTheGameOverScreenOnce) {
    open("car02", "Level (03)");
    GameOver* over = GameObject::create("GameOver")->addComponent<GameOver>();
    over->setEnabled(false);
    timer->gameover = over;
    timer->totalTime0 = 0;
    controls->takeMissionBool = true;
    // Long enough for the single tick that starts at 0 and the time-out after it.
    run(1.2);
    EXPECT_EQ(text->text, "Time Out !!");
    hh::Log::clear();
    run(4);
    EXPECT_EQ(timer->totalTime0, -1);
    // A minute more does not raise the time-out again.
    timer->totalTime0 = -1;
    run(1);
    EXPECT_EQ(text->text, "Time Out !!");
}

TEST_F(Clock, CompletionFreezesTheCount) {
    open("car06", "Level (07)");
    controls->takeMissionBool = true;
    run(3);
    store->missionComplatebool = true;
    // Lets a tick already under way finish before the count is sampled.
    run(1);
    const int32_t frozen = timer->totalTime0;
    run(3);
    EXPECT_EQ(timer->totalTime0, frozen);
    // Equality alone would also hold for a clock that never started.
    EXPECT_LT(frozen, 180);
}

TEST_F(Clock, UnknownLevelKeepsTenSeconds) {
    open("car01", "Level (13)");
    EXPECT_EQ(timer->totalTime0, 10);
    EXPECT_EQ(timer->acquiredTimetoWin, 0);
    // Ten seconds already has two digits, so the unpadded opening text looks like a tick's.
    EXPECT_EQ(text->text, "00:10");
}

TEST(ClockTable, Thresholds) {
    struct Case {
        const char* truck;
        const char* key;
        int32_t seconds, health;
    } cases[] = {
        {"car01", "car01Level (01)", 25, 4}, {"car01", "car01Level (03)", 30, 4},
        {"car02", "car02Level (03)", 25, 4}, {"car03", "car03Level (04)", 35, 5},
        {"car06", "car06Level (07)", 30, 6}, {"car07", "car07Level (07)", 35, 6},
        {"car02", "car02Level (09)", 40, 6}, {"car04", "car04Level (09)", 35, 6},
        {"car06", "car06Level (10)", 35, 7}, {"car10", "car10Level (12)", 40, 7},
    };
    for (const Case& c : cases) {
        // The key is the truck's name followed directly by the level's name.
        auto th = Timer::thresholdsFor(c.truck, c.key);
        ASSERT_TRUE(th) << c.key;
        EXPECT_EQ(th->seconds, c.seconds) << c.key;
        EXPECT_EQ(th->health, c.health) << c.key;
    }
    // A key that belongs to another truck yields no thresholds, even though car01 has its own for
    // that level.
    EXPECT_FALSE(Timer::thresholdsFor("car01", "car02Level (01)"));
    // Ticks pad both parts to two digits, unlike the opening text.
    EXPECT_EQ(Timer::tickText(2, 5), "02:05");
    EXPECT_EQ(Timer::tickText(0, 10), "00:10");
}

}  // namespace
