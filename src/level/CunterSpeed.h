// The gauge cluster of a level run ("cunterSpeed01"): the truck's speed, fuel, health and engine
// revolutions, measured or integrated every physics step and shown as needles and texts. The fuel in
// the tank is this component's `fuel`; when it is gone the fuel-out sequence ends the run.
// ("CunterSpeed", "banzen" and the other odd spellings are the game's own names.)
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {
class Inspector;
class GameObject;
class Rigidbody;
class Text;
class Transform;
class Animator;
class Toggle;
class Image;
}  // namespace hh
class CarControlls;
class wheeloncollision;
class Movebutton;
class SAVEandLOAD;
class Timer;
class GameOver;

class CunterSpeed : public hh::Component {
public:
    // ---- Set by the scene author ----
    ::GameOver* gameOver = nullptr;
    // The body whose velocity is the speed; taken from the vehicle controller when not set.
    hh::Rigidbody* target = nullptr;
    float maxBanzen = 9;
    float minSpeedArrowAngle = 0, minFuelArrowAngle = 0, minHealthArrowAngle = 0, minBanzenArrowAngle = 0;
    float maxSpeedArrowAngle = 0, maxFuelArrowAngle = 0, maxHealthArrowAngle = 0, maxBanzenArrowAngle = 0;
    hh::Text* speedLabel = nullptr;
    hh::Text* fuelLabel = nullptr;
    hh::Text* healthLabel = nullptr;
    hh::Text* banzenLabel = nullptr;
    hh::Text* boxGearText = nullptr;
    // Needles, turned about the screen axis.
    hh::GameObject* speedArraw = nullptr;
    hh::GameObject* fuelArraw = nullptr;
    hh::GameObject* healthArraw = nullptr;
    hh::GameObject* banzenArraw = nullptr;

    // ---- Live values ----
    float speed = 0;
    float fuel = 0;
    float health = 10;
    float banzen = 0;
    float subFuel = 0;
    float lastValueMove = 0;
    int speedDirction = 0;

    // ---- Display parts driven by other components ----
    hh::Animator* fuelAnim = nullptr;
    hh::Animator* healthAnim = nullptr;
    hh::Toggle* contackToggle = nullptr;
    hh::Image* carBurnIcon = nullptr;
    hh::GameObject* CarFireinCunter = nullptr;
    hh::Image* buttonLedLight = nullptr;
    hh::Image* ledFuel = nullptr;
    hh::Image* ledFuel2 = nullptr;

    void inspect(hh::Inspector& in) override;
    // ---- Engine hooks ----
    void onStart() override;
    void onFixedStep() override;

    // ---- Operations ----
    void Speed();
    void Fuel();
    void Banzen();
    void Health();
    void FuelAnim();
    hh::Routine CunterAnim0();

    // References found at start (read by tests and the scene's checks).
    CarControlls* controller() const { return carControll; }
    Movebutton* controls() const { return movebutton; }

private:
    hh::Routine getTarget();
    static void needle(hh::GameObject* arrow, float value, float full, float minAngle, float maxAngle);

    CarControlls* carControll = nullptr;
    ::wheeloncollision* wheeloncollision = nullptr;
    Movebutton* movebutton = nullptr;
    SAVEandLOAD* saveAndLoad = nullptr;
    Timer* timer = nullptr;
    bool fuelSoundBool = true;
    bool boolCarFire = true;
    bool boolCarSmoke = true;
};
