// The end of a failed mission and the way back: the failure watch, the game-over panel with its
// three presentations (explosion, time, fuel), the recovery offers (a full tank for coins, a free tank
// or a minute for a rewarded advertisement, once per run) and the five buttons that leave the level.
#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace hh {
class Inspector;
class GameObject;
class Text;
class Button;
class Animator;
class Rigidbody;
}  // namespace hh
class CameraController;
class SAVEandLOAD;
class CarControlls;
class CunterSpeed;
class Timer;
class Movebutton;
class Network_Ads;

class GameOver : public hh::Component {
public:
    // The fields scenarios read.
    void inspect(hh::Inspector& in) override;

    CameraController* cameraController = nullptr;
    SAVEandLOAD* sAVEandLOAD = nullptr;
    SAVEandLOAD* saveAndLoad = nullptr;
    CarControlls* carControll = nullptr;
    CunterSpeed* cunterSpeed = nullptr;
    hh::Rigidbody* carBody = nullptr;
    Timer* timer = nullptr;
    Movebutton* movebutton = nullptr;
    // The finish flag's position along the road (set by the road generator).
    float flagePositon_x = 0;
    hh::GameObject* panalGameOverFuel = nullptr;
    hh::GameObject* moveButtonHide = nullptr;
    hh::GameObject* cunterspeedButtonHide = nullptr;
    hh::GameObject* wathAdFuel = nullptr;
    hh::GameObject* tryAgainEffect = nullptr;
    hh::GameObject* nextMissionButton = nullptr;
    hh::GameObject* PriceAndLetrsBuytext = nullptr;
    hh::GameObject* button_Add_Some_time = nullptr;
    hh::Text* PriceReFuelText = nullptr;
    hh::Text* tankIsFuelLitersText = nullptr;
    hh::Text* tankIsFuelPriceText = nullptr;
    hh::Text* freeText = nullptr;
    hh::Button* freeFuelButton = nullptr;
    hh::Button* buyFuelButton = nullptr;
    hh::Animator* GameOverPanal = nullptr;
    hh::Animator* BalanceAnim = nullptr;

    void onCreate() override;
    void onStart() override;
    // The failure watch.
    void onFixedStep() override;

    // Ends the run from the fuel-out sequence, the time-out and the explosion.
    void gameOver01();
    void BuyFuel();
    void wathAdFuel0();
    void NoThanks();
    void ViewAd();
    void Free_Time_Button();
    void TryAgainGame0();
    void RestartMission();
    void NextMission();
    // Whether the level after the selected one is open for the selected truck (unlocked or finished).
    bool nextLevelOpen() const;
    void GarageButton();
    void LevelMenu();
    void MainMenu();
    // Reward callbacks of the progress store's dispatch.
    void FreeFuelAds();
    void Free_Time();

    // The cause of a failure: 1 health or cargo, 2 time, 3 fuel with the resume left, 4 fuel after it;
    // `previous` when none matches.
    static int32_t Cause(float health, float fuel, int32_t boxes, int32_t required, int32_t timeLeft,
                         bool resumeLeft, int32_t previous);

    int32_t gameOverCheck_() const { return gameOverCheck; }
    bool resumeLeft() const { return onceGameOver; }
    bool timeOfferLeft() const { return onceGameTime_Bool; }

private:
    hh::Routine Gameover0();
    hh::Routine panelRoutine();
    hh::Routine CunterSub_fullFuel();
    hh::Routine CunterSub_Free_Fuel();
    hh::Routine freeFuelPaid();
    hh::Routine freeTimePaid();
    hh::Routine TryAgainGame();
    hh::Routine leaveAfter(int32_t buildIndex, bool quietFirst);
    hh::Routine nextMissionLoad();
    void showInterstitial();
    void loadScene(int32_t buildIndex);

    bool onceGameOver = true;
    bool freeFuelBool = false;
    bool onceGameTime_Bool = true;
    float emptySumLitrsForFuel = 0;
    float totalPriceFuel = 0;
    int32_t gameOverCheck = 0;
    Network_Ads* Network_ads = nullptr;
    // A paid refill is under way (its coins are being counted down).
    bool refilling_ = false;
};
