/*
 * Keeps a list of sensors, each remembering the colliders it touched at the last query, and turns
 * changes in that set into counts in the contact ledger. A query gathers broadphase hits in a
 * scratch list, sorts it and walks it against the remembered one, so a lasting touch costs the
 * ledger nothing. A remembered touch stands for one count, so code that drops one must count it
 * down or have the pair scrubbed, as the world does straight after forget.
 */
#include "platform/physics/KinematicSensors.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/physics/Box2dGlue.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactLedger.h"
#include "platform/physics/Rigidbody.h"

namespace hh {

void PhysicsWorld::KinematicSensors::update(Collider* c, ContactLedger& ledger) {
    bool want =
        c->isTrigger_ && c->body_ && c->body_->type_ == RigidbodyType::Kinematic && !c->fixtures_.empty();
    if (want == c->kinematicSensor_) return;
    if (want) {
        // Starts with no touches, so the next query treats whatever it already overlaps as new.
        sensors_.push_back({c, {}});
    } else {
        remove(c, ledger);
    }
    c->kinematicSensor_ = want;
}

void PhysicsWorld::KinematicSensors::remove(Collider* c, ContactLedger& ledger) {
    for (size_t i = 0; i < sensors_.size(); ++i) {
        if (sensors_[i].collider != c) continue;
        // The counts go back while the list still names them; once it is erased, no later query
        // would end these touches.
        for (Collider* o : sensors_[i].touching)
            ledger.countDown(c, o);
        sensors_.erase(sensors_.begin() + static_cast<long>(i));
        break;
    }
    c->kinematicSensor_ = false;
}

void PhysicsWorld::KinematicSensors::forget(Collider* c) {
    // Erasing in place keeps the sorted order that the diff in query relies on.
    for (auto& s : sensors_)
        s.touching.erase(std::remove(s.touching.begin(), s.touching.end(), c), s.touching.end());
}

// The broadphase's callback for one child of a sensor's shape: every non-dynamic shape of another
// body, not filtered out by the group, that the child overlaps.
struct PhysicsWorld::KinematicSensors::Query {
    const b2BroadPhase& broadPhase;
    std::vector<Collider*>& touching;
    b2Fixture* fixture;
    int32 child;
    b2Transform xf;
    bool QueryCallback(int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
        b2Fixture* other = proxy->fixture;
        b2Body* ob = other->GetBody();
        // Box2D makes its own contacts with dynamic bodies, so counting them here would count
        // twice. Returning true keeps the search going.
        if (ob == fixture->GetBody() || ob->GetType() == b2_dynamicBody) return true;
        const b2Filter& fa = fixture->GetFilterData();
        const b2Filter& fb = other->GetFilterData();
        if (fa.groupIndex == fb.groupIndex && fa.groupIndex < 0) return true;
        Collider* oc = colliderOf(other);
        if (!oc) return true;
        // The broadphase compares enlarged boxes, so a hit still needs the exact shape test.
        if (b2TestOverlap(fixture->GetShape(), child, other->GetShape(), proxy->childIndex, xf,
                          ob->GetTransform()))
            touching.push_back(oc);
        return true;
    }
};

void PhysicsWorld::KinematicSensors::query(const b2World& world, ContactLedger& ledger, uint64_t step) {
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    for (auto& s : sensors_) {
        scratchTouching_.clear();
        for (b2Fixture* f : s.collider->fixtures_) {
            Query q{broadPhase, scratchTouching_, f, 0, f->GetBody()->GetTransform()};
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                q.child = i;
                broadPhase.Query(&q, f->GetAABB(i));
            }
        }
        // A collider with several shapes or chain edges can be hit many times but counts once per
        // sensor.
        std::sort(scratchTouching_.begin(), scratchTouching_.end());
        scratchTouching_.erase(std::unique(scratchTouching_.begin(), scratchTouching_.end()),
                               scratchTouching_.end());
        // Diff with the last step: new ones enter, missing ones count down.
        auto& old = s.touching;
        size_t i = 0, j = 0;
        // With old {A, C} and new {B, C}, A counts down, B counts up and C just advances both
        // sides.
        while (i < old.size() || j < scratchTouching_.size()) {
            if (j == scratchTouching_.size() || (i < old.size() && old[i] < scratchTouching_[j])) {
                ledger.countDown(s.collider, old[i]);
                ++i;
            } else if (i == old.size() || scratchTouching_[j] < old[i]) {
                if (ContactLedger::Pair* p = ledger.countUp(s.collider, scratchTouching_[j], true, step))
                    ledger.entered({p->a, p->b, true, 0, {}, {}, {}});
                ++j;
            } else {
                ++i;
                ++j;
            }
        }
        old.assign(scratchTouching_.begin(), scratchTouching_.end());
    }
}

void PhysicsWorld::KinematicSensors::countIn(ContactLedger& ledger) const {
    // Uses find, not countUp, and leaves the touching lists alone, so lasting touches do not enter
    // again.
    for (const Sensor& s : sensors_)
        for (Collider* o : s.touching)
            if (ContactLedger::Pair* p = ledger.find(s.collider, o)) p->count += 1;
}

}  // namespace hh
