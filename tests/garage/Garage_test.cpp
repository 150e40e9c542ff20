// Truck purchase on the selection screen, the garage's upgrade steps, paint and tyres: prices, the
// count-down charges, ownership keys, fitting, and what reaches the save file.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "garage/AllSoundGarage2.h"
#include "garage/BuyAndChingeColor_Garage2.h"
#include "garage/BuyAndChingeTires_Garage2.h"
#include "garage/ChingeCarColorAndTires1.h"
#include "garage/Garage2.h"
#include "garage/SelectCarScript1.h"
#include "garage/SliderEngine_Garage2.h"
#include "garage/SliderTank_Garage2.h"
#include "garage/SliderTrans_Garage2.h"
#include "garage/UpgradeSteps.h"
#include "platform/Animator.h"
#include "platform/UiAutomation.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace {

// Drives purchases through the real truck selection and garage scenes and checks the outcome both
// in the live store and in the save file. A typical scene test seeds a save, opens scene 2 or 3,
// which reads that save, presses a button by calling its method, and lets engine time pass while
// the price is counted down. Ownership is expected at the press itself, the full charge only after
// the count-down or when the player leaves early. The price arithmetic is tested separately,
// without an engine, through the static functions of UpgradeSteps and the tyre panel.
StringList strings(std::vector<std::string> v) {
    StringList l = newStringList();
    for (auto& s : v)
        l->push_back(s);
    return l;
}

// Only the number of entries matters to these tests; the names are made distinct so that no two
// stars are the same entry.
StringList stars(int n) {
    StringList l = newStringList();
    for (int i = 0; i < n; ++i)
        l->push_back("star" + std::to_string(i));
    return l;
}

// ---- Truck purchase ----

struct BuyCase {
    float balance;
    int stars;
    bool bought;
    const char* state;  // the price animator's state after the press
};

TEST_F(MenuTest, BuyingATruckNeedsBothCoinsAndStarsAndNamesWhatIsShort) {
    // The second truck costs 2500 and needs 3 stars.
    const BuyCase cases[] = {
        {2500, 3, true, "priceSubAnime"},
        {2499, 3, false, "NotEnughtBalanceAnim"},
        {2500, 2, false, "NotEnughtStarsAnim"},
        {100, 0, false, "NotEnughtStarsAndBalanceAnim"},
    };
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " coins, " + std::to_string(c.stars) + " stars");
        restart();
        // Sets all four values a purchase reads or changes, so the truck bought in the first case
        // is not already owned in the next.
        seed([&](SAVEandLOAD& s) {
            s.Balance00 = c.balance;
            s.storgeStar = stars(c.stars);
            s.carNameSelect = "car01";
            s.StorgeBuyCar = strings({"car01"});
        });
        SAVEandLOAD* s = open(2);
        auto* card = on<ChingeCarColorAndTires1>("car02");
        auto* screen = on<SelectCarScript1>("SelectCarScript1");
        card->BuyAcar();
        // Checked before a frame runs: the press itself decides the purchase, records the truck
        // and starts the animation.
        EXPECT_EQ(listContains(s->StorgeBuyCar, "car02"), c.bought);
        EXPECT_EQ(screen->SubTextAnim->currentState(), c.state);
        // Long enough for all 35 steps of the count-down, so the balance below is the final one.
        run(2.5);
        // 2500 in 35 steps of 71 is 2485; stars are a threshold and are never spent.
        EXPECT_FLOAT_EQ(s->Balance00, c.bought ? c.balance - 2485 : c.balance);
        EXPECT_EQ(s->allStars, c.stars);
        EXPECT_EQ(s->carNameSelect.value_or(""), c.bought ? "car02" : "car01");
    }
}

TEST_F(MenuTest, TheCountDownChargesWholeStepsAndStartsAtOnce) {
    struct Case {
        int price;
        // The price is divided by 35 as whole numbers and the remainder is not charged: 1000 / 35
        // is 28, and 35 steps of 28 make 980. A price of 34 gives steps of 0.
        float charged;
    } cases[] = {{1000, 980}, {34, 0}, {35, 35}, {0, 0}, {2500, 2485}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        restart();
        seed([](SAVEandLOAD& s) {
            s.Balance00 = 5000;
            s.storgeStar = stars(3);
            s.StorgeBuyCar = strings({"car01"});
        });
        SAVEandLOAD* s = open(2);
        auto* card = on<ChingeCarColorAndTires1>("car02");
        // Replaces the price after the scene has set up the card. The three seeded stars still
        // meet the truck's need, so only the price varies.
        card->carPrice = c.price;
        card->BuyAcar();
        // The opening step runs at once: the truck is the player's, the count-down shows, nothing is
        // charged yet.
        EXPECT_TRUE(listContains(s->StorgeBuyCar, "car02"));
        EXPECT_TRUE(card->carSubPriceText->gameObject->activeSelf());
        EXPECT_FLOAT_EQ(s->Balance00, 5000);
        // The opening step doesn't count as one of the 35 charges; if it did, the total would come
        // out one step short.
        EXPECT_EQ(card->payStepsLeft(), 35);
        run(2.5);
        EXPECT_FLOAT_EQ(s->Balance00, 5000 - c.charged);
        EXPECT_FALSE(card->carSubPriceText->gameObject->activeSelf());
    }
}

TEST_F(MenuTest, LeavingTruckSelectionDuringACountDownSavesTheFullCharge) {
    seed([](SAVEandLOAD& s) {
        s.Balance00 = 5000;
        s.storgeStar = stars(3);
    });
    SAVEandLOAD* s = open(2);
    on<ChingeCarColorAndTires1>("car02")->BuyAcar();
    // Stops inside the count-down. The check below confirms that part of the 2485 is still unpaid
    // when the player leaves.
    frames(6);
    EXPECT_GT(s->Balance00, 5000 - 2485);
    // Leaving has to take the unpaid steps before it writes the save. Otherwise the file would
    // hold the new truck together with a balance that was only partly charged.
    on<SelectCarScript1>("SelectCarScript1")->BackButton();
    PlayerData saved = onDisk();
    EXPECT_FLOAT_EQ(saved.BalanceintSave, 5000 - 2485);
    EXPECT_TRUE(listContains(saved.StorgeBuyCar000, "car02"));
    EXPECT_EQ(saved.carNameSelect0000.value_or(""), "car02");
}

TEST_F(MenuTest, TickingAnOwnedTruckKeepsThePreviousSelectionAndSaves) {
    seed([](SAVEandLOAD& s) { s.StorgeBuyCar = strings({"car01", "car04"}); });
    open(2);
    auto* card = on<ChingeCarColorAndTires1>("car04");
    // The only action before the save is read, and no frame runs in between, so the toggle's own
    // change handling must select the truck, redraw the strip and save.
    card->checkMarkTogle->setIsOn(true);
    PlayerData saved = onDisk();
    EXPECT_EQ(saved.carNameSelect0000.value_or(""), "car04");
    // The seed sets no selection, so car01 is the one a new progress starts with; ticking car04
    // moves it to the previous slot.
    EXPECT_EQ(saved.lastcarNameSelect0000.value_or(""), "car01");
    EXPECT_EQ(on<hh::Text>("selectText car04")->text, "Selected");
    EXPECT_EQ(on<hh::Text>("selectText car01")->text, "Un Select");
    EXPECT_FALSE(on<ChingeCarColorAndTires1>("car01")->checkMarkTogle->isOn());
}

// ---- Upgrade steps ----

TEST(UpgradeSteps, PricesAreFloatProductsTruncated) {
    struct Case {
        float base;
        // The step the bar stands at, which picks the factor for the next purchase: 0.1 gives 1
        // (220), 0.2 gives 1.5 (330) and 0.6 gives 5.2.
        float step;
        int32_t price;
    } cases[] = {
        {220, 0.1f, 220},
        {220, 0.2f, 330},
        {220, 0.3f, 484},
        {220, 0.9f, 2090},
        // Products where double arithmetic would give another whole number: decimal 5.2 gives 1820,
        // 3900, 7280, 13780, 7020, 6760 (one more); the float 5.2 widened to double gives 1039,
        // 5199, 2079 (one less).
        {350, 0.6f, 1819},
        {750, 0.6f, 3899},
        {1400, 0.6f, 7279},
        {2650, 0.6f, 13779},
        {1350, 0.6f, 7019},
        {1300, 0.6f, 6759},
        {200, 0.6f, 1040},
        {1000, 0.6f, 5200},
        {400, 0.6f, 2080},
    };
    for (const Case& c : cases) {
        std::optional<float> f = UpgradeSteps::factor(c.step);
        ASSERT_TRUE(f) << c.step;
        // The product must be rounded to float before it is truncated. The float nearest 5.2 is
        // slightly below it; times 350 it rounds to about 1819.9999 and gives 1819, while times
        // 1000 it rounds up to exactly 5200.
        EXPECT_EQ(UpgradeSteps::price(c.base, *f), c.price) << c.base << " at " << c.step;
    }
    // The top step has nothing further to buy, and 0.25 is not one of the tenths; both give an
    // empty optional, so callers must test the result before using it.
    EXPECT_FALSE(UpgradeSteps::factor(1));
    EXPECT_FALSE(UpgradeSteps::factor(0.25f));
    // Ten rises of 0.0105 take 0.9 to about 1.005, which has to be cut to 1 before it is
    // recognised as the top.
    EXPECT_TRUE(UpgradeSteps::isTop(UpgradeSteps::cut(0.9f + 10 * 0.0105f)));
}

// Prices out of a bad price table stay whole numbers at the limits instead of overflowing.
TEST(UpgradeSteps, AmountsOutsideWholePricesAreHeldAtTheLimits) {
    // Fractions are dropped toward zero on both sides, so -2.9 gives -2. 2147483648 is one more
    // than an int32_t holds, and converting such a float, an infinity or a NaN directly is
    // undefined behaviour in C++, hence the limits and the 0 for NaN.
    struct Case {
        float amount;
        int32_t price;
    } cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {2147483648.0f, std::numeric_limits<int32_t>::max()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
        {-std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeSteps::whole(c.amount), c.price) << c.amount;
    EXPECT_EQ(UpgradeSteps::price(3e9f, 1), std::numeric_limits<int32_t>::max());
    // Tyre prices add and multiply before they become whole, so the same limits are checked on the
    // finished sum.
    EXPECT_EQ(BuyAndChingeTires_Garage2::tirePrice(3e9f, std::string("car01"), 3),
              std::numeric_limits<int32_t>::max());
    EXPECT_EQ(BuyAndChingeTires_Garage2::tirePrice(std::numeric_limits<float>::quiet_NaN(),
                                                   std::string("car01"), 3),
              0);
}

TEST(UpgradeSteps, TheRisingBarIsCutBackToItsTenth) {
    float v = 0.1f;
    // Ten rises of 0.0105 add 0.105, slightly more than a tenth. Cutting the excess keeps it from
    // building up over several purchases.
    for (int i = 0; i < 10; ++i)
        v += 0.0105f;
    EXPECT_EQ(UpgradeSteps::text(v), "0.205");
    // An exact comparison: the cut value has to be the same float as the literal 0.2f, not just
    // close to it.
    EXPECT_EQ(UpgradeSteps::cut(v), 0.2f);
    EXPECT_EQ(UpgradeSteps::text(UpgradeSteps::cut(v)), "0.2");
    float top = 0.9f;
    for (int i = 0; i < 10; ++i)
        top += 0.0105f;
    EXPECT_EQ(UpgradeSteps::text(UpgradeSteps::cut(top)), "1");
    // Text that is not a number reads as 0 instead of failing.
    EXPECT_EQ(UpgradeSteps::parse("x"), 0.0f);
    // The remainder is lost here too: ten steps of 153 make 1530 of the 1537.
    EXPECT_EQ(UpgradeSteps::perStep(1537, 10), 153);
}

TEST_F(MenuTest, AnEngineStepRaisesTheStepThePriceAndIsSavedOnLeaving) {
    seed([](SAVEandLOAD& s) { s.Balance00 = 10000; });
    SAVEandLOAD* s = open(3);
    auto* garage = on<Garage2>("Garage2");
    garage->EngineButton();
    frames(2);
    auto* engine = on<SliderEngine_Garage2>("sliderEngineObj");
    EXPECT_EQ(engine->priceEngineInt, 220);
    engine->BuyEngineButton();
    // The button is locked for the length of the count-down, so a second press cannot start
    // another purchase on top of the first.
    EXPECT_FALSE(engine->engineButt->getComponentInChildren<hh::Button>()->interactable);
    run(1.2);
    EXPECT_EQ(listText(s->CarSelected_Save_Load, 4), "0.2");
    // The step has to reach both the list of the selected truck and car01's own list; the latter
    // is the one looked up in the save file below.
    EXPECT_EQ(listText(s->storgeCar01Selected, 4), "0.2");
    EXPECT_EQ(engine->priceEngineInt, 330);
    EXPECT_EQ(engine->enginePriceText->text, "330");
    EXPECT_FLOAT_EQ(s->Balance00, 10000 - 220);
    // The bar keeps the uncut 0.205 it rose to, while the stored step is the cut 0.2.
    EXPECT_NEAR(engine->engineImageFill->fillAmount(), 0.205f, 1e-5f);
    EXPECT_TRUE(engine->engineButt->getComponentInChildren<hh::Button>()->interactable);
    garage->ExitButton();
    PlayerData saved = onDisk();
    EXPECT_EQ(listText(saved.storgeCar01Selected0000, 4), "0.2");
    EXPECT_FLOAT_EQ(saved.BalanceintSave, 10000 - 220);
}

TEST_F(MenuTest, TheLastEngineStepShowsPerfectAndKeepsTheLastPrice) {
    // Starts one step below the top, where the factor is 9.5: 220 * 9.5 is 2090.
    seed([](SAVEandLOAD& s) {
        s.Balance00 = 10000;
        (*s.storgeCar01Selected)[4] = "0.9";
    });
    SAVEandLOAD* s = open(3);
    on<Garage2>("Garage2")->EngineButton();
    frames(2);
    auto* engine = on<SliderEngine_Garage2>("sliderEngineObj");
    EXPECT_EQ(engine->priceEngineInt, 2090);
    engine->BuyEngineButton();
    run(1.2);
    EXPECT_EQ(listText(s->CarSelected_Save_Load, 4), "1");
    EXPECT_FALSE(engine->engineButt->activeSelf());
    EXPECT_TRUE(engine->EnginePerfect->activeSelf());
    // Step 1 has no factor and so no next price; the text is expected to stay at the one just
    // paid.
    EXPECT_EQ(engine->enginePriceText->text, "2090");
    // 2090 in ten steps of 209.
    EXPECT_FLOAT_EQ(s->Balance00, 10000 - 2090);
}

TEST_F(MenuTest, HidingAPanelDuringAPurchaseFinishesIt) {
    seed([](SAVEandLOAD& s) { s.Balance00 = 10000; });
    SAVEandLOAD* s = open(3);
    auto* garage = on<Garage2>("Garage2");
    garage->EngineButton();
    frames(2);
    auto* engine = on<SliderEngine_Garage2>("sliderEngineObj");
    engine->BuyEngineButton();
    // A few frames only, so the purchase is still under way when the other panel opens.
    frames(4);
    garage->TankButton();  // the engine panel closes mid count-down
    // No frame runs after the switch, so hiding the panel must itself take the remaining charges,
    // store the cut step and unlock the button.
    EXPECT_FALSE(engine->paying());
    EXPECT_EQ(listText(s->CarSelected_Save_Load, 4), "0.2");
    EXPECT_FLOAT_EQ(s->Balance00, 10000 - 220);
    // The panel is hidden now, so the search has to include inactive objects to find its button.
    EXPECT_TRUE(engine->engineButt->getComponentInChildren<hh::Button>(hh::FindInactive::yes)->interactable);
    garage->EngineButton();
    frames(2);
    EXPECT_EQ(engine->priceEngineInt, 330);
}

// The three panels, bought one after another in one visit: each raises only its own entry of the
// selection list, prices from its own base price, and plays its own purchase state and sound.
TEST_F(MenuTest, EachUpgradePanelBuysItsOwnStep) {
    // One row describes a panel completely. Member pointers and small functions let a single loop
    // drive three classes whose methods and fields have different names.
    struct Panel {
        const char* object;
        void (Garage2::*open)();
        // Place of this part's step in the selection list: 2 for the tank, 3 for the transmission,
        // 4 for the engine.
        size_t entry;
        float SAVEandLOAD::*basePrice;
        const char* state;
        hh::AudioSource* AllSoundGarage2::*sound;
        std::function<void(hh::GameObject*)> buy;
        std::function<int32_t(hh::GameObject*)> price;
    };
    const Panel panels[] = {
        {"sliderTankObj", &Garage2::TankButton, 2, &SAVEandLOAD::intPriceTankText, "buyTankAnim",
         &AllSoundGarage2::buy_Tank_Sound,
         [](hh::GameObject* o) { o->getComponent<SliderTank_Garage2>()->BuyTankButton(); },
         [](hh::GameObject* o) { return o->getComponent<SliderTank_Garage2>()->priceTankInt; }},
        {"sliderTransObj", &Garage2::TransButton, 3, &SAVEandLOAD::intPriceTransText, "buyTransAnim",
         &AllSoundGarage2::buy_Trans_Sound,
         [](hh::GameObject* o) { o->getComponent<SliderTrans_Garage2>()->BuyTransButton(); },
         [](hh::GameObject* o) { return o->getComponent<SliderTrans_Garage2>()->priceTransInt; }},
        {"sliderEngineObj", &Garage2::EngineButton, 4, &SAVEandLOAD::intPriceEngineText, "buyEngineAnim",
         &AllSoundGarage2::buy_Engine_Sound,
         [](hh::GameObject* o) { o->getComponent<SliderEngine_Garage2>()->BuyEngineButton(); },
         [](hh::GameObject* o) { return o->getComponent<SliderEngine_Garage2>()->priceEngineInt; }},
    };
    seed([](SAVEandLOAD& s) { s.Balance00 = 100000; });
    SAVEandLOAD* s = open(3);
    auto* garage = on<Garage2>("Garage2");
    // Expected list, updated as the loop goes on, so a later panel that disturbs an earlier one's
    // step is caught. Entries 0 and 1 hold the paint and tyre keys and are not compared.
    std::vector<std::string> steps = {"", "", "0.1", "0.1", "0.1"};
    float balance = s->Balance00;
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.object);
        (garage->*p.open)();
        frames(2);
        hh::GameObject* o = hh::GameObject::find(p.object, hh::FindInactive::yes);
        ASSERT_NE(o, nullptr);
        const float base = s->*p.basePrice;
        // All three parts start at step 0.1, whose factor is 1, so the first price is the base
        // price itself.
        const int32_t first = UpgradeSteps::price(base, 1);
        EXPECT_EQ(p.price(o), first);
        // Silences all three sounds first; one still playing from the panel before would otherwise
        // be taken for this purchase's.
        for (const Panel& other : panels)
            (garage->allSoundGarage2->*other.sound)->stop();
        p.buy(o);
        EXPECT_EQ(garage->GarageAnim->currentState(), p.state);
        for (const Panel& other : panels)
            EXPECT_EQ((garage->allSoundGarage2->*other.sound)->isPlaying(), &other == &p) << other.object;
        run(1.2);
        steps[p.entry] = "0.2";
        for (size_t e = 2; e <= 4; ++e)
            EXPECT_EQ(listText(s->CarSelected_Save_Load, e), steps[e]) << "entry " << e;
        // Ten equal whole steps: a price of 220 takes 22 each time, and a remainder under 10 would
        // stay with the player.
        balance -= static_cast<float>(10 * (first / 10));
        EXPECT_FLOAT_EQ(s->Balance00, balance);
        // At step 0.2 the factor is 1.5, so a base of 220 now asks 330.
        EXPECT_EQ(p.price(o), UpgradeSteps::price(base, 1.5f));
    }
}

// A player opens each upgrade panel from the panel row and presses its Upgrade button: that panel's
// own bar rises about a tenth, its own price moves on and its own step is recorded, the other panels' stay.
TEST_F(MenuTest, EachUpgradeButtonPressedMovesItsOwnPanelsBarPriceAndStep) {
    // The strings are names of objects in the scene, so the test goes through the buttons' own
    // wiring instead of calling panel methods.
    struct Case {
        const char* open;
        const char* buy;
        const char* fill;
        const char* price;
        size_t entry;
    } cases[] = {{"TankButton", "BuyTankButton", "tankImageFill", "tankPriceText", 2},
                 {"TransButton", "BuyTransButton", "transImageFill", "transPriceText", 3},
                 {"EngineButton", "BuyEngineButton", "engineImageFill", "enginePriceText", 4}};
    seed([](SAVEandLOAD& s) { s.Balance00 = 100000; });
    engine().system<hh::UiSystem>();
    SAVEandLOAD* s = open(3);
    // Looks the button up without asking for inactive objects, unlike on(), since a player can
    // only press what is shown. click returns an empty string on success. A failed ASSERT leaves
    // only this lambda, and the test itself goes on.
    auto tap = [&](const char* name) {
        hh::GameObject* o = hh::GameObject::find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_EQ(engine().automation->click(*o), "") << name;
    };
    std::vector<std::string> steps = {"", "", "0.1", "0.1", "0.1"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buy);
        tap(c.open);
        run(0.5);
        auto* fill = on<hh::Image>(c.fill);
        auto* price = on<hh::Text>(c.price);
        ASSERT_NE(fill, nullptr);
        ASSERT_NE(price, nullptr);
        // Both values are read before the press, because the checks compare the change and not
        // fixed amounts.
        const float before = fill->fillAmount();
        const std::string shown = price->text;
        tap(c.buy);
        run(2);
        // The bar rises by 0.105 and not exactly 0.1; the tolerance of 0.01 covers the difference.
        EXPECT_NEAR(fill->fillAmount(), before + 0.1f, 0.01f);
        EXPECT_NE(price->text, shown);
        steps[c.entry] = "0.2";
        for (size_t e = 2; e <= 4; ++e)
            EXPECT_EQ(listText(s->CarSelected_Save_Load, e), steps[e]) << "entry " << e;
    }
}

TEST_F(MenuTest, TooFewCoinsForAStepChangesNothing) {
    // Nothing is seeded, so the progress is a new one with a balance of 0.
    SAVEandLOAD* s = open(3);
    auto* garage = on<Garage2>("Garage2");
    garage->EngineButton();
    frames(2);
    on<SliderEngine_Garage2>("sliderEngineObj")->BuyEngineButton();
    EXPECT_EQ(garage->GarageAnim->currentState(), "noGoldAnim");
    // Lets a second pass, so that a count-down started by mistake would show up in the step or the
    // balance.
    run(1);
    EXPECT_EQ(listText(s->CarSelected_Save_Load, 4), "0.1");
    EXPECT_FLOAT_EQ(s->Balance00, 0);
}

// ---- Paint and tyres ----

TEST(TyrePrices, BasePlusTruckAmountTimesFactor) {
    struct Case {
        const char* truck;
        int tyre;
        int32_t price;
    } cases[] = {{"car01", 1, 500},   {"car01", 2, 500},    {"car01", 3, 700},  {"car01", 4, 800},
                 {"car01", 10, 3100}, {"car10", 10, 14800}, {"car05", 6, 2300}, {"none", 10, 500}};
    // The base of 500 is always part of the price. For car01, tyre 3 adds 200 and makes 700, tyres
    // 1 and 2 add nothing, and an unknown truck name leaves just the base.
    for (const Case& c : cases)
        EXPECT_EQ(BuyAndChingeTires_Garage2::tirePrice(500, std::string(c.truck), c.tyre), c.price)
            << c.truck << " tire" << c.tyre;
}

TEST_F(MenuTest, BuyingAColourOwnsFitsAndSavesItAtOnce) {
    seed([](SAVEandLOAD& s) { s.Balance00 = 1000; });
    SAVEandLOAD* s = open(3);
    on<Garage2>("Garage2")->ColorButton();
    frames(2);
    auto* color05 = on<BuyAndChingeColor_Garage2>("color05");
    EXPECT_EQ(color05->priceColorText->text, "400");
    color05->BuyCarColor();
    // Read with no frame since the press: the colour is already in the file while the count-down
    // of the 400 coins has yet to run.
    PlayerData saved = onDisk();
    // The key joins colour and truck, so a colour is owned for one truck only.
    EXPECT_TRUE(listContains(saved.storgeCarColor0000, "color05car01"));
    EXPECT_EQ(listText(saved.storgeCar01Selected0000, 0), "color05car01");
    EXPECT_EQ(on<hh::Text>("colorTextSelected color05")->text, "Selected");
    EXPECT_EQ(on<hh::Text>("colorTextSelected color01")->text, "Un select");
    EXPECT_EQ(on<Garage2>("Garage2")->body[0]->color, s->color05);
    run(1.5);
    EXPECT_FLOAT_EQ(s->Balance00, 600);
    // A second press on an owned colour is refused.
    color05->BuyCarColor();
    // This state also answers an owned colour, not only a lack of coins: 600 would still pay for
    // another 400.
    EXPECT_EQ(on<Garage2>("Garage2")->GarageAnim->currentState(), "noGoldAnim");
    EXPECT_FLOAT_EQ(s->Balance00, 600);
}

TEST_F(MenuTest, TryingAColourOrTyrePaintsOnlyThePicture) {
    SAVEandLOAD* s = open(3);
    auto* garage = on<Garage2>("Garage2");
    garage->ColorButton();
    frames(2);
    // Changes the sprite's colour only. The stored key and the "Selected" label must stay with the
    // colour that is really fitted.
    on<BuyAndChingeColor_Garage2>("color03")->CheckmarkSelectColor();
    EXPECT_EQ(garage->body[0]->color, s->color03);
    EXPECT_EQ(listText(s->CarSelected_Save_Load, 0), "color01car01");
    EXPECT_EQ(on<hh::Text>("colorTextSelected color01")->text, "Selected");
    garage->TiersButton();
    frames(2);
    on<BuyAndChingeTires_Garage2>("tire04")->ChingeCarTires();
    // tiers counts from 0 and the tyre names from 1, so tire04 is tiers[3].
    EXPECT_EQ(garage->wheel[0]->sprite, s->tiers[3]->sprite);
    EXPECT_EQ(listText(s->CarSelected_Save_Load, 1), "tire01car01");
    // Leaving saves the selection list, so a colour that was only tried must not have got into it.
    garage->ExitButton();
    EXPECT_EQ(listText(onDisk().storgeCar01Selected0000, 0), "color01car01");
}

TEST_F(MenuTest, BuyingATyreOwnsFitsAndSavesIt) {
    seed([](SAVEandLOAD& s) { s.Balance00 = 1000; });
    SAVEandLOAD* s = open(3);
    on<Garage2>("Garage2")->TiersButton();
    frames(2);
    auto* tire03 = on<BuyAndChingeTires_Garage2>("tire03");
    // Base 500 plus 200 for tyre 3 on car01, which leaves 300 of the seeded 1000 coins.
    EXPECT_EQ(tire03->priceTire, 700);
    tire03->BuyCarTires();
    PlayerData saved = onDisk();
    EXPECT_TRUE(listContains(saved.storgeCarTires0000, "tire03car01"));
    EXPECT_EQ(listText(saved.storgeCar01Selected0000, 1), "tire03car01");
    EXPECT_TRUE(tire03->boughtTireObj->activeSelf());
    run(1.5);
    EXPECT_FLOAT_EQ(s->Balance00, 300);
}

}  // namespace
