// Small conversions between the physics layer's types and Box2D's, shared by the pieces of the
// physics world (private to this layer: the game never includes it).
#pragma once

#include <box2d/box2d.h>

#include "platform/Math.h"

namespace hh {

class Collider;

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// The collider a Box2D shape was made for (every shape the world makes carries one).
inline Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

}  // namespace hh
