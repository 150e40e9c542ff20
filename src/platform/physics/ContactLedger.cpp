/*
 * Counts Box2D contacts per pair of colliders and turns the counts into component hooks. begin and
 * end run during the step and only record: the first contact of a pair queues an Enter, later ones
 * just raise its count. dispatch then calls the hooks from the queue and the counts, and drops
 * pairs at zero. scrub serves a collider that leaves the world, delivering its exits at once. Both
 * go through deliver, which calls each party's side with the other as argument.
 */
#include "platform/physics/ContactLedger.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/physics/Box2dGlue.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace hh {
namespace {

// Each component is checked just before its call, so one that an earlier hook destroyed is passed
// over, as is one not yet created.
void callComponents(GameObject* o, auto&& fn) {
    if (!o) return;
    const auto& comps = o->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->engineState().created && !c->engineState().destroyed) fn(c);
    }
}

bool activeParty(const Collider* c) {
    return c->gameObject && c->gameObject->activeInHierarchy();
}

}  // namespace

bool PhysicsWorld::ContactLedger::less(const Pair& p, const Collider* a, const Collider* b) {
    return p.a < a || (p.a == a && p.b < b);
}

PhysicsWorld::ContactLedger::ContactLedger() {
    pairs_.reserve(1024);
    enters_.reserve(256);
}

void PhysicsWorld::ContactLedger::begin(b2Contact* contact, uint64_t step) {
    Collider* ca = colliderOf(contact->GetFixtureA());
    Collider* cb = colliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    Pair* p = countUp(ca, cb, trigger, step);
    if (!p) return;
    Enter e{p->a, p->b, trigger, 0, {}, {}, {}};
    {
        // Pairs are ordered by address, Box2D's A and B are not, so the difference is swapped
        // where needed to stay b relative to a.
        b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
        b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
        e.velocity = fromB2(p->a == ca ? vb - va : va - vb);
    }
    // Box2D computes no manifold for sensors, so a trigger Enter keeps zero points.
    if (!trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = std::min(contact->GetManifold()->pointCount, 2);
        // The Box2D normal runs from fixture A to B; with (0, 1) and p->a on fixture B, the flip
        // stores (0, -1), which still points from a to b.
        float flip = (p->a == ca) ? 1.0f : -1.0f;
        e.pointCount = n;
        e.normal = fromB2(wm.normal) * flip;
        for (int i = 0; i < n; ++i)
            e.points[i] = fromB2(wm.points[i]);
    }
    enters_.push_back(e);
}

void PhysicsWorld::ContactLedger::end(b2Contact* contact) {
    Collider* ca = colliderOf(contact->GetFixtureA());
    Collider* cb = colliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    countDown(ca, cb);
}

PhysicsWorld::ContactLedger::Pair* PhysicsWorld::ContactLedger::find(Collider* x, Collider* y) {
    Collider* a = std::min(x, y);
    Collider* b = std::max(x, y);
    auto it =
        std::lower_bound(pairs_.begin(), pairs_.end(), 0, [&](const Pair& p, int) { return less(p, a, b); });
    if (it != pairs_.end() && it->a == a && it->b == b) return &*it;
    return nullptr;
}

PhysicsWorld::ContactLedger::Pair& PhysicsWorld::ContactLedger::pairFor(Collider* x, Collider* y,
                                                                        bool trigger, uint64_t step,
                                                                        bool& created) {
    Collider* a = std::min(x, y);
    Collider* b = std::max(x, y);
    auto it =
        std::lower_bound(pairs_.begin(), pairs_.end(), 0, [&](const Pair& p, int) { return less(p, a, b); });
    if (it != pairs_.end() && it->a == a && it->b == b) {
        created = false;
        return *it;
    }
    created = true;
    // Inserting at the lower bound keeps pairs_ sorted, which find relies on. The reference holds
    // only until pairs_ next changes.
    return *pairs_.insert(it, Pair{a, b, 0, step, trigger});
}

PhysicsWorld::ContactLedger::Pair* PhysicsWorld::ContactLedger::countUp(Collider* x, Collider* y,
                                                                        bool trigger, uint64_t step) {
    bool created = false;
    Pair& p = pairFor(x, y, trigger, step, created);
    p.count += 1;
    // A pair that fell to 0 and touches again before dispatch is still listed, so it goes on
    // without an Exit or a new Enter.
    return created ? &p : nullptr;
}

void PhysicsWorld::ContactLedger::countDown(Collider* x, Collider* y) {
    // The pair stays listed at 0 so that dispatch can still deliver its Exit.
    if (Pair* p = find(x, y)) p->count = std::max(0, p->count - 1);
}

void PhysicsWorld::ContactLedger::restartCounts() {
    for (Pair& p : pairs_)
        p.count = 0;
}

// ---- Delivery ----

void PhysicsWorld::ContactLedger::triggerSide(Phase phase, Collider* self, Collider* other) {
    GameObject* first = self->gameObject;
    GameObject* second = self->body_ ? self->body_->gameObject : nullptr;
    if (!self->isTrigger_) {
        // The solid side of a trigger contact: its body's object, or its own without a body.
        if (second) first = second;
        second = nullptr;
    }
    if (second == first) second = nullptr;
    auto fn = [&](Component* c) {
        if (phase == Phase::Enter)
            c->onTriggerEnter(other);
        else if (phase == Phase::Stay)
            c->onTriggerStay(other);
        else
            c->onTriggerExit(other);
    };
    callComponents(first, fn);
    callComponents(second, fn);
}

void PhysicsWorld::ContactLedger::collisionSide(Phase phase, Collider* self, Collider* other, const Enter* e,
                                                bool selfIsA) {
    Collision col;
    col.collider = other;
    col.gameObject = other->gameObject;
    col.rigidbody = other->body_;
    col.otherCollider = self;
    Vec2 vs = self->body_ && self->body_->body_ ? fromB2(self->body_->body_->GetLinearVelocity()) : Vec2{};
    Vec2 vo = other->body_ && other->body_->body_ ? fromB2(other->body_->body_->GetLinearVelocity()) : Vec2{};
    col.relativeVelocity = vo - vs;
    // Stay and exit use the bodies' present velocities; enter uses those recorded at the touch,
    // since the solver may have changed them by now.
    if (e) {
        col.relativeVelocity = selfIsA ? e->velocity : -e->velocity;
        col.contactCount = e->pointCount;
        // The stored normal runs from a to b, but the hook wants it from the other party to this
        // one: (0, 1) reaches a as (0, -1) and b as (0, 1).
        Vec2 n = selfIsA ? -e->normal : e->normal;
        for (int i = 0; i < e->pointCount; ++i)
            col.contacts[i] = {e->points[i], n};
    }
    GameObject* first = self->gameObject;
    GameObject* second = self->body_ ? self->body_->gameObject : nullptr;
    if (second == first) second = nullptr;
    auto fn = [&](Component* c) {
        if (phase == Phase::Enter)
            c->onCollisionEnter(col);
        else if (phase == Phase::Stay)
            c->onCollisionStay(col);
        else
            c->onCollisionExit(col);
    };
    callComponents(first, fn);
    callComponents(second, fn);
}

void PhysicsWorld::ContactLedger::deliver(Phase phase, bool trigger, Collider* a, Collider* b,
                                          const Enter* e) {
    // A party being removed or on an inactive object gets no hook, but the other party still hears
    // of it.
    bool aLive = activeParty(a) && !a->removing_;
    bool bLive = activeParty(b) && !b->removing_;
    if (trigger) {
        if (aLive) triggerSide(phase, a, b);
        if (bLive) triggerSide(phase, b, a);
    } else {
        if (aLive) collisionSide(phase, a, b, e, true);
        if (bLive) collisionSide(phase, b, a, e, false);
    }
}

void PhysicsWorld::ContactLedger::dispatch(uint64_t step) {
    for (int pass = 0; pass < 2; ++pass) {
        bool trigger = pass == 0;
        for (size_t i = 0; i < enters_.size(); ++i)
            if (enters_[i].trigger == trigger)
                deliver(Phase::Enter, trigger, enters_[i].a, enters_[i].b, &enters_[i]);
        for (size_t i = 0; i < pairs_.size(); ++i) {
            // A copy, because a hook may take a collider out of the world and so erase from pairs_
            // through scrub.
            const Pair p = pairs_[i];
            // A pair entered at step 10 gets its first Stay from dispatch(11); at step 10 it has
            // just had its Enter.
            if (p.trigger == trigger && p.count > 0 && p.enteredStep < step)
                deliver(Phase::Stay, trigger, p.a, p.b, nullptr);
        }
        // A pair that began and ended within one step gets its Enter above and its Exit here.
        for (size_t i = 0; i < pairs_.size(); ++i) {
            const Pair p = pairs_[i];
            if (p.trigger == trigger && p.count == 0) deliver(Phase::Exit, trigger, p.a, p.b, nullptr);
        }
    }
    enters_.clear();
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return p.count == 0; }),
                 pairs_.end());
}

void PhysicsWorld::ContactLedger::scrub(Collider* c, bool& locked) {
    scratchExits_.clear();
    for (const Pair& p : pairs_)
        if (p.a == c || p.b == c) scratchExits_.push_back(p);
    // Erased before the hooks run, so that a nested scrub can't find these pairs and deliver their
    // exits again.
    pairs_.erase(
        std::remove_if(pairs_.begin(), pairs_.end(), [c](const Pair& p) { return p.a == c || p.b == c; }),
        pairs_.end());
    enters_.erase(
        std::remove_if(enters_.begin(), enters_.end(), [c](const Enter& e) { return e.a == c || e.b == c; }),
        enters_.end());
    if (scratchExits_.empty()) return;
    // A component's exit may take another collider out of the world, which scrubs again: deliver
    // from a list of our own.
    std::vector<Pair> exits;
    exits.swap(scratchExits_);
    // The former value is restored, not false: a nested scrub must not unlock the world while the
    // outer one is still delivering.
    bool wasLocked = locked;
    locked = true;
    for (const Pair& p : exits)
        deliver(Phase::Exit, p.trigger, p.a, p.b, nullptr);
    locked = wasLocked;
    exits.clear();
    // Hands the larger buffer back, so later scrubs can reuse its memory.
    if (scratchExits_.capacity() < exits.capacity()) scratchExits_.swap(exits);
}

}  // namespace hh
