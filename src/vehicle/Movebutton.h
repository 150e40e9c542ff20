// The truck's dashboard logic on the level object "moveButton": the ignition key, the gear switch
// (D forward, R reverse), the accelerator, the brake and the two tilt buttons. It owns the engine
// state, the gear, the drive and reverse flags the vehicle controller turns into torque, the brake,
// the engine and skid sounds, the skid and smoke effects, and two small impulses of its own.
// ("Movebutton" and the odd spellings of its operations are the game's own names.)
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {
class Inspector;
class GameObject;
class Animator;
class Image;
class Text;
}  // namespace hh
class CarControlls;
class CunterSpeed;
class Timer;
class SAVEandLOAD;
class rangeKm;

class Movebutton : public hh::Component {
public:
    // ---- References (scene author unless noted) ----
    CarControlls* carControll = nullptr;
    CunterSpeed* cunterSpeed = nullptr;
    Timer* timer = nullptr;
    SAVEandLOAD* sAVEandLOAD = nullptr;
    // The distance meter on the truck body.
    ::rangeKm* rangeKm = nullptr;
    hh::Animator* wheelSkeedAndHitAnim = nullptr;
    hh::Animator* ArowwAnim = nullptr;
    hh::GameObject* engineObj = nullptr;
    // Found on engineObj or its parents at start.
    hh::Animator* keyEngineOnOff = nullptr;
    hh::Image* cunterSpeedColor = nullptr;
    hh::Image* GearBoxColor = nullptr;
    hh::Image* GearBoxColorBckg = nullptr;
    hh::GameObject* statusMoveTextForward = nullptr;
    hh::GameObject* statusMoveTextBack = nullptr;
    // The gear picture turned upside down in R (the switch's image object).
    hh::GameObject* gearImage = nullptr;
    hh::GameObject* missionFieldSound = nullptr;
    hh::Color Red{1, 0, 0, 1};

    // ---- State ----
    bool engine = false;
    bool engineon = false;
    bool engineIsOnbool = false;
    bool takeMissionBool = false;
    bool onceExplosion = true;
    bool carExplosbool = false;
    int GearBoxint = 0;  // 1 = D, 0 = R
    bool gearBoxForward_D = false;
    bool gearBoxBack_R = false;
    bool moveForwardEnable = false;
    bool moveBackEnable = false;
    bool upArrowEnable = false;
    bool downArrowEnable = false;

    void inspect(hh::Inspector& in) override;
    // ---- Engine hooks ----
    void onCreate() override;
    void onStart() override;
    void onFixedStep() override;

    // ---- Bound to the on-screen controls ----
    void Engine();
    void GearButton();
    void MoveForwardEnable();
    void MoveForwardDisable();
    void MoveBackEnable();
    void MoveBackDisable();
    void UpArrowEnable();
    void UpArrowDisable();
    void DownArrowEnable();
    void DownArrowDisable();

    // ---- Called by other components ----
    void EngineOn();
    void EngineOff();
    void CheckTakeMissionBool();
    void EnibleMuteSound();
    void DisibeMuteSound();
    void OnValueChingedGearBox();
    void SoundEngine();
    void TakeMissionisOn();

private:
    hh::Routine IdleSound();
    hh::Routine TakeMissionIsOff();
    hh::Routine MissionField();
    hh::Routine TakeMissionHint();
    hh::Routine StopCar();
    void lockWheels();
    void setMuted(bool mute);
    hh::Routine GetRangeKm();
};
