// Game over: the causes and their order, the once-per-run recovery offers, buying fuel charges what
// it refills, and the next mission's level key.
#include "level/GameOver.h"

#include "LevelFixture.h"
#include "level/CunterSpeed.h"
#include "level/Timer.h"
#include "platform/Animator.h"
#include "platform/ui/Text.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Movebutton.h"

namespace {

using hh::GameObject;

// Each row gives the inputs and the cause expected from them. The last argument of Cause is the
// cause held so far; 7 equals none of the expected 1 to 4, so the final row shows that it is
// handed back unchanged and not worked out anew. Row three has both a negative time and an empty
// tank and yields 2, which pins the time test ahead of the fuel test.
TEST(GameOverCause, FirstMatchWins) {
    struct Case {
        float health, fuel;
        int32_t boxes, required, time;
        bool resume;
        int32_t want;
    } cases[] = {
        {0, 0, 5, 5, 0, true, 1},   // health first, whatever else
        {5, 0, 3, 5, 0, true, 1},   // cargo short
        {5, 0, 5, 5, -1, true, 2},  // time before fuel
        {5, 10, 5, 5, 2, true, 2},  // under 3 s
        {5, 0, 5, 5, 3, true, 3},   // fuel with the resume left
        {5, -0.1f, 5, 5, 90, false, 4},
        {5, 10, 5, 5, 90, true, 7},  // nothing matches: the previous cause stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameOver::Cause(c.health, c.fuel, c.boxes, c.required, c.time, c.resume, 7), c.want)
            << c.health << " " << c.fuel << " " << c.time;
}

// Fixture with the game-over component wired to the gauges, timer, truck and pedals. Those four
// are disabled, so the fuel, health and seconds a test writes are not worn down by their own frame
// updates while the game-over sequence plays.
class Over : public LevelTest {
protected:
    GameOver* over = nullptr;
    Timer* timer = nullptr;
    CunterSpeed* gauges = nullptr;
    CarControlls* cars = nullptr;
    Movebutton* controls = nullptr;
    hh::Animator* panel = nullptr;
    GameObject* fuelPanel = nullptr;
    GameObject* adOffer = nullptr;
    GameObject* timeOffer = nullptr;

    // The level key is stored before any component is created, and the references are set before
    // the first frames run.
    void open(const std::string& truck, const std::string& level) {
        select(truck, level);
        cars = GameObject::create("Cars")->addComponent<CarControlls>();
        cars->setEnabled(false);
        controls = GameObject::create("moveButton")->addComponent<Movebutton>();
        controls->setEnabled(false);
        gauges = GameObject::create("cunterSpeed01")->addComponent<CunterSpeed>();
        gauges->setEnabled(false);
        timer = GameObject::create("timer")->addComponent<Timer>();
        timer->sAVEandLOAD = store;
        timer->movebutton = controls;
        timer->setEnabled(false);
        GameObject* o = GameObject::create("GameOver");
        panel = o->addComponent<hh::Animator>();
        // The state names must match the strings the tests compare with currentState().
        // DefiultState00 is the one the panel is expected to return to after a resume.
        for (const char* s :
             {"DefiultState00", "ExplosionPanalMenuAnim", "TimePanalMenuAnim", "fuelPanalMenuAnim"})
            panel->addState(s);
        fuelPanel = GameObject::create("panalGameOverFuel");
        adOffer = GameObject::create("wathAdFuel");
        timeOffer = GameObject::create("button_Add_Some_time");
        over = o->addComponent<GameOver>();
        over->sAVEandLOAD = store;
        over->saveAndLoad = store;
        over->carControll = cars;
        over->cunterSpeed = gauges;
        over->timer = timer;
        over->movebutton = controls;
        over->GameOverPanal = panel;
        over->panalGameOverFuel = fuelPanel;
        over->wathAdFuel = adOffer;
        over->button_Add_Some_time = timeOffer;
        // The timer and the game-over component point at each other, so this link has to wait
        // until both exist.
        timer->gameover = over;
        over->PriceReFuelText = GameObject::create("PriceReFuelText")->addComponent<hh::Text>();
        // A full refill therefore costs 40 × 10 = 400, the figure the price and balance checks
        // build on.
        cars->tankCarCapacity = 40;
        cars->priceFor1LierFuel = 10;
        // Full tank, some health and equal cargo counts: no health, cargo or fuel cause applies
        // until a test changes one of them.
        gauges->fuel = 40;
        gauges->health = 10;
        store->BoxsCunt = 5;
        store->CuntVegetablesWin = 5;
        frames(2);
        // Set only after the start-up frames, so each test begins with the mission just taken.
        controls->takeMissionBool = true;
    }
};

// The failure is flagged on the very next frame, but the panel needs time to appear, hence the
// separate wait before the cause and animation are read. Cause 3, not 4, means the resume is still
// unused.
TEST_F(Over, FuelOutShowsTheFuelPanelWithItsPrice) {
    open("car01", "Level (01)");
    gauges->fuel = 0;
    frames(1);
    EXPECT_TRUE(timer->gameOver);
    run(2.2);
    EXPECT_EQ(over->gameOverCheck_(), 3);
    EXPECT_EQ(panel->currentState(), "fuelPanalMenuAnim");
    EXPECT_TRUE(adOffer->activeSelf());
    EXPECT_EQ(over->PriceReFuelText->text, "400<color=#29DE00> $");
}

// A single refill takes 10000 to 9600; a second charge would leave 9200. The tank and balance are
// settled after 2 s, and the run is checked as resumed a second later. The resume is then spent,
// which turns the next empty tank from cause 3 into cause 4.
TEST_F(Over, BuyingFuelChargesWhatItRefillsAndResumesOnce) {
    open("car01", "Level (01)");
    store->Balance00 = 10000;
    gauges->fuel = 0;
    run(3);
    over->BuyFuel();
    over->BuyFuel();  // a second press while the first is counted down pays nothing
    run(2);
    EXPECT_FLOAT_EQ(store->Balance00, 9600);
    EXPECT_FLOAT_EQ(gauges->fuel, 40);
    run(1);
    EXPECT_FALSE(timer->gameOver);
    EXPECT_FALSE(over->resumeLeft());
    EXPECT_EQ(panel->currentState(), "DefiultState00");
    // The second failure after the resume: cause 4, no fuel offer.
    adOffer->setActive(false);
    // The offer was hidden by the test just before, so finding it still hidden at the end proves
    // that this second failure did not show it again.
    gauges->fuel = 0;
    run(3);
    EXPECT_EQ(over->gameOverCheck_(), 4);
    EXPECT_EQ(panel->currentState(), "ExplosionPanalMenuAnim");
    EXPECT_FALSE(adOffer->activeSelf());
}

// 40 − 15 = 25 litres at 10 each cost 250, so 1000 falls to 750. The failed state is set by hand
// here, without waiting for the panel.
TEST_F(Over, PartialTankPaysOnlyTheMissingLitres) {
    open("car01", "Level (01)");
    store->Balance00 = 1000;
    gauges->fuel = 15;
    timer->totalTime0 = -1;
    timer->gameOver = true;
    over->BuyFuel();
    run(2);
    EXPECT_FLOAT_EQ(store->Balance00, 750);
    EXPECT_FLOAT_EQ(gauges->fuel, 40);
}

// The price is cut to whole coins while the tank still fills to its fractional capacity: 266 coins
// buy all 29.55556 litres.
TEST_F(Over, ARefillCostsWholeCoinsAsShown) {
    open("car03", "Level (02)");
    cars->tankCarCapacity = 29.55556f;
    cars->priceFor1LierFuel = 9;
    store->Balance00 = 1000;
    gauges->fuel = 0;
    run(3);  // the panel shows trunc(9 × 29.55556) = 266
    EXPECT_EQ(over->PriceReFuelText->text, "266<color=#29DE00> $");
    over->BuyFuel();
    run(2);
    EXPECT_FLOAT_EQ(store->Balance00, 1000 - 266);
    EXPECT_NEAR(gauges->fuel, 29.55556f, 1e-4);
}

// The missing 39.5 litres would cost 395 against a balance of 100. Nothing is filled in part for
// the coins at hand; the ad offer, hidden beforehand, is switched on instead.
TEST_F(Over, RefusedPurchaseChargesNothingAndKeepsTheTank) {
    open("car01", "Level (01)");
    store->Balance00 = 100;
    gauges->fuel = 0.5f;
    adOffer->setActive(false);
    over->BuyFuel();
    run(1);
    EXPECT_FLOAT_EQ(store->Balance00, 100);
    EXPECT_FLOAT_EQ(gauges->fuel, 0.5f);
    EXPECT_TRUE(adOffer->activeSelf());
}

// The timer really runs in this test. It gets one frame with the mission not yet taken, so its
// start-up is over before the seconds are overwritten with -1.
TEST_F(Over, ExtraTimeIsGivenOncePerRun) {
    open("car01", "Level (01)");
    controls->takeMissionBool = false;
    timer->setEnabled(true);
    frames(1);
    timer->totalTime0 = -1;
    controls->takeMissionBool = true;
    run(6);
    EXPECT_EQ(over->gameOverCheck_(), 2);
    EXPECT_EQ(panel->currentState(), "TimePanalMenuAnim");
    // The prize name has to be in the store before Free_Time is called.
    store->RewardedPrizeResult = "WinFreeTime";
    over->Free_Time();
    over->Free_Time();
    EXPECT_EQ(timer->totalTime0, 59);
    run(3);
    // The enabled timer goes on counting during these 3 s, so only a lower bound is checked.
    EXPECT_GE(timer->totalTime0, 57);
    EXPECT_FALSE(over->timeOfferLeft());
    EXPECT_FALSE(timer->gameOver);
}

// One item short is enough: 179 of 180. Health and fuel are still full, so the cause can only come
// from the cargo.
TEST_F(Over, LostCargoStartsTheSequenceOnceWithCauseOne) {
    open("car06", "Level (04)");
    store->CuntVegetablesWin = 180;
    store->BoxsCunt = 179;
    frames(1);
    EXPECT_TRUE(timer->gameOver);
    run(3);
    EXPECT_EQ(over->gameOverCheck_(), 1);
    EXPECT_EQ(panel->currentState(), "ExplosionPanalMenuAnim");
}

// The unlock key puts Lock between truck and level, while the selected key does not:
// car03LockLevel (08) opens car03Level (08). The new selection must reach the file as well as the
// store.
TEST_F(Over, NextMissionMovesToTheNextLevel) {
    open("car03", "Level (07)");
    store->storgeLevelComplate->push_back("car03LockLevel (08)");
    over->NextMission();
    EXPECT_EQ(store->levelSelected, "car03Level (08)");
    EXPECT_EQ(onDisk().levelSelected0000, "car03Level (08)");
    // Only the level key changes; the same objects are used again. Level 12 has no successor, so
    // the selection stays and the button goes.
    select("car03", "Level (12)");
    GameObject* next = GameObject::create("nextMissionButton");
    over->nextMissionButton = next;
    over->NextMission();
    EXPECT_EQ(store->levelSelected, "car03Level (12)");
    EXPECT_FALSE(next->activeSelf());
    EXPECT_TRUE(hh::Log::contains("Bravoo!!"));
}

// After a failure the next level may still be locked: Next then stays in the level and hides itself;
// a level finished earlier counts as open even without its unlock key.
TEST_F(Over, NextMissionGoesOnlyToAnOpenLevel) {
    open("car02", "Level (03)");
    GameObject* next = GameObject::create("nextMissionButton");
    over->nextMissionButton = next;
    EXPECT_FALSE(over->nextLevelOpen());
    over->NextMission();
    EXPECT_EQ(store->levelSelected, "car02Level (03)");
    EXPECT_FALSE(next->activeSelf());
    store->storgeLevelComplate->push_back("car02Level (04)");
    EXPECT_TRUE(over->nextLevelOpen());
    store->storgeLevelComplate->push_back("car01LockLevel (05)");  // another truck's key opens nothing
    // From level 4 the next one is level 5, and the only key for that number belongs to car01.
    select("car02", "Level (04)");
    EXPECT_FALSE(over->nextLevelOpen());
}

}  // namespace
