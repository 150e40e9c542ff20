#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "level/CunterSpeed.h"
#include "level/GameOver.h"
#include "level/LevelsEnvaroment.h"
#include "level/Score0.h"
#include "level/Timer.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UiAutomation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/world/SplineGround.h"
#include "progress/SAVEandLOAD.h"
#include "terrain/SpriteShapScript.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Movebutton.h"

namespace hh {

void Autopilot::find() {
    MissionScene::find();
    if (!controls) controls = GameObject::findObjectOfType<Movebutton>(FindInactive::yes);
    if (!road) road = GameObject::findObjectOfType<SpriteShapScript>(FindInactive::yes);
}

bool Autopilot::press(const char* name) {
    GameObject* o = GameObject::find(name);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    if (!b || !b->interactable || !o->activeInHierarchy() || !Engine::current().automation) return false;
    return Engine::current().automation->click(*o).empty();
}

// Holds or lets go of a pedal or tilt button (named after the operation it runs when held).
void Autopilot::hold(bool& held, bool want, void (Movebutton::*down)(), void (Movebutton::*up)()) {
    if (held == want || !controls) return;
    held = want;
    const char* name = down == &Movebutton::MoveForwardEnable ? "MoveForwardEnable"
                       : down == &Movebutton::MoveBackEnable  ? "MoveBackEnable"
                       : down == &Movebutton::UpArrowEnable   ? "UpArrowEnable"
                                                              : "DownArrowEnable";
    (void)up;
    // A control hidden under the finger has let go by itself.
    GameObject* o = GameObject::find(name, FindInactive::yes);
    if (o && Engine::current().automation) Engine::current().automation->press(*o, want);
}

// The gear switch, pressed on screen.
void Autopilot::gear() {
    press("GearButton");
}

void Autopilot::releaseAll() {
    hold(gas_, false, &Movebutton::MoveForwardEnable, &Movebutton::MoveForwardDisable);
    hold(brake_, false, &Movebutton::MoveBackEnable, &Movebutton::MoveBackDisable);
    hold(tiltForward_, false, &Movebutton::DownArrowEnable, &Movebutton::DownArrowDisable);
    hold(tiltBack_, false, &Movebutton::UpArrowEnable, &Movebutton::UpArrowDisable);
}

float Autopilot::groundAt(float x) const {
    float h = 0;
    if (road && road->spriteShapeCon &&
        road->spriteShapeCon->surfaceHeight(x - road->spriteShapeCon->gameObject->transform.position().x, h))
        return h + road->spriteShapeCon->gameObject->transform.position().y;
    return 0;
}

void Autopilot::frame() {
    find();
    if (!cars || !controls || !cars->rb) return;
    GameObject* loading = GameObject::find("loadingPanal");
    if (loading) return;  // the overlay covers the screen while the road is built
    if (!tookMission_) {
        if (press("starTransactions")) {
            tookMission_ = true;
            startX = cars->rb->position().x;
        }
        return;
    }
    if (over && over->GameOverPanal && over->GameOverPanal->currentState() != "DefiultState00") {
        releaseAll();
        useOffer();
        return;
    }
    const bool done = score && score->countUpDone();
    if (backingUp_ == Backing::No && controls->engineon && controls->GearBoxint != 1 && gearPresses_ < 3) {
        gear();
        gearPresses_ += 1;
    }
    const Vec2 p = cars->rb->position();
    const Vec2 v = cars->rb->velocity();
    const float angle = std::remainder(cars->rb->rotation(), 360.0f);
    const float spin = cars->rb->angularVelocity();
    const bool cargo = env && env->allBoxs > 0 && cars->carNameSelected &&
                       LevelsEnvaroment::requiredCargo(cars->carNameSelected->name, 1) >= 0;
    const float speed = v.x;
    const bool airborne = inTheAir();
    if (!done && backUpForARunUp(p.x, speed, airborne)) {
        if (trace_) traceLine(p, v, angle, 0);
        return;
    }
    const float target = pace(p.x, cargo);
    // The accelerator with a little slack around the pace, and never in the air: a wheel that
    // lands spinning kicks the truck.
    if (speed < target - 0.3f) onPace_ = false;
    if (speed > target) onPace_ = true;
    // With a load the pedal is eased so the truck gathers speed gently: a strong engine at full
    // throttle pushes the pile against the tailboard and over it.
    const double now = Time::time();
    if (now > lastAt_) {
        const float a = (speed - lastSpeed_) / static_cast<float>(now - lastAt_);
        acceleration_ += (a - acceleration_) * 0.2f;
    }
    lastSpeed_ = speed;
    lastAt_ = now;
    const bool eased = cargo && acceleration_ > kCargoAcceleration;
    // The pedal is let go when the truck rears up, before it goes over backwards; up a steep climb
    // the truck stands steeper by itself and the nose is held down, so the pedal stays down longer
    // there: let go at the foot, the truck loses the speed it needs to reach the top.
    const float rearing = slopeDegrees(p.x) > kSteepClimb ? kClimbingRearing : kRearing;
    const bool wantGas = controls->engineon && !done && !airborne && !onPace_ && !eased && angle < rearing;
    // The brake locks the wheels only below 20 on the gauge; above that it stops the body dead
    // and the load flies forward, so it is used only to crawl down at walking pace.
    const float gauge = 5 * speed;
    bool wantBrake =
        !done && !airborne &&
        (brake_ ? speed > target - 0.6f && gauge > 0 : speed > target + 0.4f && gauge > 6 && gauge < 18);
    if (wantGas) wantBrake = false;
    hold(gas_, wantGas, &Movebutton::MoveForwardEnable, &Movebutton::MoveForwardDisable);
    hold(brake_, wantBrake, &Movebutton::MoveBackEnable, &Movebutton::MoveBackDisable);
    // Tilt against the pitch relative to the road under the wheels (or, in the air, the road
    // where the truck comes down), not against the slope itself: a tilt on a steep climb only
    // shakes the load loose.
    const float landingX = airborne ? p.x + std::clamp(speed, 0.0f, 20.0f) * 0.4f : p.x;
    const float relative = angle - slopeDegrees(landingX);
    const float limit = airborne ? 6.0f : cargo ? 16.0f : 12.0f;
    const float lean = airborne ? 3.0f : 8.0f;
    // Up a steep climb the nose is held down, so the front wheels keep their grip and the
    // truck does not rear up and roll back.
    const bool climbing = !airborne && wantGas && slopeDegrees(p.x) > kSteepClimb && relative > -4;
    // In the air a tilt is let go once the truck already turns that way quickly: held on, it
    // overshoots the road below and the truck lands on its nose or tail and throws the load.
    const bool turningDown = airborne && spin < -kAirSpin, turningUp = airborne && spin > kAirSpin;
    const bool wantForward =
        !done && !turningDown && (climbing || relative > limit || (relative > lean && spin > 30));
    const bool wantBack = !done && !turningUp && (relative < -limit || (relative < -lean && spin < -30));
    // Never from one tilt straight into the other: the controller keeps the last direction
    // until both are let go.
    if (wantForward && tiltBack_)
        hold(tiltBack_, false, &Movebutton::UpArrowEnable, &Movebutton::UpArrowDisable);
    else if (wantBack && tiltForward_)
        hold(tiltForward_, false, &Movebutton::DownArrowEnable, &Movebutton::DownArrowDisable);
    else {
        hold(tiltForward_, wantForward, &Movebutton::DownArrowEnable, &Movebutton::DownArrowDisable);
        hold(tiltBack_, wantBack, &Movebutton::UpArrowEnable, &Movebutton::UpArrowDisable);
    }
    if (trace_) traceLine(p, v, angle, target);
    if (p.x > bestX_ + 1) {
        bestX_ = p.x;
        bestAt_ = Time::time();
    }
}

bool Autopilot::backUpForARunUp(float x, float speed, bool airborne) {
    const double now = Time::time();
    const bool onClimb = !airborne && slopeDegrees(x) > kSteepClimb * 0.6f;
    switch (backingUp_) {
        case Backing::No:
            // Stalled: the accelerator held on a climb and the truck going nowhere or backwards.
            if (gas_ && onClimb && speed < 0.3f) {
                if (stalledSince_ < 0) stalledSince_ = now;
            } else {
                stalledSince_ = -1;
            }
            if (stalledSince_ < 0 || now - stalledSince_ < 0.6 || runUps_ >= kRunUps) return false;
            runUps_ += 1;
            stalledSince_ = -1;
            stallX_ = x;
            releaseAll();
            backingUp_ = Backing::RollingBack;
            phaseSince_ = now;
            return true;
        case Backing::RollingBack:
            // Let it roll back off the climb, then put it in reverse once it has slowed.
            if (std::abs(speed) < 1.5f && (!onClimb || now - phaseSince_ > 4)) {
                if (controls->GearBoxint == 1) gear();
                backingUp_ = Backing::Reversing;
                phaseSince_ = now;
            }
            return true;
        case Backing::Reversing: {
            // After the gear's own brake (1 s), reverse until far enough back or the truck stops
            // climbing the slope behind.
            const bool braking = now - phaseSince_ < 1.1;
            hold(gas_, !braking, &Movebutton::MoveForwardEnable, &Movebutton::MoveForwardDisable);
            const bool farEnough = x < stallX_ - kRunUpLength;
            const bool stopped = !braking && now - phaseSince_ > 2.5 && speed > -0.3f;
            if (farEnough || stopped || now - phaseSince_ > 14) {
                hold(gas_, false, &Movebutton::MoveForwardEnable, &Movebutton::MoveForwardDisable);
                if (controls->GearBoxint != 1) gear();
                backingUp_ = Backing::No;
                onPace_ = false;
            }
            return true;
        }
    }
    return false;
}

float Autopilot::slopeDegrees(float x) const {
    return std::atan2(groundAt(x + 1) - groundAt(x - 1), 2.0f) * 57.29578f;
}

bool Autopilot::inTheAir() {
    if (!cars->rbFrontWheel || !cars->rbBackWheel) return false;
    const Vec2 f = cars->rbFrontWheel->position(), b = cars->rbBackWheel->position();
    const float cf = f.y - groundAt(f.x), cb = b.y - groundAt(b.x);
    if (restClearance_ < 0) restClearance_ = std::max(0.05f, std::min(cf, cb));
    return cf > restClearance_ + 0.3f && cb > restClearance_ + 0.3f;
}

float Autopilot::pace(float x, bool cargo) {
    float slope[kSamples], height[kSamples];
    for (int k = 0; k < kSamples; ++k) {
        const float at = x + kBehind + static_cast<float>(k) * kStep;
        height[k] = groundAt(at);
        slope[k] = (groundAt(at + kStep * 0.5f) - groundAt(at - kStep * 0.5f)) / kStep;
    }
    const float cruise = cargo ? kCargoCruise : kCruise;
    const float crestShare = cargo ? 0.45f : 0.9f, hollowShare = 1.6f;
    // Behind the clock: take the crests a little faster.
    const float hurry = std::clamp(behindSchedule(x, cruise), 1.0f, 1.25f);
    float target = cruise * hurry;
    // A steep climb ahead wants a run-up: all the speed the truck has.
    for (int k = 0; k < kSamples; ++k)
        if (slope[k] > kRunUpSlope) target = std::max(target, cruise * 1.4f);
    const int half = static_cast<int>(kTruckLength / kStep / 2);
    for (int k = half; k + half < kSamples; ++k) {
        const float d = kBehind + static_cast<float>(k) * kStep;
        const float bend = (slope[k + half] - slope[k - half]) / kTruckLength;
        const float cosine = 1 / std::sqrt(1 + slope[k] * slope[k]);
        float allowed = target;
        if (bend < -1e-3f) allowed = std::sqrt(crestShare * 9.81f * cosine / -bend) * hurry;
        // Only a load minds the jolt at the foot of a climb, and the climb still wants speed.
        else if (cargo && bend > 1e-3f)
            allowed = std::max(kCargoHollowFloor, std::sqrt(hollowShare * 9.81f / bend) * hurry);
        // Down a steep slope the truck gathers speed by itself: start it slowly.
        if (cargo && slope[k] < -0.25f) allowed = std::min(allowed, kCargoDescent * hurry);
        // Coasting and climbing both take speed off before the truck gets there.
        const float reach = std::max(0.0f, d - kReaction);
        const float rise = std::max(0.0f, height[k] - height[kBehindSamples]);
        target = std::min(target, std::sqrt(allowed * allowed + 2 * kCoasting * reach + 2 * 9.81f * rise));
    }
    return std::max(target, kCrawl);
}

float Autopilot::behindSchedule(float x, float cruise) const {
    if (!timer || !env || !env->flag) return 1;
    const float flagX = env->flag->gameObject->transform.position().x;
    if (flagX > 50000 || timer->totalTime0 <= 0) return 1;
    const float needed = (flagX - x) / static_cast<float>(timer->totalTime0);
    return needed / (cruise * 0.7f);
}

void Autopilot::useOffer() {
    if (!over) return;
    const int cause = over->gameOverCheck_();
    if (offers_ == "coins" && cause == 3) press("BuyFuel");
    if (offers_ == "ads" && cause == 3) press("ViewAd");
    if (offers_ == "ads" && cause == 2) press("Free_Time_Button");
}

void Autopilot::traceLine(Vec2 p, Vec2 v, float angle, float pace) {
    const int left = env && env->saveAndLoad ? env->saveAndLoad->BoxsCunt : 0;
    const double t = Time::time();
    if ((tracedCargo_ < 0 || left >= tracedCargo_) && t < nextTrace_) return;
    std::fprintf(stderr,
                 "t %.2f x %.1f y %.1f vx %.2f vy %.2f angle %.1f pace %.2f gas %d brake %d tilt %d/%d "
                 "cargo %d%s\n",
                 t, p.x - startX, p.y, v.x, v.y, angle, pace, gas_, brake_, tiltForward_, tiltBack_, left,
                 tracedCargo_ >= 0 && left < tracedCargo_ ? " LOST" : "");
    tracedCargo_ = left;
    if (t >= nextTrace_) nextTrace_ = t + 1;
}

}  // namespace hh
