// The driving controls: engine states, gear, pedals, tilt buttons, their sounds and effects.
#include "vehicle/Movebutton.h"

#include "level/CunterSpeed.h"
#include "level/Timer.h"
#include "level/rangeKm.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicle/CarControlls.h"

using hh::GameObject;
using hh::Rigidbody;

namespace {

// Turns button events into engine, gear and pedal state, and drives the truck's sounds, lights,
// skid animations and some forces from it. EngineOn and EngineOff pick the gear through
// OnValueChingedGearBox, and the gear decides whether the pedal in MoveForwardEnable sets the
// forward or the reverse flag. These flags stay set until MoveForwardDisable or EngineOff clears
// them, and onFixedStep adds force while the forward one is held. CheckTakeMissionBool handles a
// wreck, and otherwise shuts the engine down once takeMissionBool is false.
void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}
void setBool(hh::Animator* a, const char* name, bool value) {
    if (a) a->setBool(name, value);
}
void play(hh::Animator* a, const char* state) {
    if (a) a->play(state);
}
void playSound(hh::AudioSource* s) {
    if (s) s->play();
}
void stopSound(hh::AudioSource* s) {
    if (s) s->stop();
}
void showImage(hh::Image* i, bool on) {
    if (i) i->setEnabled(on);
}

}  // namespace

void Movebutton::onCreate() {
    engineon = false;
    engineIsOnbool = false;
    takeMissionBool = false;
}

void Movebutton::onStart() {
    onceExplosion = true;
    if (engineObj) keyEngineOnOff = engineObj->getComponentInParent<hh::Animator>();
    moveForwardEnable = false;
    moveBackEnable = false;
    upArrowEnable = false;
    downArrowEnable = false;
    startRoutine(GetRangeKm());
}

hh::Routine Movebutton::GetRangeKm() {
    co_await hh::wait(1);
    // bodyCar is read one second after start, so rangeKm may be null until then and has to be
    // checked before use.
    if (carControll && carControll->bodyCar) rangeKm = carControll->bodyCar->getComponent<::rangeKm>();
}

void Movebutton::setMuted(bool mute) {
    if (!carControll) return;
    // The starter sound is not in this list, so muting leaves it audible and EngineOff has to stop
    // it outright.
    for (hh::AudioSource* s :
         {carControll->skeedSound, carControll->carEndMoveSound, carControll->carMoveBackSound,
          carControll->carIdelSound, carControll->carMoveSound})
        if (s) s->setMute(mute);
}

void Movebutton::EnibleMuteSound() {
    setMuted(true);
}

void Movebutton::DisibeMuteSound() {
    setMuted(false);
}

// The order matters: GearBoxint is set before the gear handler reads it, and takeMissionBool
// before CheckTakeMissionBool, which would otherwise find it false and call EngineOff.
void Movebutton::EngineOn() {
    DisibeMuteSound();
    GearBoxint = 1;
    OnValueChingedGearBox();
    engineon = true;
    if (cunterSpeed) {
        showImage(cunterSpeed->ledFuel, true);
        if (cunterSpeed->ledFuel2 && cunterSpeed->ledFuel2->enabled())
            cunterSpeed->ledFuel2->setEnabled(false);
    }
    setBool(keyEngineOnOff, "engineIsOnAnim", true);
    if (cunterSpeed) {
        play(cunterSpeed->fuelAnim, "fuelLedGreenOn");
        play(cunterSpeed->healthAnim, "ledGreenOn");
    }
    startRoutine(IdleSound());
    if (carControll) playSound(carControll->carStarEngineSound);
    OnValueChingedGearBox();
    takeMissionBool = true;
    CheckTakeMissionBool();
    if (cunterSpeedColor) cunterSpeedColor->color = hh::Color(0, 1, 0, 1);
    engineIsOnbool = true;
    // engineIsOnbool is already true here, so with fuel left SoundEngine returns at once. An empty
    // tank instead brings the hint animation, FuelIsOut and the mute, which undoes the unmute at
    // the top.
    SoundEngine();
}

hh::Routine Movebutton::IdleSound() {
    co_await hh::wait(1);
    if (carControll) playSound(carControll->carIdelSound);
}

// Can run with the engine already off, since CheckTakeMissionBool calls it when takeMissionBool is
// false and there is no new wreck. Gear 0 leaves the truck in reverse and brakes it for a second
// through StopCar.
void Movebutton::EngineOff() {
    GearBoxint = 0;
    OnValueChingedGearBox();
    if (carControll) {
        carControll->ledLightBool = false;
        carControll->ledColorChinge();
    }
    EnibleMuteSound();
    if (cunterSpeed) {
        if (cunterSpeed->ledFuel && cunterSpeed->ledFuel->enabled()) cunterSpeed->ledFuel->setEnabled(false);
        if (cunterSpeed->ledFuel2 && cunterSpeed->ledFuel2->enabled())
            cunterSpeed->ledFuel2->setEnabled(false);
    }
    setBool(keyEngineOnOff, "engineIsOnAnim", false);
    if (cunterSpeed) {
        play(cunterSpeed->fuelAnim, "fuelstockAnim");
        play(cunterSpeed->healthAnim, "healthEngineOff");
    }
    if (carControll) {
        stopSound(carControll->carStarEngineSound);
        stopSound(carControll->carIdelSound);
    }
    engineIsOnbool = false;
    if (cunterSpeedColor) cunterSpeedColor->color = hh::Color(1, 0, 0, 1);
    moveForwardEnable = false;
    moveBackEnable = false;
    engineon = false;
}

// Each press flips `engine`, which records the button and not whether the engine runs. A press
// that turns it on calls EngineOn only when takeMission2 is false and takeMission is true; while
// takeMission2 holds, it gives the short refusal and FuelIsOut instead.
void Movebutton::Engine() {
    if (engine) {
        EngineOff();
        engine = false;
        return;
    }
    engine = true;
    if (!carControll) return;
    if (carControll->takeMission2) {
        startRoutine(TakeMissionIsOff());
        carControll->FuelIsOut();
    } else if (carControll->takeMission) {
        EngineOn();
    }
}

// Raises takeMissionBool for 0.15 s and then withdraws it. The first check can only act on a new
// wreck; the second finds the flag false and ends in EngineOff unless a new wreck takes
// precedence.
hh::Routine Movebutton::TakeMissionIsOff() {
    takeMissionBool = true;
    CheckTakeMissionBool();
    co_await hh::wait(0.15);
    takeMissionBool = false;
    CheckTakeMissionBool();
}

// The wreck branch comes first and clears onceExplosion, so it runs once per onStart. Later calls
// with health still at 0 fall through to the takeMissionBool test.
void Movebutton::CheckTakeMissionBool() {
    if (cunterSpeed && cunterSpeed->health <= 0 && onceExplosion) {
        // The truck has just been wrecked: the distance bar turns red, the key drops, and the
        // mission-failed sound follows.
        if (rangeKm && rangeKm->imageRangMetrs0) rangeKm->imageRangMetrs0->color = Red;
        setBool(keyEngineOnOff, "engineIsOnAnim", false);
        engineIsOnbool = false;
        carExplosbool = true;
        startRoutine(MissionField());
        takeMissionBool = false;
        EnibleMuteSound();
        onceExplosion = false;
    } else if (!takeMissionBool) {
        EngineOff();
    }
}

hh::Routine Movebutton::MissionField() {
    co_await hh::wait(3);
    show(missionFieldSound, true);
}

// Returns quietly while the engine runs on fuel, even if the time is out. With the engine off it
// needs health, fuel and time: fuel 5 and health 10 return, but the same values after a timeout
// play the hint and mute the sounds. A missing cunterSpeed counts as fuel 0 and health 0.
void Movebutton::SoundEngine() {
    const float fuel = cunterSpeed ? cunterSpeed->fuel : 0;
    const float health = cunterSpeed ? cunterSpeed->health : 0;
    if (engineIsOnbool && fuel > 0) return;
    // Without a clock (a drive without a mission timer) the time never runs out.
    if ((!timer || !timer->timeout) && health > 0 && fuel > 0) return;
    play(keyEngineOnOff, "takeMissionIsOnEngineIsOffAnim");
    if (carControll) carControll->FuelIsOut();
    EnibleMuteSound();
}

// Answers a pedal press while the engine is off. With takeMissionBool true the player gets the
// hint animations; with it false the press runs the refusal that ends in EngineOff.
void Movebutton::TakeMissionisOn() {
    if (takeMissionBool && !engineIsOnbool) {
        startRoutine(TakeMissionHint());
    }
    if (!takeMissionBool) startRoutine(TakeMissionIsOff());
}

hh::Routine Movebutton::TakeMissionHint() {
    setBool(keyEngineOnOff, "engineIsOnAnim", false);
    play(keyEngineOnOff, "takeMissionIsOnEngineIsOffAnim");
    play(ArowwAnim, "ArowwAnim");
    co_await hh::wait(1.25);
    takeMissionBool = true;
    CheckTakeMissionBool();
}

void Movebutton::GearButton() {
    // Toggles between 1 (forward) and 0 (reverse); a value other than 1 becomes 1.
    GearBoxint = GearBoxint == 1 ? 0 : 1;
    OnValueChingedGearBox();
}

void Movebutton::OnValueChingedGearBox() {
    // Values other than 0 and 1 leave the gear, its display and the brakes untouched.
    if (GearBoxint != 0 && GearBoxint != 1) return;
    const bool d = GearBoxint == 1;
    startRoutine(StopCar());
    show(statusMoveTextForward, d);
    show(statusMoveTextBack, !d);
    if (gearImage) gearImage->transform.setLocalEulerAngles({d ? 0.0f : 180.0f, 0, 0});
    gearBoxForward_D = d;
    gearBoxBack_R = !d;
    if (carControll && carControll->rbFrontWheel)
        carControll->rbFrontWheel->setConstraints(hh::RigidbodyConstraints::None);
    if (GearBoxColor)
        GearBoxColor->color = d ? hh::Color(0.15f, 0.59f, 0.075f, 1) : hh::Color(0.53f, 0.12f, 0.043f, 1);
    if (GearBoxColorBckg) GearBoxColorBckg->color = d ? hh::Color(0, 1, 0, 1) : hh::Color(1, 0, 0, 1);
}

// Raises the drag on the body and two wheels, then sets it to a plain 0 instead of a remembered
// earlier value. The null checks are repeated after the wait because the pointers are read afresh.
hh::Routine Movebutton::StopCar() {
    // Changing gear brakes the truck for a second.
    if (!carControll) co_return;
    for (Rigidbody* r : {carControll->rb, carControll->rbFrontWheel, carControll->rbBackWheel})
        if (r) r->setDrag(6);
    co_await hh::wait(1);
    for (Rigidbody* r : {carControll->rb, carControll->rbFrontWheel, carControll->rbBackWheel})
        if (r) r->setDrag(0);
}

// The pedal drives in whichever gear is engaged. Speed, direction, fuel and health are read once
// at the top, and a missing cunterSpeed makes them all 0, which counts as an empty tank.
void Movebutton::MoveForwardEnable() {
    if (!carControll) return;
    CarControlls& car = *carControll;
    if (car.carIdelSound) car.carIdelSound->setMute(true);
    show(car.ledBackLight0, false);
    show(car.ledBackLight2, false);
    const float v = cunterSpeed ? cunterSpeed->speed : 0;
    const int s = cunterSpeed ? cunterSpeed->speedDirction : 0;
    const float fuel = cunterSpeed ? cunterSpeed->fuel : 0;
    const float health = cunterSpeed ? cunterSpeed->health : 0;
    if (gearBoxForward_D) {
        if (engineon) {
            // Pressing forward while rolling back gives one push against the motion, scaled by
            // speed: at speed 10 it is 290. As speedDirction is whole, this starts at -8 and
            // mirrors the limit of 8 in reverse gear.
            if (s < -7 && car.rb) {
                car.rb->addForce({29 * v, 0}, hh::ForceMode::Impulse);
                setBool(wheelSkeedAndHitAnim, "skidBack", true);
            }
            // Below 15 the wheels spin at start-off, with clip 0 at raised pitch. From 15 up the
            // same press clears the spin animation and silences the skid.
            if (v < 15) {
                stopSound(car.skeedSound);
                setBool(wheelSkeedAndHitAnim, "hardSkid", true);
                if (car.skeedSound) {
                    if (!car.hardSkid.empty()) car.skeedSound->setClip(car.hardSkid[0]);
                    car.skeedSound->setPitch(1.5f);
                    car.skeedSound->play();
                }
            } else {
                setBool(wheelSkeedAndHitAnim, "hardSkid", false);
                stopSound(car.skeedSound);
            }
            // Without a mission clock (the drive scene) there is always time left.
            if (!timer || timer->totalTime0 > 0) {
                playSound(car.carMoveSound);
                stopSound(car.carEndMoveSound);
                moveForwardEnable = true;
            }
        } else {
            TakeMissionisOn();
        }
        // Fuel is tested before time, so when both have run out only the empty tank is reported.
        if (fuel <= 0) {
            car.FuelIsOut();
            if (cunterSpeed) cunterSpeed->FuelAnim();
        } else if (timer && timer->totalTime0 <= 0) {
            timer->TimeIsOut();
        }
    } else if (gearBoxBack_R) {
        setBool(keyEngineOnOff, "starGameAnim", fuel > 0 && health > 0);
        if (engineon) {
            if (s >= 8 && car.rb) {
                car.rb->addForce({-29 * v, 0}, hh::ForceMode::Impulse);
                setBool(wheelSkeedAndHitAnim, "skidForward", true);
            }
            playSound(car.carMoveBackSound);
            moveBackEnable = true;
            show(car.ledBackLight2, false);
        } else {
            TakeMissionisOn();
        }
    }
}

// Releasing the pedal clears both move flags whatever the gear, so a gear change made while it was
// held leaves neither set. The run-down and idle sounds start only if the engine is still on.
void Movebutton::MoveForwardDisable() {
    if (!carControll) return;
    CarControlls& car = *carControll;
    if (car.carIdelSound) car.carIdelSound->setMute(false);
    stopSound(car.carMoveSound);
    stopSound(car.carMoveBackSound);
    setBool(wheelSkeedAndHitAnim, "skidForward", false);
    setBool(wheelSkeedAndHitAnim, "hardSkid", false);
    setBool(wheelSkeedAndHitAnim, "skidBack", false);
    stopSound(car.skeedSound);
    moveForwardEnable = false;
    moveBackEnable = false;
    show(car.ledBackLight2, false);
    if (engineon) {
        playSound(car.carEndMoveSound);
        playSound(car.carIdelSound);
    }
}

// The freeze lasts until MoveBackDisable lifts it, except that a gear change also frees the front
// wheel.
void Movebutton::lockWheels() {
    if (!carControll) return;
    for (Rigidbody* r : {carControll->rbBackWheel, carControll->rbFrontWheel, carControll->rbBackWheel2})
        if (r) r->setConstraints(hh::RigidbodyConstraints::FreezeRotation);
}

void Movebutton::MoveBackEnable() {
    if (!carControll) return;
    CarControlls& car = *carControll;
    const int s = cunterSpeed ? cunterSpeed->speedDirction : 0;
    const float v = cunterSpeed ? cunterSpeed->speed : 0;
    if (cunterSpeed && cunterSpeed->speedLabel) cunterSpeed->speedLabel->text = "0";
    // Below 20, including standstill and rolling back, the brake locks the wheels. From 20 up the
    // wheels stay free and the body's velocity is overwritten: 25 gives -0.7, 35 gives -1.1 and 40
    // or more gives -1.5, with the vertical part set to 0.
    if (s < 20) {
        lockWheels();
    } else if (car.rb) {
        car.rb->setVelocity({s < 30 ? -0.7f : s < 40 ? -1.1f : -1.5f, 0});
    }
    if (engineon) {
        show(car.ledBackLight0, true);
        show(car.ledBackLight2, true);
    }
    // A skid needs both a speed above 2 and a direction value outside -7 to 7, so braking near
    // standstill makes no skid sound. Clip 1 is used here, at a lower pitch than the start-off
    // spin.
    if (v > 2 && (s < -7 || s >= 8)) {
        setBool(wheelSkeedAndHitAnim, s < -7 ? "skidForward" : "skidBack", true);
        if (car.skeedSound) {
            if (car.hardSkid.size() > 1) car.skeedSound->setClip(car.hardSkid[1]);
            car.skeedSound->setPitch(0.9f);
            car.skeedSound->play();
        }
    }
}

void Movebutton::MoveBackDisable() {
    if (!carControll) return;
    CarControlls& car = *carControll;
    // Frees all three wheels that lockWheels may have frozen, whether or not this press went
    // through it.
    for (Rigidbody* r : {car.rbBackWheel, car.rbFrontWheel, car.rbBackWheel2})
        if (r) r->setConstraints(hh::RigidbodyConstraints::None);
    if (car.rbBackWheel) car.rbBackWheel->addForce({0.1f, 0});
    show(car.ledBackLight0, false);
    show(car.ledBackLight2, false);
    setBool(wheelSkeedAndHitAnim, "skidForward", false);
    setBool(wheelSkeedAndHitAnim, "hardSkid", false);
    setBool(wheelSkeedAndHitAnim, "skidBack", false);
    stopSound(car.skeedSound);
}

// The tilt buttons only record that they are held; torque is left to the physics step, so it does
// not depend on how often button events arrive.
void Movebutton::UpArrowEnable() {
    upArrowEnable = true;
}
void Movebutton::UpArrowDisable() {
    upArrowEnable = false;
}
void Movebutton::DownArrowEnable() {
    downArrowEnable = true;
}
void Movebutton::DownArrowDisable() {
    downArrowEnable = false;
}

void Movebutton::onFixedStep() {
    if (!carControll) return;
    CarControlls& car = *carControll;
    // The effects are placed before the body check below, so they follow their stored contact
    // points even when there is no body to push.
    const hh::Vec3 a = car.hardSkidObjectGet + car.subVector;
    for (GameObject* g :
         {car.hardSkeedAll, car.smallSkeedAll, car.wheelSmokeBackAll, car.wheelSmokeForwardAll})
        if (g) g->transform.setPosition(a);
    if (car.smallSkeed2All)
        car.smallSkeed2All->transform.setPosition(car.SmallSkid2ObjectGet + car.subVector);
    if (!car.rb) return;
    const int s = cunterSpeed ? cunterSpeed->speedDirction : 0;
    // Start-off help: while the forward flag is held, each step adds an impulse of 5 until the
    // direction value reaches 3. Rolling backwards also counts as 2 or less, so the help works
    // against that too.
    if (moveForwardEnable && s <= 2) car.rb->addForce({5, 0}, hh::ForceMode::Impulse);
    // The impulse repeats in every step the button is held, so a longer press builds up more spin.
    if (upArrowEnable) car.rb->addTorque(20, hh::ForceMode::Impulse);
}

void Movebutton::inspect(hh::Inspector& in) {
    // Three engine flags are listed because they can differ: `engine` follows the button, engineon
    // is what the pedals test, and engineIsOnbool is what SoundEngine and the hint test.
    in.field("engine", engine);
    in.field("engineon", engineon);
    in.field("engineIsOnbool", engineIsOnbool);
    in.field("takeMissionBool", takeMissionBool);
    in.field("onceExplosion", onceExplosion);
    in.field("carExplosbool", carExplosbool);
    in.field("GearBoxint", GearBoxint);
    in.field("gearBoxForward_D", gearBoxForward_D);
    in.field("gearBoxBack_R", gearBoxBack_R);
    in.field("moveForwardEnable", moveForwardEnable);
    in.field("moveBackEnable", moveBackEnable);
    in.field("upArrowEnable", upArrowEnable);
    in.field("downArrowEnable", downArrowEnable);
}
