// The physics world's record of which colliders touch. Box2D may report several contacts for one
// pair of colliders (chain children, polygon pieces), so the ledger counts them per pair; after each
// step it hands the enters, stays and exits to both parties' components, triggers first.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/physics/PhysicsWorld.h"

class b2Contact;

namespace hh {

class Collider;

class PhysicsWorld::ContactLedger {
public:
    // A pair of colliders in touch. A pair at count 0 leaves at the next delivery.
    struct Pair {
        Collider* a;  // a < b
        Collider* b;
        int count;
        uint64_t enteredStep;
        bool trigger;
    };
    // A pair that came into touch this step, with how they met.
    struct Enter {
        Collider* a;
        Collider* b;
        bool trigger;
        int pointCount;
        Vec2 points[2];
        Vec2 normal;    // from a towards b
        Vec2 velocity;  // b's velocity relative to a's as they met, before the solver acts
    };

    ContactLedger();

    // Box2D's reports during step `step`: they record only.
    void begin(b2Contact* contact, uint64_t step);
    void end(b2Contact* contact);

    Pair* find(Collider* x, Collider* y);
    // One more contact for the pair; the pair itself when it was not in touch before (it enters).
    Pair* countUp(Collider* x, Collider* y, bool trigger, uint64_t step);
    // One contact fewer for the pair, if it is in touch.
    void countDown(Collider* x, Collider* y);
    void entered(const Enter& e) { enters_.push_back(e); }
    // Every pair back to no contacts, for a world whose contacts are about to be made anew: each
    // pair still in touch counts itself in again before the next delivery.
    void restartCounts();

    // Delivers the step's enters, stays and exits (triggers first) and forgets the pairs that left.
    void dispatch(uint64_t step);
    // Exits for a collider leaving the world, to the parties that stay; the world is `locked`
    // while they run.
    void scrub(Collider* c, bool& locked);

private:
    enum class Phase { Enter, Stay, Exit };

    static bool less(const Pair& p, const Collider* a, const Collider* b);
    Pair& pairFor(Collider* x, Collider* y, bool trigger, uint64_t step, bool& created);
    void deliver(Phase phase, bool trigger, Collider* a, Collider* b, const Enter* e);
    static void triggerSide(Phase phase, Collider* self, Collider* other);
    static void collisionSide(Phase phase, Collider* self, Collider* other, const Enter* e, bool selfIsA);

    std::vector<Pair> pairs_;  // sorted by (a, b)
    std::vector<Enter> enters_;
    std::vector<Pair> scratchExits_;
};

}  // namespace hh
