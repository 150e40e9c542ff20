/*
 * Works out what a finished level pays, counts it up on screen and saves it. The prize table
 * supplies the full prizes at the start, and the briefing shows them, with reduced amounts for
 * stars already held. At the finish one chain of routines runs: stars and rewards first, then the
 * three lines one after another, then the balance, then the save. They share a running total, so
 * each step has to wait until the one before has added its part. A watched advertisement can later
 * pay the same total once more.
 */
#include "level/Score0.h"

#include <string>

#include "level/CunterSpeed.h"
#include "level/LevelsEnvaroment.h"
#include "level/Timer.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "progress/LevelKeys.h"
#include "progress/SAVEandLOAD.h"
#include "services/Network_Ads.h"
#include "vehicle/CarBodycollisioHit.h"
#include "vehicle/CarControlls.h"

namespace {

// First-time prizes by level (rows) and truck (columns): mission complete / time (= vehicle).
constexpr int32_t kPrizes[12][10][2] = {
    {{550, 400},
     {900, 750},
     {1300, 1100},
     {1689, 1430},
     {2210, 1870},
     {2600, 2200},
     {3120, 2640},
     {3704, 3135},
     {4290, 3630},
     {4940, 4180}},
    {{650, 450},
     {1050, 850},
     {1500, 1250},
     {1949, 1625},
     {2550, 2125},
     {3000, 2500},
     {3600, 3000},
     {4275, 3562},
     {4950, 4125},
     {5700, 4750}},
    {{750, 500},
     {1150, 1000},
     {1650, 1450},
     {2145, 1884},
     {2805, 2465},
     {3300, 2900},
     {3960, 3480},
     {4702, 4132},
     {5445, 4785},
     {6270, 5510}},
    {{800, 600},
     {1350, 1150},
     {1900, 1650},
     {2470, 2145},
     {3230, 2805},
     {3800, 3300},
     {4560, 3960},
     {5415, 4702},
     {6270, 5445},
     {7220, 6270}},
    {{900, 700},
     {1550, 1300},
     {2250, 1900},
     {2925, 2470},
     {3825, 3230},
     {4500, 3800},
     {5400, 4560},
     {6412, 5415},
     {7425, 6270},
     {8550, 7220}},
    {{1050, 800},
     {1800, 1500},
     {2500, 2250},
     {3250, 2925},
     {4250, 3825},
     {5000, 4500},
     {6000, 5400},
     {7125, 6412},
     {8250, 7425},
     {9500, 8550}},
    {{1150, 950},
     {2000, 1750},
     {2900, 2550},
     {3769, 3315},
     {4930, 4335},
     {5800, 5100},
     {6960, 6120},
     {8265, 7267},
     {9570, 8415},
     {11020, 9690}},
    {{1300, 1050},
     {2300, 2000},
     {3300, 2950},
     {4290, 3834},
     {5610, 5015},
     {6600, 5900},
     {7920, 7080},
     {9405, 8407},
     {10890, 9735},
     {12540, 11210}},
    {{1450, 1250},
     {2600, 2300},
     {3800, 3400},
     {4940, 4420},
     {6460, 5780},
     {7600, 6800},
     {9120, 8160},
     {10830, 9690},
     {12540, 11220},
     {14440, 12920}},
    {{1650, 1400},
     {2850, 2650},
     {4200, 3850},
     {5460, 5005},
     {7140, 6545},
     {8400, 7700},
     {10080, 9240},
     {11970, 10972},
     {13860, 12705},
     {15960, 14630}},
    {{1850, 1600},
     {3200, 3000},
     {4650, 4400},
     {6045, 5720},
     {7905, 7480},
     {9300, 8800},
     {11160, 10560},
     {13252, 12540},
     {15345, 14520},
     {17670, 16720}},
    {{2100, 1850},
     {3700, 3450},
     {5400, 5050},
     {7019, 6565},
     {9180, 8585},
     {10800, 10100},
     {12960, 12120},
     {15389, 14392},
     {17820, 16665},
     {20520, 19190}},
};

const char* const kPaid = "<color=#3FFF00> $ ";

void show(hh::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void write(hh::Text* t, const std::string& value) {
    if (t) t->text = value;
}

void paint(hh::Text* t, hh::Color c) {
    if (t) t->color = c;
}

}  // namespace

// The level is found by building this truck's key for each level and comparing, so a key that
// matches none gives no prize. The truck index picks the column and must stay below 10. Index 2 in
// level 1, for example, gives 1300 for the mission and 1100 for the time.
std::optional<Score0::Prizes> Score0::prizesFor(const std::string& truck, const std::string& levelKey) {
    const int t = SAVEandLOAD::truckIndex(truck);
    if (t < 0) return std::nullopt;
    for (int level = 1; level <= 12; ++level)
        if (levelKey == keys::levelKey(truck, level))
            return Prizes{kPrizes[level - 1][t][0], kPrizes[level - 1][t][1]};
    return std::nullopt;
}

// Level 11 is the last with a successor. The truck part is cut from the front of the key and
// joined with the next number, so level 3 gives the unlock key of level 4 for the same truck.
std::string Score0::nextUnlockKey(const std::string& levelKey) {
    const int level = keys::levelNumber(keys::levelNameOf(levelKey));
    if (level < 1 || level > 11) return {};
    return keys::unlockKey(levelKey.substr(0, keys::kTruckIdLength), level + 1);
}

// The notices are hidden here, before onStart, since the briefing may show one of them again.
// Raising score allows one count-up.
void Score0::onCreate() {
    totalEarnReward = 0;
    show(youPassedThiStageTextTake, false);
    show(youPassedThiStageTextLevel0, false);
    RewardLevel();
    show(doubleScorePanal, false);
    for (hh::GameObject* o :
         {starhappy1, starhappy2, starhappy3, acquiredTime, missionComplat, vehiclevalidit, totalearn})
        show(o, false);
    score = true;
}

void Score0::onStart() {
    RewardLevel();
    takeMissionPanal();
    startRoutine(takeBodyHandler());
}

hh::Routine Score0::takeBodyHandler() {
    // If the handler is still null at the finish, Stars leaves its earned flags as they were.
    co_await hh::wait(2.5);
    if (carControll) carBodycollisioHit = carControll->carBodycollisioHit;
}

void Score0::RewardLevel() {
    if (!sAVEandLOAD) return;
    const std::string truck = sAVEandLOAD->carNameSelect.value_or("");
    // With no match the three prizes keep their old values, while the reduced prize below is still
    // set.
    if (auto p = prizesFor(truck, sAVEandLOAD->levelSelected.value_or(""))) {
        missionComplateReward = p->mission;
        timeEarnReward = p->time;
        vehiclevalidityReward = p->time;
    }
    // The reduced prize grows by 100 per truck: index 0 gives 100 and index 9 gives 1000.
    PrizeReduce = 100 * (SAVEandLOAD::truckIndex(truck) + 1);
}

// Star 1 belongs to the mission, 2 to the vehicle and 3 to the time, and Stars must pair them the
// same way. A star already held lowers its line to the reduced prize: for truck index 0 in level 1
// the total is 550 + 400 + 400 = 1350, or 100 + 400 + 400 = 900 when star 1 is held.
void Score0::takeMissionPanal() {
    if (!sAVEandLOAD) return;
    const std::string key = sAVEandLOAD->levelSelected.value_or("");
    struct Line {
        int star;
        int32_t prize;
        hh::Text* text;
        int32_t* value;
        const char* firstSuffix;
    };
    Line lines[3] = {
        {1, missionComplateReward, TakeMissionPanalMissionComplateText, &rewardStar1,
         "<color=#FF0000><color=#40FF00> $ "},
        {2, vehiclevalidityReward, TakeMissionPanalVehiclevalidity, &rewardStar2, "<color=#40FF00> $ "},
        {3, timeEarnReward, TakeMissionPanalAcquiredTime, &rewardStar3, "<color=#40FF00> $ "},
    };
    const bool passed = listContains(sAVEandLOAD->storgeStar, keys::starKey(key, 1));
    for (Line& l : lines) {
        const bool before = listContains(sAVEandLOAD->storgeStar, keys::starKey(key, l.star));
        *l.value = before ? PrizeReduce : l.prize;
        const std::string suffix = before ? "<color=#FF1200> $" : l.firstSuffix;
        paint(l.text, colorMoneyPlus);
        write(l.text, "<color=#FFF600>" + std::to_string(*l.value) + suffix);
    }
    if (passed) show(youPassedThiStageTextTake, true);
    const int32_t total = rewardStar1 + rewardStar2 + rewardStar3;
    write(TakeMissionPanalTotalReward,
          "<color=#FFF806>" + std::to_string(total) + (passed ? "<color=#FF1200> $" : "<color=#65D914> $ "));
}

// Without a counter the health is 0, which still passes if the timer is missing too, as the needed
// value is then 0.
float Score0::health() const {
    return cunterSpeed ? cunterSpeed->health : 0;
}

void Score0::Stars0() {
    startRoutine(Stars());
}

hh::Routine Score0::Stars() {
    // The body trigger keeps which stars this run earned.
    if (carBodycollisioHit) {
        // Copied before the first wait, so the rewards rest on the state at the finish even if the
        // handler changes during the show.
        earned1_ = carBodycollisioHit->starHappyIsEarned01;
        earned2_ = carBodycollisioHit->starHappyIsEarned2;
        earned3_ = carBodycollisioHit->starHappyIsEarned3;
    }
    co_await hh::wait(1);
    if (carControll) carControll->FireWork0();
    co_await hh::wait(0.3);
    complateReward = earned1_ ? missionComplateReward : PrizeReduce;
    paint(missionComplateText, colorMoneyPlus);
    show(starhappy1, true);
    co_await hh::wait(0.5);

    const int32_t timeLeft = timer ? timer->totalTime0 : 0;
    const int32_t timeNeeded = timer ? timer->acquiredTimetoWin : 0;
    // A star earned in this run pays in full. Without it, too little time pays nothing and enough
    // time pays the reduced prize: with 50 needed, 49 left gives 0 and 50 left gives the reduced
    // amount. The vehicle's health is judged the same way further down.
    bool timeMissed = false;
    if (earned3_)
        TimeReward = timeEarnReward;
    else if (timeLeft < timeNeeded)
        timeMissed = true;
    else
        TimeReward = PrizeReduce;
    if (!timeMissed) {
        show(starhappy3, true);
        paint(acquiredTimeText, colorMoneyPlus);
        co_await hh::wait(0.3);
    } else {
        // The choice above leaves TimeReward untouched on a miss, so it is cleared here before
        // Score adds it up.
        TimeReward = 0;
        paint(acquiredTimeText, colorMoneySub);
        show(NotStarSoundObj, true);
        show(starhappy3, false);
        co_await hh::wait(0.5);
        show(NotStarSoundObj, false);
        co_await hh::wait(0.3);
    }

    const float healthNeeded = timer ? static_cast<float>(timer->shipeingValidtoWin) : 0;
    bool vehicleMissed = false;
    if (earned2_)
        VehicleReward = vehiclevalidityReward;
    else if (health() < healthNeeded)
        vehicleMissed = true;
    else
        VehicleReward = PrizeReduce;
    if (!vehicleMissed) {
        show(starhappy2, true);
        paint(vehiclevalidityText, colorMoneyPlus);
    } else {
        VehicleReward = 0;
        paint(vehiclevalidityText, colorMoneySub);
        show(NotStarSoundObj, true);
        show(starhappy2, false);
        co_await hh::wait(0.5);
        show(NotStarSoundObj, false);
    }
    if (score) {
        // Lowered before the start, so a second call of Stars replays the stars without paying
        // again.
        score = false;
        startRoutine(Score());
    }
}

void Score0::plusBalance(bool on) {
    if (BalanceAnim) BalanceAnim->setBool("plusBalance", on);
}

hh::Routine Score0::Score() {
    if (complateReward + TimeReward + VehicleReward <= 0) {
        paint(totalEarnText, {1, 0, 0, 1});
        write(totalEarnText, "0<color=#FF1200> $ ");
    } else {
        paint(totalEarnText, {1, 0.94f, 0, 1});
    }
    co_await hh::wait(0.7);
    show(missionComplat, true);
    if (complateReward <= 0) {
        write(missionComplateText, "+ <color=#FF1200>0 $");
        co_await hh::wait(0.2);
    } else {
        startRoutine(lineCountUp(0, complateReward));
        // One second leaves room for the count-up, nominally 0.12 s long, to add its reward before
        // the next line reads the total.
        co_await hh::wait(1);
    }
    show(acquiredTime, true);
    if (TimeReward <= 0) {
        write(acquiredTimeText, "+ <color=#FF1200>0 $ ");
        co_await hh::wait(0.2);
    } else {
        startRoutine(lineCountUp(1, TimeReward));
        co_await hh::wait(1);
    }
    show(vehiclevalidit, true);
    if (VehicleReward <= 0) {
        // The balance routine must start exactly once, as it pays the total and ends the wait
        // below. With no vehicle reward it starts here; otherwise lineCountUp starts it after the
        // vehicle line has joined the total.
        startRoutine(ballan());
        write(vehiclevalidityText, "+ <color=#FF1200>0 $ ");
        co_await hh::wait(0.2);
    } else {
        startRoutine(lineCountUp(2, VehicleReward));
        co_await hh::wait(1);
    }
    show(totalearn, true);
    // The coins join the balance at the end of the balance count-up; the save waits for it, so the
    // file always holds the pay (a slow frame must not let the save overtake the count-up).
    while (!countUpDone_)
        co_await hh::nextFrame();
    if (sAVEandLOAD) sAVEandLOAD->SavePlayer();
}

// The line is 0 for the mission, 1 for the time and 2 for the vehicle; other values would run past
// the log names.
hh::Routine Score0::lineCountUp(int which, int32_t reward) {
    hh::Text* line = which == 0 ? missionComplateText : which == 1 ? acquiredTimeText : vehiclevalidityText;
    const std::string totalSuffix = which == 0 ? " <color=#3FFF00> $ " : kPaid;
    if (moneySound) moneySound->play();
    plusBalance(true);
    int32_t shown = 0;
    // The step is rounded down, so the exact reward is written after the loop: 1689 gives steps of
    // 168, the tenth text shows 1512 and the last write shows 1689.
    const int32_t step = reward / 10;
    for (int k = 0; k < 10; ++k) {
        co_await hh::wait(0.012);
        write(line, "+ " + std::to_string(shown) + kPaid);
        write(totalEarnText, std::to_string(totalEarnReward) + totalSuffix);
        shown += step;
    }
    totalEarnReward += reward;
    write(line, "+ " + std::to_string(reward) + kPaid);
    write(totalEarnText, std::to_string(totalEarnReward) + kPaid);
    static const char* const kLogs[3] = {"totalEarnReward Complate", "totalEarnReward  Time",
                                         "totalEarnReward  Validate"};
    hh::Log::write(std::string(kLogs[which]) + std::to_string(totalEarnReward));
    if (moneySound) moneySound->stop();
    plusBalance(false);
    if (which == 2) startRoutine(ballan());
}

hh::Routine Score0::ballan() {
    if (moneySound) moneySound->play();
    // The screen climbs in ten equal steps from the old balance, while Balance00 itself gets the
    // exact total in one addition after the loop.
    const int32_t g = totalEarnReward / 10;
    float f = sAVEandLOAD ? sAVEandLOAD->Balance00 : 0;
    for (int k = 0; k < 10; ++k) {
        co_await hh::wait(0.012);
        f += static_cast<float>(g);
        if (sAVEandLOAD) write(sAVEandLOAD->textBalance, std::to_string(static_cast<int64_t>(f)));
    }
    hh::Log::write("totalEarnReward All" + std::to_string(totalEarnReward));
    if (sAVEandLOAD) sAVEandLOAD->Balance00 += static_cast<float>(totalEarnReward);
    if (moneySound) moneySound->stop();
    plusBalance(false);
    // Raised after the pay has reached Balance00, because Score saves once it sees this.
    countUpDone_ = true;
    if (hh::Random::range(0, 5) == 1) show(doubleScorePanal, true);
    show(buttonList, true);
}

// The prize is named before the advertisement is shown. Nothing is paid here, and the offer closes
// even if no advertisement object is found.
void Score0::WatchADS() {
    if (sAVEandLOAD) sAVEandLOAD->RewardedPrize = "DoubleReward";
    if (auto* ads = hh::GameObject::findObjectOfType<Network_Ads>(hh::FindInactive::yes))
        ads->Show_Rewarded_Ad();
    show(doubleScorePanal, false);
}

void Score0::HideDoubleScorePanal() {
    show(doubleScorePanal, false);
}

void Score0::Double_Reward() {
    startRoutine(DuobleReward_CunterPlus());
}

hh::Routine Score0::DuobleReward_CunterPlus() {
    co_await hh::wait(0.7);
    if (!sAVEandLOAD || sAVEandLOAD->RewardedPrizeResult != "WinDoubleReward") co_return;
    // One payment per watched advertisement: the result is used up here.
    sAVEandLOAD->RewardedPrizeResult.reset();
    co_await hh::wait(0.4);
    if (moneySound) moneySound->play();
    plusBalance(true);
    int32_t shown = totalEarnReward;
    // A total of 1689 climbs in steps of 67 to 3297, and the exact 3378 follows after the loop.
    const int32_t step = totalEarnReward / 25;
    for (int k = 0; k < 25; ++k) {
        co_await hh::wait(0.02);
        write(totalEarnText, std::to_string(shown) + kPaid);
        shown += step;
    }
    // The first payment is already in the balance, so the undoubled total is added; doubling it
    // first would pay three times the total instead of twice.
    sAVEandLOAD->Balance00 += static_cast<float>(totalEarnReward);
    totalEarnReward *= 2;
    write(totalEarnText, std::to_string(totalEarnReward) + kPaid);
    if (moneySound) moneySound->stop();
    plusBalance(false);
    // The doubled pay goes to the file at once, so closing the game cannot lose it.
    sAVEandLOAD->SavePlayer();
}

void Score0::inspect(hh::Inspector& in) {
    in.field("score", score);
    in.field("totalEarnReward", totalEarnReward);
    in.field("complateReward", complateReward);
    in.field("TimeReward", TimeReward);
    in.field("VehicleReward", VehicleReward);
    in.field("PrizeReduce", PrizeReduce);
}
