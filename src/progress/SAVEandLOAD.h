// The progress store: the player's whole progress for the current scene (balance, owned trucks,
// stars, levels, per-truck selections and price tables), loaded from the save file when the scene
// creates it, plus the balance display, the master volume, the play-time counter and the screenshot key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "progress/ProgressLists.h"

namespace hh {
class Text;
class AudioSource;
class Animator;
class Image;
class GameObject;
}  // namespace hh
class loadingScript;

class SAVEandLOAD : public hh::Component {
public:
    SAVEandLOAD();

    // ---- Saved progress ----
    float Balance00 = 0;
    StringList StorgeBuyCar = newStringList();
    StringList storgeStar = newStringList();
    StringList storgeLevelComplate = newStringList();
    StringList storgTimeWinner = newStringList();
    StringList storgeVehicleValidWinner = newStringList();
    StringList storgeCarColor = newStringList();
    StringList storgeCarTires = newStringList();
    StringList storgeCar01Selected = newStringList();
    StringList storgeCar02Selected = newStringList();
    StringList storgeCar03Selected = newStringList();
    StringList storgeCar04Selected = newStringList();
    StringList storgeCar05Selected = newStringList();
    StringList storgeCar06Selected = newStringList();
    StringList storgeCar07Selected = newStringList();
    StringList storgeCar08Selected = newStringList();
    StringList storgeCar09Selected = newStringList();
    StringList storgeCar10Selected = newStringList();
    FloatArray storgeTiresPrice = newFloatArray();
    FloatArray transPrice = newFloatArray();
    FloatArray enginePrice = newFloatArray();
    FloatArray fuelPrice = newFloatArray();
    FloatArray storgeColorPrice = newFloatArray();
    std::optional<std::string> carNameSelect;
    std::optional<std::string> lastcarNameSelect;
    std::optional<std::string> colliderTires;
    std::optional<std::string> levelSelected;
    float Time_Player = 0;
    int32_t StorgeCarWheelint = 0;
    int32_t star1AllLevelInt = 0;
    int32_t allStars = 0;
    float gameVolume0 = 1;
    bool winSomeCoinBool = true;
    // Written to the file, never read back: every scene starts with false.
    bool missionComplatebool = false;

    // ---- Runtime values ----
    // After GetRefrance, the selected truck's own selection list (the same object).
    StringList CarSelected_Save_Load = newStringList();
    int32_t wheelCountInCar = 0;
    float intPriceColorText = 0;
    float intPriceTiresText = 0;
    float intPriceTankText = 0;
    float intPriceEngineText = 0;
    float intPriceTransText = 0;
    std::optional<std::string> RewardedPrize;
    std::optional<std::string> RewardedPrizeResult;
    bool SoundBool = false;
    int32_t winCoin = 0;
    int32_t Screenshotint = 0;
    int32_t BoxsCunt = 0;
    int32_t CuntVegetablesWin = 0;
    int32_t randomInt = 0;
    StringList VegetablesBagList;  // null until the scene provides it
    hh::Color color01{1, 1, 1, 1};
    hh::Color color02{0.94f, 0.13f, 0.13f, 1};
    hh::Color color03{0.19f, 0.8f, 0, 1};
    hh::Color color04{0.86f, 0.8f, 0, 1};
    hh::Color color05{0.86f, 0.53f, 0.07f, 1};
    hh::Color color06{0, 0.29f, 0.78f, 1};
    hh::Color color07{0.33f, 0.14f, 0, 1};
    hh::Color color08{0.17f, 0.67f, 1, 1};
    hh::Color color09{0.24f, 0.24f, 0.24f, 1};
    hh::Color color10{0.58f, 0.58f, 0.58f, 1};
    hh::Color color11{0.16f, 0.35f, 0.48f, 1};
    hh::Color color12{0.39f, 0.21f, 0.4f, 1};
    IntArray storgeCarPrice = newIntArray();
    IntArray storgeStarsRequired = newIntArray();

    // ---- Set by the scene author ----
    hh::Text* textBalance = nullptr;
    hh::Text* winCoinText = nullptr;
    hh::AudioSource* moneySound = nullptr;
    hh::GameObject* WatchAdsObj = nullptr;
    hh::GameObject* WinCoinObj = nullptr;
    hh::Animator* WatchAdsAnim = nullptr;
    hh::Animator* BalanceAnim = nullptr;
    std::vector<hh::Image*> tiers;
    ::loadingScript* loadingScript = nullptr;

    // ---- Engine hooks ----
    // Loads the save file, or creates and writes a new game; then resolves the selected truck.
    void onCreate() override;
    void onStart() override;
    // The screenshot key.
    void onFrame() override;
    // Balance display, master volume and the play-time counter.
    void onFixedStep() override;
    void onApplicationQuit() override;
    // A coin gift earned but not yet paid when the scene goes is paid and saved here.
    void onDestroy() override;

    // ---- Operations ----
    // Reads the save file into the store; the store takes over the record's list and array objects.
    void LoadPlayer();
    void SavePlayer();
    void RestAllPrice();
    void Add_Tires_Color_Tank_Engine_Trans();
    // Points CarSelected_Save_Load at the selected truck's selection list and sets its runtime values.
    void GetRefrance();
    // Puts CarSelected_Save_Load back as the selected truck's selection list.
    void SaveRefrance();
    void Balance0();
    void AllStars();

    // ---- Coin offer and reward dispatch ----
    // Shows the coin-offer button exactly when the offer is armed and a rewarded advertisement is
    // loaded.
    void CoinObject();
    // Bound to the coin-offer button: asks for the rewarded advertisement of the coin gift.
    void WinSomeCoinsButton();
    // Called by the advertising component when the player has earned a reward: pays the reward
    // named by RewardedPrize (the game's name for this operation).
    void Check_Rewarded_Ads();
    // Shows the coin gift and pays it into the balance.
    hh::Routine WinSomeCoins1();
    // The first coin-offer check, 1.5 s after the store starts.
    hh::Routine f();

    // The selection-list field of truck index 0..9 ("car01" is 0).
    StringList& selectionList(int truckIndex);
    // The index of "car01".."car10", or -1 for anything else.
    static int truckIndex(const std::optional<std::string>& truck);
    // The range `randomInt` is drawn from for truck `index` (0..9), both ends included; false for a
    // truck that draws none (the cargo trucks).
    static bool randomCargoRange(int index, int& low, int& high);

    // Play time (s) after which the coin offer is armed again.
    static constexpr float kCoinOfferPlayTime = 2500;
    // A coin gift has been earned and is not in the balance yet.
    bool coinGiftPending() const { return giftPending_; }

private:
    // LoadPlayer's work; false when the file gave no record.
    bool loadRecord();
    void newGame();
    // Adds the earned coin gift to the balance once, and writes the save file.
    void payCoinGift();
    bool giftPending_ = false;
};
