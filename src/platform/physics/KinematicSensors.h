// The physics world's triggers on kinematic bodies. Box2D makes no contacts between bodies that are
// not dynamic, so a kinematic trigger would never meet the ground or another kinematic or static
// collider: after each step these sensors look for the shapes they overlap themselves and count the
// touches in the contact ledger like any other.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace hh {

class Collider;

class PhysicsWorld::KinematicSensors {
public:
    // Takes the collider on or off the list as it now is (a trigger on a kinematic body, with shapes).
    void update(Collider* c, ContactLedger& ledger);
    // Takes it off, ending the touches it counted.
    void remove(Collider* c, ContactLedger& ledger);
    // Forgets a collider leaving the world wherever a sensor touches it.
    void forget(Collider* c);
    bool empty() const { return sensors_.empty(); }

    // After a step: the touches that began (they enter) and ended (they count down).
    void query(const b2World& world, ContactLedger& ledger, uint64_t step);
    // Counts each sensor's touches back into a ledger that starts its counts over.
    void countIn(ContactLedger& ledger) const;

private:
    struct Sensor {
        Collider* collider;
        std::vector<Collider*> touching;  // sorted
    };
    struct Query;

    std::vector<Sensor> sensors_;
    std::vector<Collider*> scratchTouching_;
};

}  // namespace hh
