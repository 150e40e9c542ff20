// One cargo item: counts itself in when it is shown, squashes once under a wheel and once on a hard
// landing, counts itself out when it falls past the cargo-loss line, and is thrown off when the
// truck explodes.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {
class Collider;
struct Collision;
}  // namespace hh
class SAVEandLOAD;
class LevelsEnvaroment;

// The game's name for a cargo item's component.
class VegetablesScripts : public hh::Component {
public:
    SAVEandLOAD* saveAndLoad = nullptr;
    LevelsEnvaroment* levelsEnvaroment = nullptr;

    void onStart() override;
    void onFixedStep() override;
    void onCollisionEnter(const hh::Collision& collision) override;
    void onTriggerEnter(hh::Collider* other) override;

    // The explosion throw for an item of mass m with the two draws.
    static hh::Vec2 throwImpulse(float mass, float random1, float random2);

    bool live() const { return starColl; }

private:
    hh::Routine arm();
    bool collisionWheelBool = false;
    bool collisionEarthBool = false;
    bool boom = false;
    bool starColl = false;
    float Random1 = 0;
    float Random2 = 0;
};
