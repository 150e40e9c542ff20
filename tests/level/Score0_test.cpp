// The finish rule (run by the truck body's trigger) and the result screen: what reaching the flag records and
// in which order it is saved, the stars by health and time (equality earns), first-time and repeat prizes,
// the coins that land in the file, and the briefing's lines.
#include "level/Score0.h"

#include "LevelFixture.h"
#include "level/CunterSpeed.h"
#include "level/Timer.h"
#include "platform/ui/Text.h"
#include "vehicle/CarBodycollisioHit.h"
#include "vehicle/CarControlls.h"

namespace {

using hh::GameObject;

// Fixture for a finish: the truck body's FinishRule judges the run, records and saves it, and the
// score panel then counts the coins up over the following frames. Timer, gauges and truck are
// disabled so that the health and seconds given by a test are the ones judged.
class Results : public LevelTest {
protected:
    Score0* score = nullptr;
    Timer* timer = nullptr;
    CunterSpeed* gauges = nullptr;
    CarControlls* cars = nullptr;
    CarBodycollisioHit* body = nullptr;
    // Both arrays use the same order: mission, vehicle, time, total. The first holds the
    // briefing's texts and the second those of the result screen.
    hh::Text* briefing[4] = {};
    hh::Text* lines[4] = {};
    GameObject* passedTake = nullptr;
    GameObject* passedLevel = nullptr;

    void open(const std::string& truck, const std::string& level) {
        select(truck, level);
        timer = GameObject::create("timer")->addComponent<Timer>();
        timer->sAVEandLOAD = store;
        timer->setEnabled(false);
        gauges = GameObject::create("cunterSpeed01")->addComponent<CunterSpeed>();
        gauges->setEnabled(false);
        GameObject* panel = GameObject::create("nextLevelButtonPanal");
        score = panel->addComponent<Score0>();
        score->sAVEandLOAD = store;
        score->timer = timer;
        score->cunterSpeed = gauges;
        cars = GameObject::create("Cars")->addComponent<CarControlls>();
        cars->setEnabled(false);
        body = GameObject::create("body")->addComponent<CarBodycollisioHit>();
        body->carControll = cars;
        body->cunterSpeed = gauges;
        body->saveAndLoad = store;
        body->score = score;
        body->timer = timer;
        // Body and score refer to each other, so this second link is made once both exist.
        score->carBodycollisioHit = body;
        for (int k = 0; k < 4; ++k) {
            briefing[k] = GameObject::create("brief" + std::to_string(k))->addComponent<hh::Text>();
            lines[k] = GameObject::create("line" + std::to_string(k))->addComponent<hh::Text>();
        }
        score->TakeMissionPanalMissionComplateText = briefing[0];
        score->TakeMissionPanalVehiclevalidity = briefing[1];
        score->TakeMissionPanalAcquiredTime = briefing[2];
        score->TakeMissionPanalTotalReward = briefing[3];
        score->missionComplateText = lines[0];
        score->vehiclevalidityText = lines[1];
        score->acquiredTimeText = lines[2];
        score->totalEarnText = lines[3];
        passedTake = GameObject::create("youPassedThiStageTextTake");
        passedLevel = GameObject::create("youPassedThiStageTextLevel0");
        score->youPassedThiStageTextTake = passedTake;
        score->youPassedThiStageTextLevel0 = passedLevel;
        passedTake->setActive(false);  // hidden when the panel is created, as in the scene
        passedLevel->setActive(false);
        frames(1);
        // The disabled timer is asked by hand, after the level key and its store reference are
        // set.
        timer->GetTime();
    }
    struct Earned {
        bool star1, star2, star3;
    };
    // The finish with this health and seconds left, then the whole count-up.
    Earned finish(float health, int32_t secondsLeft) {
        // Health and seconds must be in place before FinishRule, which judges them at once.
        gauges->health = health;
        timer->totalTime0 = secondsLeft;
        body->FinishRule();
        // The star flags are copied before the count-up frames run, so they show what the finish
        // itself decided.
        Earned e{body->starHappyIsEarned01, body->starHappyIsEarned2, body->starHappyIsEarned3};
        run(8);
        return e;
    }
};

// The three first-time prizes are 550 + 400 + 400 = 1350, which takes the balance from 1000 to
// 2350. The finished level, the unlock of the next one and each star are separate keys; a star's
// key is the level key with Star1, Star2 or Star3 added.
TEST_F(Results, FirstFinishPaysTheFirstTimePrizes) {
    open("car01", "Level (01)");
    store->Balance00 = 1000;
    Earned e = finish(10, 100);
    EXPECT_TRUE(e.star1 && e.star2 && e.star3);
    EXPECT_TRUE(score->countUpDone());
    EXPECT_EQ(score->totalEarned(), 1350);
    EXPECT_FLOAT_EQ(store->Balance00, 2350);
    PlayerData d = onDisk();
    EXPECT_FLOAT_EQ(d.BalanceintSave, 2350);
    EXPECT_TRUE(listContains(d.storgeLevelComplate0000, "car01Level (01)"));
    EXPECT_TRUE(listContains(d.storgeLevelComplate0000, "car01LockLevel (02)"));
    for (const char* s : {"Star1", "Star2", "Star3"})
        EXPECT_TRUE(listContains(d.StorgeStar000, std::string("car01Level (01)") + s)) << s;
    EXPECT_EQ(lines[0]->text, "+ 550<color=#3FFF00> $ ");
    EXPECT_EQ(lines[2]->text, "+ 400<color=#3FFF00> $ ");
    EXPECT_EQ(lines[1]->text, "+ 400<color=#3FFF00> $ ");
    EXPECT_EQ(lines[3]->text, "1350<color=#3FFF00> $ ");
    EXPECT_FALSE(passedLevel->activeSelf());
    EXPECT_TRUE(hh::Log::contains("totalEarnReward All1350"));
}

// FinishRule is called directly because finish() would run the whole count-up before the file
// could be read.
TEST_F(Results, TheFirstSaveHoldsTheRecordBeforeTheCoins) {
    open("car02", "Level (05)");
    store->Balance00 = 0;
    gauges->health = 10;
    timer->totalTime0 = 100;
    body->FinishRule();
    // Written at once: the level, the unlock and the stars; the coins come with the count-up.
    PlayerData d = onDisk();
    EXPECT_TRUE(listContains(d.storgeLevelComplate0000, "car02LockLevel (06)"));
    EXPECT_TRUE(listContains(d.StorgeStar000, "car02Level (05)Star3"));
    EXPECT_FLOAT_EQ(d.BalanceintSave, 0);
    run(8);
    // Mission, vehicle and time prizes add up to 4150, and a later save carries them to the file.
    EXPECT_FLOAT_EQ(onDisk().BalanceintSave, 1550 + 1300 + 1300);
}

// With all three star keys already stored, the same perfect finish earns no new star and pays 300
// in place of 1350. The note about a level already passed, hidden by open(), is shown this time.
TEST_F(Results, RepeatFinishPaysTheRepeatPrize) {
    open("car01", "Level (01)");
    for (const char* s : {"Star1", "Star2", "Star3"})
        store->storgeStar->push_back(std::string("car01Level (01)") + s);
    store->Balance00 = 0;
    frames(1);
    Earned e = finish(10, 100);
    EXPECT_FALSE(e.star1 || e.star2 || e.star3);
    EXPECT_EQ(score->totalEarned(), 300);
    EXPECT_FLOAT_EQ(onDisk().BalanceintSave, 300);
    EXPECT_TRUE(passedLevel->activeSelf());
}

// The limits are tested from both sides: health 4 earns the second star and 3.9 does not, 25 s
// earns the third and 24 s does not. Each miss costs its 400. Reaching the flag alone earns the
// first star, even with 0 s left.
TEST_F(Results, StarsByHealthAndTimeWithEqualityEarning) {
    struct Case {
        float health;
        int32_t seconds;
        bool star2, star3;
        int32_t paid;
    } cases[] = {
        {4, 25, true, true, 550 + 400 + 400},  // car01 Level (01): 25 s and health 4 are enough
        {3.9f, 25, false, true, 550 + 400},
        {4, 24, true, false, 550 + 400},
        {1, 0, false, false, 550},
    };
    for (const Case& c : cases) {
        // Every case builds a new scene, so the previous panel is removed and a frame is run
        // before the next one is opened. The first pass has no earlier panel.
        hh::GameObject::destroy(GameObject::find("nextLevelButtonPanal"));
        frames(1);
        // Clearing the star keys brings the first-time prizes back. The list of finished levels is
        // left as it is, so the prize depends on the stars and not on that list.
        store->storgeStar->clear();
        open("car01", "Level (01)");
        Earned e = finish(c.health, c.seconds);
        EXPECT_TRUE(e.star1);
        EXPECT_EQ(e.star2, c.star2) << c.health << " " << c.seconds;
        EXPECT_EQ(e.star3, c.star3) << c.health << " " << c.seconds;
        EXPECT_EQ(score->totalEarned(), c.paid) << c.health << " " << c.seconds;
    }
}

// Each star is judged by its own key: the first and third are already held, and only the missing
// second one is newly earned and paid at the first-time rate. The 10 s left are too few for the
// time prize, so its line shows a red zero.
TEST_F(Results, StarTwoCanComeOnAReplay) {
    open("car03", "Level (02)");
    store->storgeStar->push_back(std::string("car03Level (02)Star1"));
    store->storgeStar->push_back(std::string("car03Level (02)Star3"));
    Earned e = finish(10, 10);
    EXPECT_FALSE(e.star1);
    EXPECT_TRUE(e.star2);
    EXPECT_FALSE(e.star3);
    // Repeat 300 for the mission, 1250 first-time for the vehicle, 0 for the missed time.
    EXPECT_EQ(score->totalEarned(), 300 + 1250);
    EXPECT_EQ(lines[2]->text, "+ <color=#FF1200>0 $ ");
}

// Level 12 is the last, so nextUnlockKey returns an empty string and no unlock is stored, while
// the finished level itself still is.
TEST_F(Results, LastLevelAddsNoUnlock) {
    open("car05", "Level (12)");
    finish(10, 100);
    int locks = 0;
    // List entries can be empty, so each is tested before it is searched. Looking for Lock
    // anywhere catches an unlock for any truck or level, not just one expected key.
    for (const ListEntry& e : *store->storgeLevelComplate)
        if (e && e->find("Lock") != std::string::npos) ++locks;
    EXPECT_EQ(locks, 0);
    EXPECT_TRUE(listContains(store->storgeLevelComplate, "car05Level (12)"));
    EXPECT_EQ(Score0::nextUnlockKey("car05Level (11)"), "car05LockLevel (12)");
    EXPECT_EQ(Score0::nextUnlockKey("car05Level (12)"), "");
}

// The briefing is already filled in after open(), before any finish. It promises the first-time
// amounts, 550 + 400 + 400 = 1350; the colour tags are part of the compared text.
TEST_F(Results, BriefingForAFirstRun) {
    open("car01", "Level (01)");
    EXPECT_EQ(briefing[0]->text, "<color=#FFF600>550<color=#FF0000><color=#40FF00> $ ");
    EXPECT_EQ(briefing[1]->text, "<color=#FFF600>400<color=#40FF00> $ ");
    EXPECT_EQ(briefing[2]->text, "<color=#FFF600>400<color=#40FF00> $ ");
    EXPECT_EQ(briefing[3]->text, "<color=#FFF806>1350<color=#65D914> $ ");
    EXPECT_FALSE(passedTake->activeSelf());
}

// The stars are stored before open(), because the briefing is written during its start-up. All
// three lines then show the repeat prize of 400, together 1200, in another colour and without the
// trailing blank of the first-time text.
TEST_F(Results, BriefingForALevelWithThreeStars) {
    for (const char* s : {"Star1", "Star2", "Star3"})
        store->storgeStar->push_back(std::string("car04Level (07)") + s);
    open("car04", "Level (07)");
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(briefing[k]->text, "<color=#FFF600>400<color=#FF1200> $") << k;
    EXPECT_EQ(briefing[3]->text, "<color=#FFF806>1200<color=#FF1200> $");
    EXPECT_TRUE(passedTake->activeSelf());
}

// The lookup needs a truck it knows and a level key of that same truck. car01 with a car02 level,
// or the unknown car11, gives an empty result, so a caller must test it before reading a prize.
TEST(PrizeTable, Corners) {
    EXPECT_EQ(Score0::prizesFor("car01", "car01Level (01)")->mission, 550);
    EXPECT_EQ(Score0::prizesFor("car10", "car10Level (12)")->mission, 20520);
    EXPECT_EQ(Score0::prizesFor("car10", "car10Level (12)")->time, 19190);
    EXPECT_EQ(Score0::prizesFor("car08", "car08Level (10)")->time, 10972);
    EXPECT_FALSE(Score0::prizesFor("car01", "car02Level (01)"));
    EXPECT_FALSE(Score0::prizesFor("car11", "car11Level (01)"));
}

}  // namespace
