/*
 * Drives the mission countdown from the fixed step, with one short routine per tick. onStart picks
 * the time and thresholds for the saved truck and level; each fixed step after the mission is
 * taken splits totalTime0 into minutes and seconds and starts TimerTake when no tick is running.
 * takingAway is the latch between the two, and s lets the time-out sequence start only once. The
 * count runs past zero to -1, which is what triggers that sequence.
 */
#include "level/Timer.h"

#include "level/GameOver.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/ui/Text.h"
#include "progress/LevelKeys.h"
#include "progress/SAVEandLOAD.h"
#include "vehicle/Movebutton.h"

namespace {

// Seconds that must be left for the time star, by level 1..12; the exceptions follow.
constexpr int32_t kSeconds[12] = {25, 25, 25, 30, 30, 30, 35, 35, 35, 40, 40, 40};
constexpr int32_t kHealth[12] = {4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7};

struct Exception {
    int truck;  // 1..10
    int level;  // 1..12
    int32_t seconds;
};
// Trucks 1 to 3 need five seconds more than the level's base here, truck 6 five fewer: level 7
// asks 35, but 30 of truck 6.
constexpr Exception kExceptions[] = {
    {1, 3, 30}, {3, 4, 35}, {1, 5, 35}, {3, 5, 35}, {1, 6, 35}, {3, 6, 35},  {6, 7, 30},
    {1, 8, 40}, {3, 8, 40}, {1, 9, 40}, {2, 9, 40}, {3, 9, 40}, {6, 10, 35},
};

constexpr hh::Color kRed{1, 0, 0, 1};
constexpr hh::Color kGreen{0, 1, 0, 1};

// Gives 0 for an unknown truck, which thresholdsFor turns into no result.
int truckNumber(const std::string& truck) {
    for (int n = 1; n <= keys::kTrucks; ++n)
        if (truck == keys::truckId(n - 1)) return n;
    return 0;
}

}  // namespace

std::optional<Timer::Thresholds> Timer::thresholdsFor(const std::string& truck, const std::string& levelKey) {
    const int t = truckNumber(truck);
    if (t == 0) return std::nullopt;
    for (int level = 1; level <= 12; ++level) {
        if (levelKey != keys::levelKey(truck, level)) continue;
        Thresholds th{kSeconds[level - 1], kHealth[level - 1]};
        // Truck 1 on level 3 starts from 25 and ends with 30; its health stays at 4, as the
        // exceptions carry seconds only.
        for (const Exception& e : kExceptions)
            if (e.truck == t && e.level == level) th.seconds = e.seconds;
        return th;
    }
    return std::nullopt;
}

std::string Timer::tickText(int32_t m, int32_t sec) {
    return "0" + std::to_string(m) + (sec <= 9 ? ":0" : ":") + std::to_string(sec);
}

void Timer::onCreate() {
    second = 0;
    minutes = 0;
    // Ten seconds stay on the clock if GetTime finds no thresholds for the selection.
    totalTime0 = 10;
    s = true;
}

void Timer::GetTime() {
    if (!sAVEandLOAD) return;
    auto th = thresholdsFor(sAVEandLOAD->carNameSelect.value_or(""), sAVEandLOAD->levelSelected.value_or(""));
    if (!th) return;
    totalTime0 = 180;
    acquiredTimetoWin = th->seconds;
    shipeingValidtoWin = th->health;
}

void Timer::onStart() {
    GetTime();
    minutes = totalTime0 / 60;
    second = totalTime0 % 60;
    TimeText = textDisplay ? textDisplay->getComponent<hh::Text>() : nullptr;
    // At the start the seconds have no leading zero: three minutes read 03:0.
    if (TimeText) TimeText->text = "0" + std::to_string(minutes) + ":" + std::to_string(second);
    clockAnimSound = gameObject->getComponent<hh::Animator>();
    timeout = false;
}

bool Timer::missionTaken() const {
    return movebutton && movebutton->takeMissionBool;
}

void Timer::setClockBool(const char* name, bool value) {
    if (clockAnimSound) clockAnimSound->setBool(name, value);
}

void Timer::onFixedStep() {
    if (!missionTaken()) {
        if (TimeText) TimeText->color = kRed;
        return;
    }
    if (TimeText) TimeText->color = kGreen;
    minutes = totalTime0 / 60;
    second = totalTime0 % 60;
    const bool complete = sAVEandLOAD && sAVEandLOAD->missionComplatebool;
    // A completed mission or gameOver starts no further ticks, but one already waiting still takes
    // its second.
    if (!takingAway && totalTime0 >= 0 && !complete && !gameOver) {
        startRoutine(TimerTake());
        return;
    }
    // Zero still gets a tick of its own, so this is reached at -1.
    if (totalTime0 < 0 && s) {
        setClockBool("clockSoundBool", false);
        setClockBool("clockSoundBool2", false);
        TimeIsOut();
        s = false;
    }
}

hh::Routine Timer::TimerTake() {
    if (!missionTaken()) co_return;
    takingAway = true;
    if (totalTime0 > 10) {
        setClockBool("clockSoundBool", true);
        setClockBool("clockSoundBool2", false);
        setClockBool("clockSoundBool3", false);
    } else if (totalTime0 >= 0) {
        if (TimeText) TimeText->color = kRed;
        setClockBool("clockSoundBool", false);
        setClockBool("clockSoundBool3", false);
        setClockBool("clockSoundBool2", true);
    }
    co_await hh::wait(0.9);
    totalTime0 -= 1;
    // minutes and second were split before the decrement, so the text lags the total by one: the
    // first tick from 180 writes 03:00 while the total becomes 179.
    if (TimeText) TimeText->text = tickText(minutes, second);
    takingAway = false;
}

void Timer::TimeIsOut() {
    if (TimeText) {
        TimeText->color = kRed;
        TimeText->text = "Time Out !!";
    }
    startRoutine(TimeISout());
}

// The alarm flag is up for one second and the game-over call follows two seconds later, three
// after the time ran out.
hh::Routine Timer::TimeISout() {
    setClockBool("clockSoundBool3", true);
    co_await hh::wait(1);
    setClockBool("clockSoundBool3", false);
    co_await hh::wait(2);
    setClockBool("clockSoundBool", false);
    if (gameover) gameover->gameOver01();
}

void Timer::inspect(hh::Inspector& in) {
    in.field("totalTime0", totalTime0);
    in.field("minutes", minutes);
    in.field("second", second);
    in.field("acquiredTimetoWin", acquiredTimetoWin);
    in.field("shipeingValidtoWin", shipeingValidtoWin);
    in.field("takingAway", takingAway);
    in.field("timeout", timeout);
    in.field("gameOver", gameOver);
    in.field("s", s);
}
