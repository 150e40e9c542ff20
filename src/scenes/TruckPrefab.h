// The truck prefabs: the "Cars" object with the ten trucks (each "car01".."car10" in the hierarchy the
// vehicle components rely on). A driving scene builds them through TruckRig.h, with the canvas pieces
// and the cameras that follow them.
#pragma once

#include <string>

#include "platform/Math.h"

namespace hh {
class Scene;
class GameObject;
class EdgeCollider;
}  // namespace hh
class CarControlls;
class SAVEandLOAD;

namespace hh::truck {

// World units per design unit of the trucks' tables (joint anchors, wheel radii): the truck roots
// carry this scale, so a radius-5 tyre is 0.9 units across its radius and car01's axles are 4 apart.
inline constexpr float kTruckScale = 0.18f;

// How a truck's picture is put together, in its body's design units (the art has ten pixels a
// unit): where the body's origin sits in its art, the tyre scale, and the long trucks' second body
// part "body2" with its place on the body, scale and origin. The menus draw their truck pictures from
// this, so a card or the garage shows the truck the level drives.
struct TruckPicture {
    float wheelScale = 1;
    Vec2 pivot;
    bool second = false;
    Vec2 secondAt;
    float secondScale = 1;
    Vec2 secondPivot;
    // The driver seen through the cab's window: the head's centre and radius.
    Vec2 head;
    float headRadius = 1;
};
inline constexpr float kArtPerUnit = 10;
TruckPicture picture(int t);
// Truck t's wheel count, and the centre of its wheel i (front first) in the body's design units at
// the middle tyre class, before the transmission moves the back axle.
int wheelCount(int t);
Vec2 axle(int t, int i);

// Builds "Cars" (the vehicle controller) with car01..car10 and car00 under it, their sounds, lights,
// effects, loose parts and blast. The trucks stand with their body over `start` (world units); all
// ten are shown until the controller's start-up hides all but the selected one.
CarControlls* buildCars(Scene& s, Vec2 start, SAVEandLOAD* store);

// Points every truck's damage components at the body-hit and wheel-hit edges of the road (what the
// level environment does in a level; a scene without one calls this).
void setDamageEdges(CarControlls* cars, hh::EdgeCollider* bodyHit, hh::EdgeCollider* wheelHit);

}  // namespace hh::truck
