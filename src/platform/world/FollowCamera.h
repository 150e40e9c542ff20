// A follow camera for one truck: when it is the active one it eases towards its target with a little
// look-ahead in the direction of travel, and its lens size drives the main camera's zoom.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {

class GameObject;

struct CameraLens {
    float orthographicSize = 10;  // half the visible height, world units
};

class FollowCamera : public Component {
public:
    void inspect(Inspector& in) override;
    void remapReferences(const CopyMap& map) override;
    GameObject* follow = nullptr;
    Vec2 offset{0, 2};
    // A further offset in half-heights of the lens, so the target keeps its place on the screen at
    // every zoom: (0.4, -0.1) puts the view's centre 0.4 half-heights ahead of the target and 0.1
    // below it, whatever the lens size.
    Vec2 viewOffset{0, 0};
    // Time constant of the easing, seconds (0 snaps).
    float damping = 0.25f;
    // Seconds of travel the view leads by, capped at maxLookAhead units.
    float lookAhead = 0.3f;
    float maxLookAhead = 6;
    CameraLens lens;

    // The camera switched on most recently that is still on.
    static FollowCamera* active();
    // Jumps to the target at once (no easing).
    void snap();

    void onEnable() override;
    void onDisable() override;
    void onLateFrame() override;

private:
    void drive(float dt);
    Vec2 lead_;
    Vec2 lastTarget_;
    bool hasLast_ = false;
};

}  // namespace hh
