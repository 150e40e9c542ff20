// The mission clock: three minutes counted down in whole seconds once the mission is taken, the
// ticking and the alarm, "Time Out !!" and the hand-over to the game-over screen; also the two star
// thresholds (seconds left, health left) of the truck and level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Component.h"

namespace hh {
class Inspector;
class GameObject;
class Text;
class AudioSource;
class Animator;
}  // namespace hh
class GameOver;
class SAVEandLOAD;
class CarControlls;
class Movebutton;

class Timer : public hh::Component {
public:
    // The fields scenarios read.
    void inspect(hh::Inspector& in) override;

    GameOver* gameover = nullptr;
    SAVEandLOAD* sAVEandLOAD = nullptr;
    hh::GameObject* textDisplay = nullptr;
    int32_t totalTime0 = 10;
    int32_t minutes = 0;
    int32_t second = 0;
    int32_t acquiredTimetoWin = 0;
    int32_t shipeingValidtoWin = 0;
    bool takingAway = false;
    bool timeout = false;
    bool gameOver = false;
    bool s = true;
    CarControlls* carControll = nullptr;
    Movebutton* movebutton = nullptr;
    hh::AudioSource* clock = nullptr;
    hh::Animator* clockAnimSound = nullptr;

    void onCreate() override;
    void onStart() override;
    void onFixedStep() override;

    void TimeIsOut();
    // Sets the clock and thresholds for the selected truck and level; unknown ones change nothing.
    void GetTime();

    // The star thresholds of a truck and level key: {seconds, health}, or none.
    struct Thresholds {
        int32_t seconds;
        int32_t health;
    };
    static std::optional<Thresholds> thresholdsFor(const std::string& truck, const std::string& levelKey);
    // The clock text for minutes and seconds ("03:0" style at the start, "02:05" on ticks).
    static std::string tickText(int32_t minutes, int32_t second);

    hh::Text* timeText() const { return TimeText; }

private:
    hh::Routine TimerTake();
    hh::Routine TimeISout();
    // Whether the player has taken the mission (the driving controls' flag).
    bool missionTaken() const;
    void setClockBool(const char* name, bool value);
    hh::Text* TimeText = nullptr;
};
