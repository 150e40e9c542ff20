// The result screen and the mission briefing: the finish's record of the level, the unlock and the
// stars; the three paid lines (mission complete, vehicle condition, time) counted up on screen and
// added to the balance; the occasional double-pay offer; and the briefing's prizes before the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {
class Inspector;
class GameObject;
class Text;
class AudioSource;
class Animator;
}  // namespace hh
class SAVEandLOAD;
class CarControlls;
class Movebutton;
class wheeloncollision;
class Timer;
class CunterSpeed;
class CarBodycollisioHit;

class Score0 : public hh::Component {
public:
    // The fields scenarios read.
    void inspect(hh::Inspector& in) override;

    SAVEandLOAD* sAVEandLOAD = nullptr;
    CarControlls* carControll = nullptr;
    Movebutton* movebutton = nullptr;
    ::wheeloncollision* wheeloncollision = nullptr;
    Timer* timer = nullptr;
    CunterSpeed* cunterSpeed = nullptr;
    hh::GameObject* acquiredTime = nullptr;
    hh::GameObject* missionComplat = nullptr;
    hh::GameObject* vehiclevalidit = nullptr;
    hh::GameObject* totalearn = nullptr;
    hh::GameObject* buttonList = nullptr;
    hh::Text* acquiredTimeText = nullptr;
    hh::Text* missionComplateText = nullptr;
    hh::Text* vehiclevalidityText = nullptr;
    hh::Text* totalEarnText = nullptr;
    hh::Text* balanceSum = nullptr;
    hh::Text* TakeMissionPanalTotalReward = nullptr;
    hh::Text* TakeMissionPanalAcquiredTime = nullptr;
    hh::Text* TakeMissionPanalVehiclevalidity = nullptr;
    hh::Text* TakeMissionPanalMissionComplateText = nullptr;
    hh::GameObject* youPassedThiStageTextTake = nullptr;
    hh::GameObject* youPassedThiStageTextLevel0 = nullptr;
    // The result count-up has not started yet.
    bool score = true;
    hh::GameObject* doubleScorePanal = nullptr;
    hh::GameObject* starhappy1 = nullptr;
    hh::GameObject* starhappy2 = nullptr;
    hh::GameObject* starhappy3 = nullptr;
    hh::GameObject* NotStarSoundObj = nullptr;
    hh::Color colorMoneyPlus{0.25f, 1, 0.1f, 1};
    hh::Color colorMoneySub{1, 0.2f, 0.2f, 1};
    hh::AudioSource* moneySound = nullptr;
    hh::Animator* BalanceAnim = nullptr;
    CarBodycollisioHit* carBodycollisioHit = nullptr;

    void onCreate() override;
    void onStart() override;

    void Stars0();
    void WatchADS();
    void HideDoubleScorePanal();
    void Double_Reward();

    // First-time prizes of a truck and level key: {mission complete, time (= vehicle)}, or none.
    struct Prizes {
        int32_t mission;
        int32_t time;
    };
    static std::optional<Prizes> prizesFor(const std::string& truck, const std::string& levelKey);
    // The unlock key of the level after this level key's, or "" after "Level (12)" and for others.
    static std::string nextUnlockKey(const std::string& levelKey);

    int32_t totalEarned() const { return totalEarnReward; }
    bool countUpDone() const { return countUpDone_; }

private:
    void RewardLevel();
    void takeMissionPanal();
    hh::Routine Stars();
    hh::Routine Score();
    hh::Routine lineCountUp(int which, int32_t reward);
    hh::Routine ballan();
    hh::Routine DuobleReward_CunterPlus();
    hh::Routine takeBodyHandler();
    float health() const;
    void plusBalance(bool on);

    int32_t complateReward = 0;
    int32_t TimeReward = 0;
    int32_t VehicleReward = 0;
    int32_t timeEarnReward = 0;
    int32_t missionComplateReward = 0;
    int32_t vehiclevalidityReward = 0;
    int32_t totalEarnReward = 0;
    int32_t rewardStar1 = 0;
    int32_t rewardStar2 = 0;
    int32_t rewardStar3 = 0;
    int32_t PrizeReduce = 0;
    // The stars this run earned, as the body trigger recorded them at the finish.
    bool earned1_ = false;
    bool earned2_ = false;
    bool earned3_ = false;
    bool countUpDone_ = false;
};
