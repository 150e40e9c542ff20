// The gauges: speed, fuel, health and revolutions, fuel use and the fuel-out sequence.
#include "level/CunterSpeed.h"

#include <cmath>

#include "level/GameOver.h"
#include "level/Timer.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/NumberFormat.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/SAVEandLOAD.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Movebutton.h"
#include "vehicle/wheeloncollision.h"

using hh::GameObject;

namespace {

// The first `n` characters of a text (the gauges cut their numbers short this way).
std::string cut(std::string s, size_t n) {
    // Shorter texts pass through whole; a longer one is chopped and not rounded, so "33.3333" cut
    // to 5 becomes "33.33".
    if (s.size() > n) s.resize(n);
    return s;
}

}  // namespace

// Objects are looked up by scene name, and a name that is not found leaves its pointer null, which
// is why the other methods test before use. The one-shot flags are armed here and nowhere else in
// this class.
void CunterSpeed::onStart() {
    health = 10;
    fuelSoundBool = true;
    boolCarFire = true;
    boolCarSmoke = true;
    if (CarFireinCunter) CarFireinCunter->setActive(false);
    if (GameObject* o = GameObject::find("Cars")) carControll = o->getComponent<CarControlls>();
    if (carControll && carControll->gameObject)
        wheeloncollision = carControll->gameObject->getComponentInChildren<::wheeloncollision>();
    if (GameObject* o = GameObject::find("moveButton")) movebutton = o->getComponent<Movebutton>();
    if (GameObject* o = GameObject::find("SAVEandLoadScript")) saveAndLoad = o->getComponent<SAVEandLOAD>();
    if (GameObject* o = GameObject::find("timer")) timer = o->getComponent<Timer>();
    if (contackToggle) contackToggle->interactable = false;
    startRoutine(getTarget());
}

// Checks every 0.3 s until the vehicle controller has a body to hand over. When the scene author
// has already set `target`, the loop body never runs.
hh::Routine CunterSpeed::getTarget() {
    while (!target) {
        co_await hh::wait(0.3);
        if (carControll) target = carControll->rb;
    }
}

// Speed() has to run first, because Fuel() and Banzen() read the `speed` it measures, and Banzen()
// also reads `speedDirction`. Until `target` is known no gauge runs and no fuel is burned.
void CunterSpeed::onFixedStep() {
    if (target) {
        Speed();
        Fuel();
        Banzen();
    }
    // The latch makes the fuel-out sound play once instead of on every physics step while the tank
    // is empty.
    if (fuel <= 0 && fuelSoundBool) {
        if (carControll && carControll->fuelIsOutSound) carControll->fuelIsOutSound->play();
        fuelSoundBool = false;
    }
}

// Maps value / full onto the arc between the two angles and clamps it to the ends. With full 90
// and angles 120 to -120, a value of 45 gives t = 0.5 and angle 0.
void CunterSpeed::needle(GameObject* arrow, float value, float full, float minAngle, float maxAngle) {
    if (!arrow) return;
    float t = full != 0 ? value / full : 0;
    // Written as a negated test so that NaN, as well as zero and negative values, rests the needle
    // at its minimum angle.
    if (!(t > 0)) t = 0;
    if (t > 1) t = 1;
    arrow->transform.setLocalEulerAngles({0, 0, minAngle + t * (maxAngle - minAngle)});
}

void CunterSpeed::Speed() {
    if (!target || !speedLabel || !speedArraw) return;
    speed = target->velocity().length() * 5;
    // Read before the label is rewritten, so the signed number is the one shown after the previous
    // step. Text that is not a number counts as 0, which Banzen() treats as forward.
    speedDirction = hh::NumberFormat::parseInt(speedLabel->text).value_or(0);
    const float x = target->position().x;
    const float factor = carControll ? carControll->maxCunterSpeed : 1;
    // The sign comes from which way x moved since the last change. A velocity of length 4 gives
    // speed 20; with a factor of 1.5 the label reads "30" when x grew and "-30" when it fell. An
    // unchanged x leaves the text alone.
    if (x != lastValueMove) {
        const long shown = static_cast<long>(std::trunc(speed * factor));
        // Only a changed number is written, so an unchanged text keeps its cached picture.
        std::string text = x > lastValueMove ? std::to_string(shown) : "-" + std::to_string(shown);
        if (speedLabel->text != text) speedLabel->text = std::move(text);
        lastValueMove = x;
    }
    // The needle uses the unscaled speed against maxCarSpeed; maxCunterSpeed scales only the
    // printed number.
    needle(speedArraw, speed, carControll ? carControll->maxCarSpeed : 0, minSpeedArrowAngle,
           maxSpeedArrowAngle);
}

// The text is written before this step's fuel is subtracted and the needle is turned after it. The
// needle therefore moves only on steps that burn fuel.
void CunterSpeed::Fuel() {
    const float tank = carControll ? carControll->tankCarCapacity : 0;
    if (fuel <= 0 && movebutton && movebutton->keyEngineOnOff)
        movebutton->keyEngineOnOff->setBool("starGameAnim", true);
    if (fuelLabel && fuel > 0) {
        std::string text = cut(hh::NumberFormat::general(fuel * 100 / tank), 5) + " %";
        if (fuelLabel->text != text) fuelLabel->text = std::move(text);
    }
    // An empty tank switches the engine off on every step, so it cannot keep running while `fuel`
    // is zero or below.
    if (fuel <= 0) {
        if (movebutton) movebutton->EngineOff();
        return;
    }
    const float dt = hh::Time::fixedDeltaTime();
    const bool forward = movebutton && movebutton->moveForwardEnable;
    const bool back = movebutton && movebutton->moveBackEnable;
    // `subFuel` is the burn per second. At 0.4, driving forward costs 0.4 a second and reversing
    // 0.1. Holding forward at speed 1 or less burns nothing unless reverse is held too.
    if (forward && speed > 1)
        fuel -= subFuel * dt;
    else if (back)
        fuel -= subFuel * 0.25f * dt;
    else
        return;
    needle(fuelArraw, fuel, tank, minFuelArrowAngle, maxFuelArrowAngle);
}

// Integrates the revolutions: they climb while a pedal is held and sink when it is released, at a
// rate picked by the band the current value lies in. The base rate `a` is lower when the displayed
// speed is negative and 2.5 times higher at top speed.
void CunterSpeed::Banzen() {
    const float dt = hh::Time::fixedDeltaTime();
    const float M = maxBanzen;
    const float top = carControll ? carControll->maxCarSpeed : 0;
    float a = speedDirction >= 0 ? 5.0f : 2.173913f;
    if (speed >= top) a *= 2.5f;
    const bool forward = movebutton && movebutton->moveForwardEnable;
    const bool back = movebutton && movebutton->moveBackEnable;
    const float b = banzen;
    if ((forward && b <= 9) || (back && b <= 9)) {
        // With M = 9 the bands end at 3, about 4.09, 6 and 9. For a = 5 the climb slows from about
        // 3.76 a second to 2, 1.25 and 0.71, so the needle creeps towards the top.
        if (b < M / 3)
            banzen += a / 1.33f * dt;
        else if (b > M / 3 && b < M / 2.2f)
            banzen += a / 2.5f * dt;
        else if (b > M / 2.2f && b < M / 1.5f)
            banzen += a * 0.25f * dt;
        else if (b > M / 1.5f && b < M)
            banzen += a / 7 * dt;
    } else if (b >= 0 && !(forward && back)) {
        if (b < M / 3)
            banzen -= a / 1.33f * dt;
        else if (b > M / 3 && b < M / 2.2f)
            banzen -= a / 2.5f * dt;
        else if (b > M / 2.2f && b < M / 1.5f)
            banzen -= a * 0.25f * dt;
        else if (b > M / 1.5f && b < M / 1.05f)
            banzen -= a / 7 * dt;
        else if (b > 8)
            banzen -= a / 5 * dt;
    }
    needle(banzenArraw, banzen, M, minBanzenArrowAngle, maxBanzenArrowAngle);
    if (banzenLabel) {
        std::string text = std::to_string(static_cast<long>(std::trunc(banzen)));
        if (banzenLabel->text != text) banzenLabel->text = std::move(text);
    }
}

// The physics step does not call this, so whoever changes `health` has to call it for the gauge to
// follow. At zero or below the label keeps its last text while the needle goes to its minimum.
void CunterSpeed::Health() {
    const float full = carControll ? carControll->maxHealthCar : 10;
    if (healthLabel && health > 0)
        healthLabel->text = " % " + cut(hh::NumberFormat::general(health * 100 / full), 5);
    if (healthArraw) needle(healthArraw, health, full, minHealthArrowAngle, maxHealthArrowAngle);
    // Each stage starts once, and at most one per call. A drop from 3 to 0.5 starts the smoke, and
    // the next call starts the fire.
    if (boolCarSmoke && health <= 2.5f) {
        if (carControll && carControll->smokeIngine) carControll->smokeIngine->setActive(true);
        boolCarSmoke = false;
    } else if (boolCarFire && health < 1) {
        if (CarFireinCunter) CarFireinCunter->setActive(true);
        boolCarFire = false;
        if (wheeloncollision) wheeloncollision->CarFire();
        if (carBurnIcon) carBurnIcon->color = hh::Color(1, 0, 0, 1);
    }
}

void CunterSpeed::FuelAnim() {
    startRoutine(CunterAnim0());
}

// Does nothing if fuel is left when it begins. Otherwise the message and animation run for 2.2 s
// in total (1 + 0.7 + 0.5) before the run is handed to GameOver.
hh::Routine CunterSpeed::CunterAnim0() {
    if (fuel > 0) co_return;
    if (movebutton && movebutton->keyEngineOnOff) movebutton->keyEngineOnOff->setBool("starGameAnim", true);
    if (fuelLabel) fuelLabel->text = "Fuel is Out";
    if (fuelAnim) fuelAnim->setBool("fuelIsOut", true);
    if (timer) {
        // Set before the first wait: GameOver's failure watch skips its check while this is true,
        // so it does not start a second game-over during the sequence.
        timer->gameOver = true;
        if (timer->clock) timer->clock->setEnabled(false);
        if (timer->textDisplay)
            if (auto* t = timer->textDisplay->getComponent<hh::Text>()) t->color = hh::Color(1, 0, 0, 1);
    }
    co_await hh::wait(1);
    if (fuelAnim) fuelAnim->setBool("fuelIsOut", false);
    co_await hh::wait(0.7);
    if (fuelLabel) fuelLabel->text = hh::NumberFormat::percent(fuel / 10);
    co_await hh::wait(0.5);
    if (gameOver) gameOver->gameOver01();
}

void CunterSpeed::inspect(hh::Inspector& in) {
    in.field("speed", speed);
    in.field("fuel", fuel);
    in.field("health", health);
    in.field("banzen", banzen);
    in.field("subFuel", subFuel);
    in.field("lastValueMove", lastValueMove);
    in.field("speedDirction", speedDirction);
    in.field("maxBanzen", maxBanzen);
}
