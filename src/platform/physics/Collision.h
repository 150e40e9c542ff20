// What a collision hook receives: the other party's collider, object and body, and where they touched.
#pragma once

#include <array>

#include "platform/Math.h"

namespace hh {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vec2 point;   // world position
    Vec2 normal;  // unit, pointing from the other party towards this one
};

struct Collision {
    // The other party.
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other collider's body, or null for ground
    // This object's own collider that touched (the inverted naming the game expects).
    Collider* otherCollider = nullptr;
    // The other party's velocity relative to this one at the moment of the event.
    Vec2 relativeVelocity;
    // Contact points, filled on enter (the manifold of the first touch); zero on stay and exit.
    int contactCount = 0;
    std::array<ContactPoint, 2> contacts{};
};

}  // namespace hh
