/*
 * Loads the player's progress when the scene creates the store, or starts a new game, and then
 * sets up the selected truck from it. onCreate() must fill the lists and price tables before
 * GetRefrance() reads them. Lists are shared handles, so a change made through
 * CarSelected_Save_Load also lands in the selected truck's own list. onFixedStep() counts play
 * time and arms the coin offer. Rewards arrive in Check_Rewarded_Ads(), which passes them to
 * another scene component or marks the coin gift as pending, to be paid once by the routine or by
 * onDestroy().
 */
#include "progress/SAVEandLOAD.h"

#include <cmath>
#include <limits>

#include "level/GameOver.h"
#include "level/Score0.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/NumberFormat.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "progress/LevelKeys.h"
#include "progress/PlayerData.h"
#include "progress/SaveSystem.h"
#include "services/Network_Ads.h"

namespace {

struct TruckRow {
    int32_t wheels;
    int drawLow;  // randomInt range, both ends included; drawLow < 0: not drawn
    int drawHigh;
};

// Indexed by truckIndex(), so row 1 is car02: 2 wheels and a draw from 25 to 39. The rows for
// car03, car06, car09 and car10 have no draw.
constexpr TruckRow kTrucks[10] = {
    {2, 2, 6},   {2, 25, 39}, {2, -1, -1},   {2, 30, 59}, {2, 35, 69},
    {3, -1, -1}, {3, 40, 59}, {5, 150, 249}, {5, -1, -1}, {6, -1, -1},
};

// Starting prices by truck index, copied into the store by RestAllPrice(). A loaded record brings
// its own tables, so a change here does not reach an existing save by itself.
constexpr float kTransPrice[10] = {200, 350, 500, 750, 1050, 1400, 1800, 2200, 2650, 3200};
constexpr float kEnginePrice[10] = {220, 400, 630, 850, 1100, 1350, 1650, 2100, 2500, 3500};
constexpr float kFuelPrice[10] = {200, 300, 450, 600, 800, 1000, 1300, 1600, 2000, 2400};
constexpr float kTiresPrice[10] = {500, 700, 1000, 1400, 1800, 2300, 2900, 3500, 4000, 5000};
constexpr float kColorPrice[10] = {400, 700, 1100, 1500, 2000, 2500, 3000, 3500, 3500, 4000};

}  // namespace

// On false, low and high are left untouched; an index outside 0..9 also gives false.
bool SAVEandLOAD::randomCargoRange(int index, int& low, int& high) {
    if (index < 0 || index > 9 || kTrucks[index].drawLow < 0) return false;
    low = kTrucks[index].drawLow;
    high = kTrucks[index].drawHigh;
    return true;
}

namespace {

// Entry `index` of a price table, or `current` when the table is missing or short.
float priceAt(const FloatArray& table, int index, float current) {
    return table && static_cast<size_t>(index) < table->size() ? (*table)[static_cast<size_t>(index)]
                                                               : current;
}

void fillInto(FloatArray& table, const float (&values)[10]) {
    if (!table) table = newFloatArray();
    table->assign(std::begin(values), std::end(values));
}

// The balance as a whole number, toward zero; out-of-range balances stop at the int32 limits.
int32_t wholeCoins(float balance) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(balance)) return 0;
    // The limit is 2^31 because a float cannot hold the int32 maximum exactly; from there on the
    // cast would overflow. Inside the range 2.9 becomes 2 and -2.9 becomes -2.
    if (balance >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (balance <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(balance);
}

}  // namespace

SAVEandLOAD::SAVEandLOAD() = default;

// "car10" gives 9, while "car00", "car11" and a missing name give -1. Callers test for the
// negative value before indexing a table.
int SAVEandLOAD::truckIndex(const std::optional<std::string>& truck) {
    if (!truck || truck->size() != 5 || truck->compare(0, 3, "car") != 0) return -1;
    for (int i = 0; i < 10; ++i)
        if (*truck == keys::truckId(i)) return i;
    return -1;
}

// Returns the field itself, so a caller can replace the handle as well as edit the list. The index
// must already be within 0..9.
StringList& SAVEandLOAD::selectionList(int index) {
    StringList* lists[10] = {&storgeCar01Selected, &storgeCar02Selected, &storgeCar03Selected,
                             &storgeCar04Selected, &storgeCar05Selected, &storgeCar06Selected,
                             &storgeCar07Selected, &storgeCar08Selected, &storgeCar09Selected,
                             &storgeCar10Selected};
    return *lists[index];
}

void SAVEandLOAD::onCreate() {
    // Silent at first: onFixedStep() sets the real volume once onStart() has turned SoundBool on.
    hh::AudioListener::setVolume(0);
    BoxsCunt = 0;
    if (WatchAdsObj) WatchAdsObj->setActive(false);
    // A file that exists but gives no record has been moved aside by then: start over as without one.
    if (!hh::fileExists(SaveSystem::savePath()) || !loadRecord()) newGame();
    GetRefrance();
    Balance0();
}

// Also runs after a failed load, which has left the store at its defaults. The save comes last so
// that the file receives the prices and lists filled in above it.
void SAVEandLOAD::newGame() {
    carNameSelect = "car01";
    RestAllPrice();
    Balance00 = 0;
    Add_Tires_Color_Tank_Engine_Trans();
    hh::Log::write("NewGame");
    SavePlayer();
}

void SAVEandLOAD::onStart() {
    SoundBool = true;
    AllStars();
    // This scene's coin gift: 1000, 1500, ... 3500.
    winCoin = 500 * hh::Random::range(2, 7);
    startRoutine(f());
    if (WinCoinObj) WinCoinObj->setActive(false);
    if (winCoinText) winCoinText->setEnabled(false);
}

void SAVEandLOAD::onFrame() {
    if (hh::Input::keyDown(hh::Key::C)) {
        ++Screenshotint;
        hh::Application::captureScreenshot("Screenshot" + std::to_string(Screenshotint));
    }
}

void SAVEandLOAD::onFixedStep() {
    Balance0();
    hh::AudioListener::setVolume(SoundBool ? gameVolume0 : 0.0f);
    Time_Player += hh::Time::deltaTime();
    // 2500 s is about 41 minutes of play, counted across scenes because Time_Player is part of the
    // record. The counter is reset and the offer armed before the save, so the file holds both
    // changes together.
    if (Time_Player >= kCoinOfferPlayTime) {
        Time_Player = 0;
        winSomeCoinBool = true;
        CoinObject();
        SavePlayer();
    }
}

void SAVEandLOAD::onApplicationQuit() {
    // The working list goes back to its truck before the record is built; a handle replaced since
    // GetRefrance() would otherwise be missing from the file.
    SaveRefrance();
    SavePlayer();
}

void SAVEandLOAD::onDestroy() {
    if (giftPending_) payCoinGift();
}

// A failed load leaves the store as it was. After a successful one CarSelected_Save_Load still
// holds its earlier handle, so GetRefrance() has to follow.
void SAVEandLOAD::LoadPlayer() {
    loadRecord();
}

// Nothing is assigned until a record exists, so false means an unchanged store. A null list or
// table in the record replaces the store's own, which is why later readers test for null.
bool SAVEandLOAD::loadRecord() {
    std::optional<PlayerData> data = SaveSystem::loadPlayer();
    if (!data) return false;
    // The store takes the record's objects as its own; missionComplatebool is not read back.
    storgeLevelComplate = data->storgeLevelComplate0000;
    storgeStar = data->StorgeStar000;
    storgTimeWinner = data->storgTimeWinner0000;
    storgeVehicleValidWinner = data->storgeVehicleValidWinner0000;
    storgeCarColor = data->storgeCarColor0000;
    storgeCar01Selected = data->storgeCar01Selected0000;
    storgeCar02Selected = data->storgeCar02Selected0000;
    storgeCar03Selected = data->storgeCar03Selected0000;
    storgeCar04Selected = data->storgeCar04Selected0000;
    storgeCar05Selected = data->storgeCar05Selected0000;
    storgeCar06Selected = data->storgeCar06Selected0000;
    storgeCar07Selected = data->storgeCar07Selected0000;
    storgeCar08Selected = data->storgeCar08Selected0000;
    storgeCar09Selected = data->storgeCar09Selected0000;
    storgeCar10Selected = data->storgeCar10Selected0000;
    storgeCarTires = data->storgeCarTires0000;
    storgeTiresPrice = data->storgeTiresPrice0000;
    transPrice = data->transPrice0000;
    enginePrice = data->enginePrice0000;
    fuelPrice = data->fuelPrice0000;
    storgeColorPrice = data->storgeColorPrice0000;
    carNameSelect = data->carNameSelect0000;
    lastcarNameSelect = data->lastcarNameSelect0000;
    colliderTires = data->colliderTires0000;
    levelSelected = data->levelSelected0000;
    Time_Player = data->Time_Player000;
    StorgeBuyCar = data->StorgeBuyCar000;
    StorgeCarWheelint = data->StorgeCarWheelint0000;
    Balance00 = data->BalanceintSave;
    star1AllLevelInt = data->star1AllLevelInt0000;
    allStars = data->allStars00;
    gameVolume0 = data->gameVolume0001;
    winSomeCoinBool = data->winSomeCoinBool000;
    return true;
}

void SAVEandLOAD::SavePlayer() {
    SaveSystem::SavePlayer(*this);
}

void SAVEandLOAD::RestAllPrice() {
    fillInto(transPrice, kTransPrice);
    fillInto(enginePrice, kEnginePrice);
    fillInto(fuelPrice, kFuelPrice);
    // These two tables become new arrays, so other holders of the old handles keep the old
    // numbers. The three above are overwritten in place, and their holders see the new prices.
    storgeTiresPrice = std::make_shared<std::vector<float>>(std::begin(kTiresPrice), std::end(kTiresPrice));
    storgeColorPrice = std::make_shared<std::vector<float>>(std::begin(kColorPrice), std::end(kColorPrice));
}

// The bought, tire and color lists are appended to, so a second call adds their entries again; the
// selection lists are emptied first and end up the same.
void SAVEandLOAD::Add_Tires_Color_Tank_Engine_Trans() {
    if (!StorgeBuyCar) StorgeBuyCar = newStringList();
    if (!storgeCarTires) storgeCarTires = newStringList();
    if (!storgeCarColor) storgeCarColor = newStringList();
    // Must match the truck newGame() selects, so the player starts in one that is owned.
    StorgeBuyCar->push_back("car01");
    for (int i = 0; i < 10; ++i) {
        storgeCarTires->push_back("tire01" + keys::truckId(i));
        storgeCarColor->push_back("color01" + keys::truckId(i));
    }
    gameVolume0 = 1;
    // Every list is emptied before any is filled: a list object shared by two trucks keeps both.
    for (int i = 0; i < 10; ++i) {
        StringList& list = selectionList(i);
        if (!list) list = newStringList();
        list->clear();
    }
    for (int i = 0; i < 10; ++i) {
        StringList& list = selectionList(i);
        // Each list starts with five entries in this order; for car03 they are "color01car03",
        // "tire01car03" and "0.1" three times.
        list->push_back("color01" + keys::truckId(i));
        list->push_back("tire01" + keys::truckId(i));
        list->push_back("0.1");
        list->push_back("0.1");
        list->push_back("0.1");
    }
}

// Truck car02 with the starting tables gets 2 wheels, a randomInt from 25 to 39, and prices of 700
// for color, 700 for tires, 300 for tank, 400 for engine and 350 for trans. An unknown or missing
// truck name changes nothing.
void SAVEandLOAD::GetRefrance() {
    int i = truckIndex(carNameSelect);
    if (i < 0) return;
    const TruckRow& row = kTrucks[i];
    CarSelected_Save_Load = selectionList(i);
    wheelCountInCar = row.wheels;
    // A truck without a draw keeps the randomInt of whichever truck was resolved before it.
    if (row.drawLow >= 0) randomInt = hh::Random::range(row.drawLow, row.drawHigh);
    intPriceColorText = priceAt(storgeColorPrice, i, intPriceColorText);
    intPriceTiresText = priceAt(storgeTiresPrice, i, intPriceTiresText);
    intPriceTankText = priceAt(fuelPrice, i, intPriceTankText);
    intPriceEngineText = priceAt(enginePrice, i, intPriceEngineText);
    intPriceTransText = priceAt(transPrice, i, intPriceTransText);
    SaveRefrance();
}

// After carNameSelect changes, GetRefrance() must run before this. Otherwise the previous truck's
// list would be stored under the new truck too, and both would then edit one object.
void SAVEandLOAD::SaveRefrance() {
    int i = truckIndex(carNameSelect);
    if (i < 0) return;
    selectionList(i) = CarSelected_Save_Load;
}

void SAVEandLOAD::Balance0() {
    if (!textBalance) return;
    std::string text = hh::NumberFormat::number(wholeCoins(Balance00));
    for (size_t at; (at = text.find(".00")) != std::string::npos;)
        text.erase(at, 3);
    // A balance between 0 and 1 matches neither branch and keeps the color it had: 0.5 is shown as
    // 0 in the earlier color.
    if (Balance00 <= 0)
        textBalance->color = hh::Color(1, 0, 0, 1);
    else if (Balance00 >= 1)
        textBalance->color = hh::Color(0.7f, 1, 0, 1);
    textBalance->text = " " + text;
}

void SAVEandLOAD::AllStars() {
    // Recounted from the list, so this replaces the total read from the file. Null entries count
    // as well.
    allStars = storgeStar ? static_cast<int32_t>(storgeStar->size()) : 0;
}

// ---- Coin offer and reward dispatch ----

namespace {
// The component T on the object named `name`, found at the moment of payment.
template <class T>
T* componentOn(const char* name) {
    hh::GameObject* o = hh::GameObject::find(name, hh::FindInactive::yes);
    return o ? o->getComponent<T>() : nullptr;
}
}  // namespace

// Nothing here polls the advertisement, so the button follows a change in either condition only at
// the next call.
void SAVEandLOAD::CoinObject() {
    if (!WatchAdsObj) return;
    Network_Ads* ads = hh::GameObject::findObjectOfType<Network_Ads>(hh::FindInactive::yes);
    WatchAdsObj->setActive(winSomeCoinBool && ads && ads->RewardedIsLoaded);
}

void SAVEandLOAD::WinSomeCoinsButton() {
    hh::Log::write("button");
    // Set before the advertisement is shown, because Check_Rewarded_Ads() reads it to decide what
    // to pay.
    RewardedPrize = "WinSomeCoin";
    if (Network_Ads* ads = hh::GameObject::findObjectOfType<Network_Ads>(hh::FindInactive::yes))
        ads->Show_Rewarded_Ad();
    CoinObject();
}

void SAVEandLOAD::Check_Rewarded_Ads() {
    hh::Log::write("congrates!!");
    if (RewardedPrize == "WinSomeCoin") {
        // Has to be set before the routine starts, which checks it again after its first wait.
        RewardedPrizeResult = "WinWinSomeCoin";
        // Earned now; paid by the routine, or when the scene goes before the routine gets there.
        giftPending_ = true;
        startRoutine(WinSomeCoins1());
    } else if (RewardedPrize == "FreeFuel") {
        RewardedPrizeResult = "WinFreeFuel";
        // The game-over component on "GameOver" refuels, when the scene has one.
        if (::GameOver* g = componentOn<::GameOver>("GameOver")) g->FreeFuelAds();
    } else if (RewardedPrize == "DoubleReward") {
        RewardedPrizeResult = "WinDoubleReward";
        // The result component on "nextLevelButtonPanal" doubles the pay.
        if (Score0* r = componentOn<Score0>("nextLevelButtonPanal")) r->Double_Reward();
    } else if (RewardedPrize == "FreeTime") {
        RewardedPrizeResult = "WinFreeTime";
        // The game-over component on "GameOver" adds the time.
        if (::GameOver* g = componentOn<::GameOver>("GameOver")) g->Free_Time();
    }
}

hh::Routine SAVEandLOAD::WinSomeCoins1() {
    // Disarmed at once, so a CoinObject() call during the waits hides the button instead of
    // offering the gift again.
    winSomeCoinBool = false;
    co_await hh::wait(0.7);
    // Another reward arriving within the first 0.7 s changes the result and ends the display here.
    // The gift stays pending, and onDestroy() pays it.
    if (RewardedPrizeResult != "WinWinSomeCoin") co_return;
    co_await hh::wait(0.1);
    if (WinCoinObj) WinCoinObj->setActive(true);
    if (winCoinText) winCoinText->setEnabled(true);
    if (moneySound) moneySound->play();
    if (WatchAdsAnim) WatchAdsAnim->play("winCoinAnim");
    if (BalanceAnim) BalanceAnim->setBool("plusBalance", true);
    if (winCoinText) winCoinText->text = "+ " + std::to_string(winCoin) + "$";
    if (moneySound) moneySound->stop();
    if (BalanceAnim) BalanceAnim->setBool("plusBalance", false);
    co_await hh::wait(2.3);
    // Paid about 3.1 s after the start (0.7 + 0.1 + 2.3). If the scene goes in the last 0.9 s, the
    // flag is already cleared and onDestroy() adds nothing.
    payCoinGift();
    co_await hh::wait(0.9);
    if (WatchAdsObj) WatchAdsObj->setActive(false);
    if (WinCoinObj) WinCoinObj->setActive(false);
    if (winCoinText) winCoinText->setEnabled(false);
    winSomeCoinBool = false;
}

void SAVEandLOAD::payCoinGift() {
    if (!giftPending_) return;
    // Cleared before the balance changes, so the routine and onDestroy() cannot both pay. A
    // balance of 200 with a gift of 1500 becomes 1700, and a later call returns above.
    giftPending_ = false;
    Balance00 += static_cast<float>(winCoin);
    // The gift and the disarmed offer reach the save file at once: a run that ends before the next
    // scene change keeps them.
    winSomeCoinBool = false;
    SavePlayer();
}

// Checks once; if no advertisement is loaded by then, the button stays hidden until a later
// CoinObject() call.
hh::Routine SAVEandLOAD::f() {
    co_await hh::wait(1.5);
    CoinObject();
}
