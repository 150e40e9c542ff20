// 2D lamps drawn as additive sprites: a headlight's beam (a cone that fades with distance) and the
// round glow of a reversing or brake lamp. They light nothing by rule; they add their colour to what
// is drawn behind them, and show and hide with their object like any sprite.
#pragma once

#include "platform/Math.h"

namespace hh {

class GameObject;
class SpriteRenderer;

enum class LightShape {
    Cone,  // headlight beam along the object's +x, its narrow end at the object's point
    Glow,  // round glow centred on the object's point
};

struct LightDef {
    LightShape shape = LightShape::Glow;
    Color color{1, 0.95f, 0.8f, 0.8f};
    // Cone: the beam's length; glow: its diameter (world units).
    float size = 1;
    int sortingLayer = 0;
    int sortingOrder = 50;
};

// Adds the lamp's sprite to `on` and returns it. Art: "fx/headlight_cone.svg", "fx/lamp_glow.svg".
SpriteRenderer* addLight(GameObject& on, const LightDef& def);

}  // namespace hh
