// The autopilot, the game's second player: it sees what a player sees (the truck's pose and speed,
// the road ahead) and uses only the player's controls (the take-mission button, the key, the gear,
// the pedals, the tilt buttons and the game-over offers). `hillhaul sim` lets it drive one mission.
#pragma once

#include <string>

#include "platform/Math.h"
#include "platform/Time.h"
#include "replay/MissionReport.h"

class Movebutton;
class SpriteShapScript;

namespace hh {

// It reads the level's components a mission report reads, and the controls and the road besides.
class Autopilot : public MissionScene {
public:
    Autopilot(const std::string& offers, bool trace) : offers_(offers), trace_(trace) {}

    void find();

    // Presses a visible button by name, as a finger would.
    static bool press(const char* name);

    void hold(bool& held, bool want, void (Movebutton::*down)(), void (Movebutton::*up)());

    void gear();
    void releaseAll();

    // The road's height a little ahead of x, as seen on screen.
    float groundAt(float x) const;

    void frame();

    // A climb the truck cannot take from where it stands: it stalls and rolls back. A player then
    // backs up (up the slope behind, if there is one) and charges it again with a run-up. Returns
    // whether the controls are busy with that this frame.
    bool backUpForARunUp(float x, float speed, bool airborne);

    // The road's slope at x in degrees (positive uphill towards the flag).
    float slopeDegrees(float x) const;

    // Both main wheels clear of the road by more than at the start.
    bool inTheAir();

    // The pace for the road ahead: as fast as the truck may go where it is, and slow enough now to
    // be able to slow down, by coasting, to what each stretch ahead allows. A crest allows the speed
    // at which the road falls away no faster than the load (v^2 x curvature below a share of g),
    // a sharp hollow the speed at which the truck does not slam into it.
    float pace(float x, bool cargo);

    // How much faster than the cruise the truck must go from here to make the flag in time.
    float behindSchedule(float x, float cruise) const;

    // A failed run's offers, as the player chose: fuel for coins, or an advertisement.
    void useOffer();

    // With --trace: the truck's pose on stderr every second and whenever cargo is counted out, to see
    // where on the road a load is lost.
    void traceLine(Vec2 p, Vec2 v, float angle, float pace);

    float startX = 0;
    int runUps() const { return runUps_; }
    double secondsSinceProgress() const { return Time::time() - bestAt_; }

    Movebutton* controls = nullptr;
    SpriteShapScript* road = nullptr;

private:
    std::string offers_;
    bool trace_ = false;
    int tracedCargo_ = -1;
    double nextTrace_ = 0;
    bool tookMission_ = false;
    bool gas_ = false, brake_ = false, tiltForward_ = false, tiltBack_ = false;
    int gearPresses_ = 0;
    enum class Backing { No, RollingBack, Reversing };
    Backing backingUp_ = Backing::No;
    int runUps_ = 0;
    double stalledSince_ = -1, phaseSince_ = 0;
    float stallX_ = 0;
    bool onPace_ = false;
    float lastSpeed_ = 0, acceleration_ = 0;
    double lastAt_ = 0;
    float restClearance_ = -1;
    // The pace looks over the road from just behind the truck to kSamples x kStep ahead.
    static constexpr int kSamples = 36;
    static constexpr float kStep = 1;
    static constexpr float kBehind = -2;
    static constexpr int kBehindSamples = 2;  // the sample under the truck
    static constexpr float kTruckLength = 4;
    static constexpr float kCruise = 13;
    static constexpr float kCargoCruise = 11;
    static constexpr float kCargoDescent = 5;
    static constexpr float kCrawl = 2.5f;
    static constexpr float kCoasting = 0.6f;  // world units/s^2 a coasting truck loses
    static constexpr float kReaction = 2;
    static constexpr int kRunUps = 4;
    static constexpr float kRunUpLength = 70;
    static constexpr float kCargoAcceleration = 2.5f;  // world units/s^2
    static constexpr float kSteepClimb = 17;           // degrees
    static constexpr float kRunUpSlope = 0.45f;
    static constexpr float kCargoHollowFloor = 6.5f;
    static constexpr float kAirSpin = 40;          // degrees/s
    static constexpr float kRearing = 45;          // degrees
    static constexpr float kClimbingRearing = 52;  // degrees
    float bestX_ = -1e9f;
    double bestAt_ = 0;
};

}  // namespace hh
