// The front wheel's trigger: wheel hits on the wheel-hit edge, the fire, and the start of the
// explosion. (The lower-case name is the game's own.)
#pragma once

#include "platform/Component.h"

namespace hh {
class Inspector;
class Collider;
class EdgeCollider;
class GameObject;
}  // namespace hh
class CunterSpeed;
class Movebutton;
class CarControlls;
class CarBodycollisioHit;
class WheelBackCollisionHit;
class Explosion;
class Car_part_explosion;

class wheeloncollision : public hh::Component {
public:
    CunterSpeed* cunterSpeed = nullptr;
    Movebutton* movebutton = nullptr;
    CarControlls* carControll = nullptr;
    CarBodycollisioHit* carBodycollisio = nullptr;
    WheelBackCollisionHit* wheelBackCollision = nullptr;
    Explosion* explosion_script = nullptr;
    Car_part_explosion* car_Part_Explosion = nullptr;
    hh::EdgeCollider* carwheelhit = nullptr;  // the wheel-hit edge, set by the level environment
    hh::GameObject* carfire = nullptr;
    hh::GameObject* bigFire = nullptr;
    float hit = 0.5f;
    bool explosionbool = true;
    bool carFirebool = true;

    void inspect(hh::Inspector& in) override;
    void onTriggerEnter(hh::Collider* other) override;

    void CarFire();
    void healthbar0();
    // The explosion check: one frame later, the blast once health is gone.
    hh::Routine healthbar01();
    // Switches both hit edges off, so nothing counts after the truck is wrecked.
    void disableHits();
};
