// Where bodies are drawn: between the poses of the last two physics steps, as far along as game time
// has run into the next step, so that motion on screen is as smooth as the display's frames however
// they fall against the 50 steps a second. Drawing only: the physics, the rules and everything the
// game reads keep the step-exact poses. A body the game has just put somewhere (a new level, a
// respawn, a copy) is drawn there at once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Transform.h"

namespace hh {

class GameObject;
class PhysicsWorld;
class PosePlacer;
class Rigidbody;
struct Clock;

// A body's world pose: its object's position and rotation in degrees (CCW positive).
struct BodyPose {
    Vec2 position;
    float rotation = 0;
    constexpr bool operator==(const BodyPose&) const = default;
};

// The pose `t` of the way from `from` to `to` (0 gives `from`, 1 the place of `to`), turning the short
// way round: 179° to -179° turns 2°, not 358°.
BodyPose interpolatePose(const BodyPose& from, const BodyPose& to, float t);

// A body's last two step poses, kept by the physics world.
struct PoseTrack {
    BodyPose previous, current;
    uint64_t step = ~uint64_t(0);  // the world's step `current` belongs to; none yet
    int drawSlot = -1;             // its place among the poses being drawn, while they are
};

class DrawnPoses {
public:
    // How far game time has run into the next physics step, 0 to 1.
    static float phase(const Clock& clock);

    // Where the current engine draws the body (its exact pose when drawing between steps is off, the
    // body is out of the world, or the game moved it since the last step).
    static BodyPose of(const Rigidbody& body);
    // Where an object is drawn: it rides with the nearest body at or above it.
    static Affine2 localToWorld(const GameObject& object);
    static Vec2 position(const GameObject& object) { return localToWorld(object).t; }

    // While one lives, every body of the current engine's world stands at its drawn pose, and what
    // sits on it (wheels, cargo, effects) with it; at its end each is put back exactly as the physics
    // left it. For the renderer's draw: nothing else may run meanwhile.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool active_ = false;
    };

    // ---- For the physics world ----
    // After step `step` has written the bodies' poses back: their poses then.
    static void record(const std::vector<Rigidbody*>& bodies, uint64_t step);
    // The body starts again where it stands, as if step `step` had left it there.
    static void restart(Rigidbody& body, uint64_t step);

private:
    struct Drawn;
    static std::vector<Drawn>& drawing();
    static bool tracked(const Rigidbody& body, const PhysicsWorld& world, const BodyPose& exact);
    static void place(Drawn& drawn, PosePlacer& placer);
};

}  // namespace hh
