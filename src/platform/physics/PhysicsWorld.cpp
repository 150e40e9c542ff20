#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Box2dDefs.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/DrawnPose.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelJoint.h"

namespace hh {
namespace {

// Box2D aborts on chain points closer than its linear slop (0.005); keep a small margin.
constexpr float kMinPointGap = 0.0055f;
// Long static segments are split: Box2D is happiest with pieces well under 50 units.
constexpr float kMaxSegment = 40.0f;
// Maps that differ by less than this are the same placement (no rebuild).
constexpr float kMapTolerance = 1e-5f;
// A world is built anew once it has made this many contacts and shapes for each one it holds: by
// then Box2D's memory for them lies scattered and every step pays for it. Worlds with fewer shapes
// than kCompactMinProxies fit in the cache whatever their history and are left as they are.
constexpr uint64_t kCompactChurn = 4;
constexpr int32 kCompactMinProxies = 2000;

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// The pose of a body's object: rotation and translation, no scale.
Affine2 bodyFrame(const Rigidbody* rb) {
    Affine2 m;
    if (!rb) return m;
    const Transform& t = rb->gameObject->transform;
    float r = t.rotation() * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    m.a = cs;
    m.b = sn;
    m.c = -sn;
    m.d = cs;
    m.t = t.position().xy();
    return m;
}

float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

bool sameMap(const Affine2& x, const Affine2& y) {
    auto near = [](float p, float q) { return std::fabs(p - q) <= kMapTolerance * (1 + std::fabs(p)); };
    return near(x.a, y.a) && near(x.b, y.b) && near(x.c, y.c) && near(x.d, y.d) && near(x.t.x, y.t.x) &&
           near(x.t.y, y.t.y);
}

Collider* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// Joint user data: a wheel joint, or (low bit set) the body whose freeze helper it is.
uintptr_t tagConstraint(Rigidbody* rb) {
    return reinterpret_cast<uintptr_t>(rb) | 1u;
}

void callComponents(GameObject* o, auto&& fn) {
    if (!o) return;
    const auto& comps = o->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->engineState().created && !c->engineState().destroyed) fn(c);
    }
}

// Box2D keeps a few pieces of running state to itself: the last step's rate (which scales the
// impulses a step starts from), a body's sleep timer and pending forces, a joint's impulses. Moving a
// world into a fresh one must carry them, or the first step after it solves cold. An explicit
// instantiation may name a member whatever its access; each tag below gets a pointer to one.
// The members named here are those of Box2D 2.4.1 (our own build, tools/box2d): CMake refuses any
// other version, and this checks the one the physics library was configured with.
#if !defined(HILLHAUL_BOX2D_VERSION_2_4_1)
#error "The physics world reads Box2D 2.4.1's private members; build it against tools/box2d's Box2D 2.4.1"
#endif
template <class Tag, typename Tag::type M>
struct Expose {
    friend typename Tag::type member(Tag) { return M; }
};
#define HH_EXPOSE(Tag, Class, Type, Field) \
    struct Tag {                           \
        using type = Type Class::*;        \
        friend type member(Tag);           \
    };                                     \
    template struct Expose<Tag, &Class::Field>;
HH_EXPOSE(WorldInvDt0, b2World, float, m_inv_dt0)
HH_EXPOSE(BodySleepTime, b2Body, float, m_sleepTime)
HH_EXPOSE(BodyForce, b2Body, b2Vec2, m_force)
HH_EXPOSE(BodyTorque, b2Body, float, m_torque)
HH_EXPOSE(WheelImpulse, b2WheelJoint, float, m_impulse)
HH_EXPOSE(WheelMotorImpulse, b2WheelJoint, float, m_motorImpulse)
HH_EXPOSE(WheelSpringImpulse, b2WheelJoint, float, m_springImpulse)
HH_EXPOSE(WheelLowerImpulse, b2WheelJoint, float, m_lowerImpulse)
HH_EXPOSE(WheelUpperImpulse, b2WheelJoint, float, m_upperImpulse)
HH_EXPOSE(RevoluteImpulse, b2RevoluteJoint, b2Vec2, m_impulse)
HH_EXPOSE(RevoluteMotorImpulse, b2RevoluteJoint, float, m_motorImpulse)
HH_EXPOSE(RevoluteLowerImpulse, b2RevoluteJoint, float, m_lowerImpulse)
HH_EXPOSE(RevoluteUpperImpulse, b2RevoluteJoint, float, m_upperImpulse)
HH_EXPOSE(PrismaticImpulse, b2PrismaticJoint, b2Vec2, m_impulse)
HH_EXPOSE(PrismaticMotorImpulse, b2PrismaticJoint, float, m_motorImpulse)
HH_EXPOSE(PrismaticLowerImpulse, b2PrismaticJoint, float, m_lowerImpulse)
HH_EXPOSE(PrismaticUpperImpulse, b2PrismaticJoint, float, m_upperImpulse)
HH_EXPOSE(BroadPhaseTree, b2BroadPhase, b2DynamicTree, m_tree)
HH_EXPOSE(BroadPhaseMoveBuffer, b2BroadPhase, int32*, m_moveBuffer)
HH_EXPOSE(BroadPhaseMoveCount, b2BroadPhase, int32, m_moveCount)
#undef HH_EXPOSE

// Copies the hidden fields named by `tags` from one object to another of the same class.
template <class... Tags, class T>
void copyHidden(const T& from, T& to) {
    ((to.*member(Tags{}) = from.*member(Tags{})), ...);
}

// A contact point's feature as seen with the two shapes the other way round.
b2ContactFeature swapped(b2ContactFeature f) {
    return {f.indexB, f.indexA, f.typeB, f.typeA};
}

}  // namespace

struct PhysicsWorld::Impl : b2ContactListener, b2DestructionListener, b2ContactFilter {
    // A pair of colliders in touch; Box2D may report several contacts for one pair (chain children,
    // polygon pieces), so pairs are counted. A pair at count 0 leaves at the next delivery.
    struct Pair {
        Collider* a;  // a < b
        Collider* b;
        int count;
        uint64_t enteredStep;
        bool trigger;
    };
    struct Enter {
        Collider* a;
        Collider* b;
        bool trigger;
        int pointCount;
        Vec2 points[2];
        Vec2 normal;    // from a towards b
        Vec2 velocity;  // b's velocity relative to a's as they met, before the solver acts
    };
    struct KinematicSensor {
        Collider* collider;
        std::vector<Collider*> touching;  // sorted
    };
    enum class Phase { Enter, Stay, Exit };

    std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    b2Body* ground = nullptr;
    uint64_t step = 0;
    uint64_t compactions = 0;
    uint64_t churn = 0;  // contacts and shapes made since the world was last built anew
    // The next rebuild's fresh world, its static bodies (the road, most of its shapes) made a few
    // steps ahead so that the step that rebuilds need not make them too.
    struct StaticCopy {
        b2Body* from;
        b2Body* copy;
        b2Vec2 position;
        float angle;
        bool enabled;
        std::vector<b2Fixture*> fixtures;                     // the original's, in the order copied
        std::vector<std::pair<b2Fixture*, b2Fixture*>> made;  // original, copy
    };
    std::unique_ptr<b2World> nextWorld;
    std::vector<StaticCopy> nextStatics;
    bool locked = false;
    std::vector<std::function<void()>> pending;
    std::vector<Rigidbody*> bodies;
    std::vector<WheelJoint*> joints;
    std::vector<Pair> pairs;
    std::vector<Enter> enters;
    std::vector<KinematicSensor> sensors;
    std::vector<Collider*> scratchColliders;
    std::vector<Collider*> scratchTouching;
    std::vector<Pair> scratchExits;

    Impl() {
        builder.churn = &churn;
        world->SetContactListener(this);
        world->SetDestructionListener(this);
        world->SetContactFilter(this);
        b2BodyDef def;
        ground = world->CreateBody(&def);
        pairs.reserve(1024);
        enters.reserve(256);
    }

    // ---- Box2D callbacks: record only ----

    void BeginContact(b2Contact* contact) override {
        Collider* ca = colliderOf(contact->GetFixtureA());
        Collider* cb = colliderOf(contact->GetFixtureB());
        if (!ca || !cb || ca == cb) return;
        bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        bool created = false;
        Pair& p = pairFor(ca, cb, trigger, created);
        p.count += 1;
        if (!created) return;
        Enter e{p.a, p.b, trigger, 0, {}, {}, {}};
        {
            b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
            b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
            e.velocity = fromB2(p.a == ca ? vb - va : va - vb);
        }
        if (!trigger) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            int n = std::min(contact->GetManifold()->pointCount, 2);
            float flip = (p.a == ca) ? 1.0f : -1.0f;
            e.pointCount = n;
            e.normal = fromB2(wm.normal) * flip;
            for (int i = 0; i < n; ++i)
                e.points[i] = fromB2(wm.points[i]);
        }
        enters.push_back(e);
    }

    void EndContact(b2Contact* contact) override {
        Collider* ca = colliderOf(contact->GetFixtureA());
        Collider* cb = colliderOf(contact->GetFixtureB());
        if (!ca || !cb || ca == cb) return;
        if (Pair* p = findPair(ca, cb)) p->count = std::max(0, p->count - 1);
    }

    void SayGoodbye(b2Joint* joint) override {
        uintptr_t u = joint->GetUserData().pointer;
        if (!u) return;
        if (u & 1u) {
            auto* rb = reinterpret_cast<Rigidbody*>(u & ~uintptr_t(1));
            rb->constraintJoint_ = nullptr;
        } else {
            auto* j = reinterpret_cast<WheelJoint*>(u);
            j->joint_ = nullptr;
            j->dirty_ = true;
        }
    }
    void SayGoodbye(b2Fixture*) override {}

    // Box2D asks this of every pair of shapes whose boxes come to overlap, before it makes a contact.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        churn += 1;
        return b2ContactFilter::ShouldCollide(a, b);
    }

    // ---- Pairs ----

    static bool less(const Pair& p, Collider* a, Collider* b) { return p.a < a || (p.a == a && p.b < b); }

    Pair* findPair(Collider* x, Collider* y) {
        Collider* a = std::min(x, y);
        Collider* b = std::max(x, y);
        auto it = std::lower_bound(pairs.begin(), pairs.end(), 0,
                                   [&](const Pair& p, int) { return less(p, a, b); });
        if (it != pairs.end() && it->a == a && it->b == b) return &*it;
        return nullptr;
    }

    Pair& pairFor(Collider* x, Collider* y, bool trigger, bool& created) {
        Collider* a = std::min(x, y);
        Collider* b = std::max(x, y);
        auto it = std::lower_bound(pairs.begin(), pairs.end(), 0,
                                   [&](const Pair& p, int) { return less(p, a, b); });
        if (it != pairs.end() && it->a == a && it->b == b) {
            created = false;
            return *it;
        }
        created = true;
        return *pairs.insert(it, Pair{a, b, 0, step, trigger});
    }

    // ---- Delivery ----

    static GameObject* bodyObject(const Collider* c) { return c->body_ ? c->body_->gameObject : nullptr; }

    static bool activeParty(const Collider* c) { return c->gameObject && c->gameObject->activeInHierarchy(); }

    void triggerSide(Phase phase, Collider* self, Collider* other) {
        GameObject* first = self->gameObject;
        GameObject* second = bodyObject(self);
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

    void collisionSide(Phase phase, Collider* self, Collider* other, const Enter* e, bool selfIsA) {
        Collision col;
        col.collider = other;
        col.gameObject = other->gameObject;
        col.rigidbody = other->body_;
        col.otherCollider = self;
        Vec2 vs =
            self->body_ && self->body_->body_ ? fromB2(self->body_->body_->GetLinearVelocity()) : Vec2{};
        Vec2 vo =
            other->body_ && other->body_->body_ ? fromB2(other->body_->body_->GetLinearVelocity()) : Vec2{};
        col.relativeVelocity = vo - vs;
        if (e) {
            col.relativeVelocity = selfIsA ? e->velocity : -e->velocity;
            col.contactCount = e->pointCount;
            Vec2 n = selfIsA ? -e->normal : e->normal;
            for (int i = 0; i < e->pointCount; ++i)
                col.contacts[i] = {e->points[i], n};
        }
        GameObject* first = self->gameObject;
        GameObject* second = bodyObject(self);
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

    void deliver(Phase phase, bool trigger, Collider* a, Collider* b, const Enter* e) {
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

    void dispatch() {
        for (int pass = 0; pass < 2; ++pass) {
            bool trigger = pass == 0;
            for (size_t i = 0; i < enters.size(); ++i)
                if (enters[i].trigger == trigger)
                    deliver(Phase::Enter, trigger, enters[i].a, enters[i].b, &enters[i]);
            for (size_t i = 0; i < pairs.size(); ++i) {
                const Pair p = pairs[i];
                if (p.trigger == trigger && p.count > 0 && p.enteredStep < step)
                    deliver(Phase::Stay, trigger, p.a, p.b, nullptr);
            }
            for (size_t i = 0; i < pairs.size(); ++i) {
                const Pair p = pairs[i];
                if (p.trigger == trigger && p.count == 0) deliver(Phase::Exit, trigger, p.a, p.b, nullptr);
            }
        }
        enters.clear();
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const Pair& p) { return p.count == 0; }),
                    pairs.end());
    }

    // Exits for a collider leaving the world, to the parties that stay.
    void scrub(Collider* c) {
        scratchExits.clear();
        for (const Pair& p : pairs)
            if (p.a == c || p.b == c) scratchExits.push_back(p);
        pairs.erase(
            std::remove_if(pairs.begin(), pairs.end(), [c](const Pair& p) { return p.a == c || p.b == c; }),
            pairs.end());
        enters.erase(std::remove_if(enters.begin(), enters.end(),
                                    [c](const Enter& e) { return e.a == c || e.b == c; }),
                     enters.end());
        if (scratchExits.empty()) return;
        std::vector<Pair> exits;
        exits.swap(scratchExits);
        bool wasLocked = locked;
        locked = true;
        for (const Pair& p : exits)
            deliver(Phase::Exit, p.trigger, p.a, p.b, nullptr);
        locked = wasLocked;
        exits.clear();
        if (scratchExits.capacity() < exits.capacity()) scratchExits.swap(exits);
    }

    // ---- Kinematic triggers (Box2D makes no contacts between non-dynamic bodies) ----

    void registerSensor(Collider* c) {
        bool want =
            c->isTrigger_ && c->body_ && c->body_->type_ == RigidbodyType::Kinematic && !c->fixtures_.empty();
        if (want == c->kinematicSensor_) return;
        if (want) {
            sensors.push_back({c, {}});
        } else {
            unregisterSensor(c);
        }
        c->kinematicSensor_ = want;
    }

    void unregisterSensor(Collider* c) {
        for (size_t i = 0; i < sensors.size(); ++i) {
            if (sensors[i].collider != c) continue;
            for (Collider* o : sensors[i].touching)
                if (Pair* p = findPair(c, o)) p->count = std::max(0, p->count - 1);
            sensors.erase(sensors.begin() + static_cast<long>(i));
            break;
        }
        c->kinematicSensor_ = false;
    }

    void forgetInSensors(Collider* c) {
        for (auto& s : sensors)
            s.touching.erase(std::remove(s.touching.begin(), s.touching.end(), c), s.touching.end());
    }

    struct SensorQuery {
        Impl* impl;
        b2Fixture* fixture;
        int32 child;
        b2Transform xf;
        bool QueryCallback(int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(
                impl->world->GetContactManager().m_broadPhase.GetUserData(proxyId));
            b2Fixture* other = proxy->fixture;
            b2Body* ob = other->GetBody();
            if (ob == fixture->GetBody() || ob->GetType() == b2_dynamicBody) return true;
            const b2Filter& fa = fixture->GetFilterData();
            const b2Filter& fb = other->GetFilterData();
            if (fa.groupIndex == fb.groupIndex && fa.groupIndex < 0) return true;
            Collider* oc = colliderOf(other);
            if (!oc) return true;
            if (b2TestOverlap(fixture->GetShape(), child, other->GetShape(), proxy->childIndex, xf,
                              ob->GetTransform()))
                impl->scratchTouching.push_back(oc);
            return true;
        }
    };

    void querySensors() {
        for (auto& s : sensors) {
            scratchTouching.clear();
            for (b2Fixture* f : s.collider->fixtures_) {
                SensorQuery q{this, f, 0, f->GetBody()->GetTransform()};
                for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                    q.child = i;
                    world->GetContactManager().m_broadPhase.Query(&q, f->GetAABB(i));
                }
            }
            std::sort(scratchTouching.begin(), scratchTouching.end());
            scratchTouching.erase(std::unique(scratchTouching.begin(), scratchTouching.end()),
                                  scratchTouching.end());
            // Diff with the last step: new ones enter, missing ones count down.
            auto& old = s.touching;
            size_t i = 0, j = 0;
            while (i < old.size() || j < scratchTouching.size()) {
                if (j == scratchTouching.size() || (i < old.size() && old[i] < scratchTouching[j])) {
                    if (Pair* p = findPair(s.collider, old[i])) p->count = std::max(0, p->count - 1);
                    ++i;
                } else if (i == old.size() || scratchTouching[j] < old[i]) {
                    bool created = false;
                    Pair& p = pairFor(s.collider, scratchTouching[j], true, created);
                    p.count += 1;
                    if (created) enters.push_back({p.a, p.b, true, 0, {}, {}, {}});
                    ++j;
                } else {
                    ++i;
                    ++j;
                }
            }
            old.assign(scratchTouching.begin(), scratchTouching.end());
        }
    }

    // ---- Colliders ----

    struct FixtureBuilder : ShapeBuilder {
        uint64_t* churn = nullptr;
        b2Body* body = nullptr;
        Collider* collider = nullptr;
        b2FixtureDef def;
        std::vector<b2Vec2> points;

        void add(const b2Shape& shape) {
            def.shape = &shape;
            collider->fixtures_.push_back(body->CreateFixture(&def));
            *churn += 1;
        }
        void circle(Vec2 center, float radius) override {
            b2CircleShape s;
            s.m_p = toB2(toBody.apply(center));
            s.m_radius = radius * radiusScale;
            if (!(s.m_radius > 0) || !std::isfinite(s.m_radius)) return;
            add(s);
        }
        void polygon(const Vec2* pts, int count) override {
            if (count < 3 || count > b2_maxPolygonVertices) return;
            points.clear();
            const float weld = 0.5f * b2_linearSlop;
            for (int i = 0; i < count; ++i) {
                b2Vec2 v = toB2(toBody.apply(pts[i]));
                bool unique = std::isfinite(v.x) && std::isfinite(v.y);
                for (const b2Vec2& q : points)
                    if (b2DistanceSquared(v, q) < weld * weld) unique = false;
                if (unique) points.push_back(v);
            }
            if (points.size() < 3) return;
            float area = 0;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
                area += b2Cross(points[j], points[i]);
            // Collinear or tiny outlines make Box2D's hull fail, which aborts.
            if (std::fabs(area) * 0.5f < 4 * b2_linearSlop * b2_linearSlop) return;
            b2PolygonShape s;
            s.Set(points.data(), static_cast<int32>(points.size()));
            add(s);
        }
        void chain(const Vec2* pts, int count, const Vec2* ghostStart, const Vec2* ghostEnd) override {
            points.clear();
            for (int i = 0; i < count; ++i) {
                b2Vec2 v = toB2(toBody.apply(pts[i]));
                if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
                if (!points.empty()) {
                    b2Vec2 last = points.back();
                    float len = b2Distance(v, last);
                    if (len <= kMinPointGap) continue;
                    int pieces = static_cast<int>(std::ceil(len / kMaxSegment));
                    for (int k = 1; k < pieces; ++k) {
                        float t = static_cast<float>(k) / static_cast<float>(pieces);
                        points.push_back(last + t * (v - last));
                    }
                }
                points.push_back(v);
            }
            if (points.size() < 2) return;
            b2Vec2 gs = ghostStart ? toB2(toBody.apply(*ghostStart)) : 2.0f * points.front() - points[1];
            b2Vec2 ge =
                ghostEnd ? toB2(toBody.apply(*ghostEnd)) : 2.0f * points.back() - points[points.size() - 2];
            // Box2D's chain edges are solid on their right: a line running towards +x would be solid
            // from below and let wheels through. Run it towards -x so it holds from above.
            if (points.back().x > points.front().x) {
                std::reverse(points.begin(), points.end());
                std::swap(gs, ge);
            }
            b2ChainShape s;
            s.CreateChain(points.data(), static_cast<int32>(points.size()), gs, ge);
            add(s);
        }
        void segment(Vec2 a, Vec2 b) override {
            b2Vec2 p = toB2(toBody.apply(a)), q = toB2(toBody.apply(b));
            if (b2Distance(p, q) <= kMinPointGap) return;
            b2EdgeShape s;
            s.SetTwoSided(p, q);
            add(s);
        }
    };
    FixtureBuilder builder;

    static Rigidbody* desiredBody(const Collider* c) {
        for (GameObject* o = c->gameObject; o; o = o->parent())
            for (const auto& comp : o->components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->body_) return rb;
        return nullptr;
    }

    static Affine2 mapFor(const Collider* c, const Rigidbody* rb) {
        return bodyFrame(rb).inverse() * c->gameObject->transform.localToWorld();
    }

    void build(Collider* c) {
        Rigidbody* rb = desiredBody(c);
        builder.body = rb ? rb->body_ : ground;
        builder.collider = c;
        builder.toBody = mapFor(c, rb);
        Vec2 s = c->gameObject->transform.lossyScale();
        builder.radiusScale = std::max(std::fabs(s.x), std::fabs(s.y));
        builder.def = b2FixtureDef();
        builder.def.density = 0;  // the body's mass is set by applyMass
        builder.def.friction = c->friction_;
        builder.def.restitution = c->bounciness_;
        builder.def.isSensor = c->isTrigger_;
        builder.def.filter.groupIndex = static_cast<int16>(c->group_);
        builder.def.userData.pointer = reinterpret_cast<uintptr_t>(c);
        c->fixtures_.clear();
        c->buildShapes(builder);
        c->body_ = rb;
        c->builtMap_ = builder.toBody;
        c->inWorld_ = true;
        if (rb) applyMass(rb);
        registerSensor(c);
    }

    void destroyFixtures(Collider* c) {
        if (c->fixtures_.empty()) return;
        b2Body* body = c->fixtures_.front()->GetBody();
        for (b2Fixture* f : c->fixtures_)
            body->DestroyFixture(f);
        c->fixtures_.clear();
        if (c->body_) applyMass(c->body_);
    }

    void rebuild(Collider* c) {
        if (!c->inWorld_) return;
        if (c->kinematicSensor_) unregisterSensor(c);
        destroyFixtures(c);
        build(c);
    }

    void removeCollider(Collider* c) {
        if (!c->inWorld_) return;
        // A collider switched off leaves: its exits go to the other party only. One that stays on
        // (rebuilt as another kind) ends its touches for both.
        c->removing_ = !c->engineState().enabledCalled;
        if (c->kinematicSensor_) unregisterSensor(c);
        destroyFixtures(c);
        forgetInSensors(c);
        scrub(c);
        c->inWorld_ = false;
        c->removing_ = false;
        c->body_ = nullptr;
    }

    // ---- Bodies ----

    static b2BodyType b2Type(RigidbodyType t) {
        switch (t) {
            case RigidbodyType::Kinematic:
                return b2_kinematicBody;
            case RigidbodyType::Static:
                return b2_staticBody;
            default:
                return b2_dynamicBody;
        }
    }

    // Mass stays as set; centre and inertia come from the colliders as if uniformly dense. Fixtures
    // carry no density and the sums are made here: Box2D's own pass works in float and aborts when a
    // small collider sits far from its body's origin (the inertia about the centre vanishes in the
    // rounding); here the centre's share is taken off in double and what Box2D keeps stays positive.
    static void applyMass(Rigidbody* rb) {
        b2Body* b = rb->body_;
        if (!b || b->GetType() != b2_dynamicBody) return;
        double m0 = 0, cx = 0, cy = 0, i0 = 0;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2MassData fm;
            f->GetShape()->ComputeMass(&fm, 1.0f);
            m0 += fm.mass;
            cx += static_cast<double>(fm.mass) * fm.center.x;
            cy += static_cast<double>(fm.mass) * fm.center.y;
            i0 += fm.I;  // about the body origin
        }
        constexpr float kMaxMass = 1e30f;
        float m = rb->mass_ > 0 ? std::min(rb->mass_, kMaxMass) : 1e-4f;
        b2MassData md;
        md.mass = m;
        md.center.SetZero();
        md.I = 0;
        if (m0 > 0) {
            cx /= m0;
            cy /= m0;
            double cc = cx * cx + cy * cy;
            double aboutCenter = std::max(0.0, i0 - m0 * cc) * m / m0;
            md.center.Set(static_cast<float>(cx), static_cast<float>(cy));
            // Box2D stores I − M·|c|², computed in float: nudge I up until that stays positive.
            float shift = m * b2Dot(md.center, md.center);
            float inertia = static_cast<float>(aboutCenter + m * cc);
            if (std::isfinite(inertia) && std::isfinite(shift)) {
                for (int k = 0; k < 64 && !(inertia - shift > 0); ++k)
                    inertia = std::nextafter(inertia, std::numeric_limits<float>::infinity());
                if (inertia - shift > 0)
                    md.I = std::nextafter(inertia, std::numeric_limits<float>::infinity());
            }
        }
        b->SetMassData(&md);
    }

    void addBody(Rigidbody* rb) {
        if (rb->body_) return;
        Transform& t = rb->gameObject->transform;
        b2BodyDef def;
        def.type = b2Type(rb->type_);
        // Box2D aborts on a body made with a pose or velocity that is not a number (one that went
        // wrong and is switched off and on again): such a body starts over at rest at the origin.
        Vec2 at = t.position().xy();
        float angle = t.rotation() * kDegToRad;
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(angle)) {
            at = {};
            angle = 0;
            t.setPoseFromPhysics(at, 0);
        }
        def.position = toB2(at);
        def.angle = angle;
        def.linearVelocity = b2Vec2(finiteOr(rb->velocity_.x, 0), finiteOr(rb->velocity_.y, 0));
        def.angularVelocity = finiteOr(rb->angularVelocity_ * kDegToRad, 0);
        def.linearDamping = Rigidbody::appliedDrag(rb->drag_);
        def.angularDamping = Rigidbody::appliedDrag(rb->angularDrag_);
        def.gravityScale = rb->gravityScale_;
        def.fixedRotation = hasFlag(rb->constraints_, RigidbodyConstraints::FreezeRotation);
        def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
        rb->body_ = world->CreateBody(&def);
        rb->worldIndex_ = static_cast<int>(bodies.size());
        bodies.push_back(rb);
        DrawnPoses::restart(*rb, step);
        // Colliders below this body that sat on the ground or a parent's body move onto it.
        scratchColliders.clear();
        rb->gameObject->forEachInHierarchy([&](GameObject& o) {
            for (const auto& comp : o.components())
                if (auto* c = dynamic_cast<Collider*>(comp.get());
                    c && c->inWorld_ && desiredBody(c) != c->body_)
                    scratchColliders.push_back(c);
        });
        std::vector<Collider*> adopt(scratchColliders);
        for (Collider* c : adopt)
            rebuild(c);
        applyMass(rb);
        if (rb->constraints_ != RigidbodyConstraints::None) rebuildConstraint(rb);
        for (WheelJoint* j : joints)
            if (j->connectedBody_ == rb || j->attachedRigidbody() == rb) j->dirty_ = true;
    }

    void removeBody(Rigidbody* rb) {
        b2Body* b = rb->body_;
        if (!b) return;
        rb->velocity_ = fromB2(b->GetLinearVelocity());
        rb->angularVelocity_ = b->GetAngularVelocity() * kRadToDeg;
        std::vector<Collider*> attached;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (Collider* c = colliderOf(f);
                c && std::find(attached.begin(), attached.end(), c) == attached.end())
                attached.push_back(c);
        for (Collider* c : attached) {
            c->removing_ = !c->isActiveAndEnabled();
            if (c->kinematicSensor_) unregisterSensor(c);
        }
        if (rb->constraintJoint_) {
            world->DestroyJoint(rb->constraintJoint_);
            rb->constraintJoint_ = nullptr;
        }
        world->DestroyBody(b);  // ends its contacts and joints (SayGoodbye)
        rb->body_ = nullptr;
        int idx = rb->worldIndex_;
        if (idx >= 0 && static_cast<size_t>(idx) < bodies.size() && bodies[idx] == rb) {
            bodies[idx] = bodies.back();
            bodies[idx]->worldIndex_ = idx;
            bodies.pop_back();
        }
        rb->worldIndex_ = -1;
        for (Collider* c : attached) {
            c->fixtures_.clear();
            if (c->removing_) {
                forgetInSensors(c);
                scrub(c);
                c->inWorld_ = false;
                c->removing_ = false;
                c->body_ = nullptr;
            } else {
                build(c);  // the body went but the collider stays: it joins the ground or a parent's body
            }
        }
    }

    void rebuildConstraint(Rigidbody* rb) {
        b2Body* b = rb->body_;
        if (!b) return;
        if (rb->constraintJoint_) {
            world->DestroyJoint(rb->constraintJoint_);
            rb->constraintJoint_ = nullptr;
        }
        RigidbodyConstraints k = rb->constraints_;
        bool rot = hasFlag(k, RigidbodyConstraints::FreezeRotation);
        bool fx = hasFlag(k, RigidbodyConstraints::FreezePositionX);
        bool fy = hasFlag(k, RigidbodyConstraints::FreezePositionY);
        b->SetFixedRotation(rot);
        applyMass(rb);  // SetFixedRotation resets the mass data
        b2Vec2 com = b->GetWorldCenter();
        b2Joint* joint = nullptr;
        // Joints to the ground collide with it, so frozen bodies still touch ground colliders.
        if (fx && fy) {
            b2RevoluteJointDef d;
            d.Initialize(ground, b, com);
            d.collideConnected = true;
            d.userData.pointer = tagConstraint(rb);
            joint = world->CreateJoint(&d);
        } else if (fx || fy) {
            b2Vec2 axis = fy ? b2Vec2(1, 0) : b2Vec2(0, 1);  // the free direction
            if (rot) {
                b2PrismaticJointDef d;
                d.Initialize(ground, b, com, axis);
                d.collideConnected = true;
                d.userData.pointer = tagConstraint(rb);
                joint = world->CreateJoint(&d);
            } else {
                b2WheelJointDef d;
                d.Initialize(ground, b, com, axis);
                d.stiffness = 0;
                d.damping = 0;
                d.collideConnected = true;
                d.userData.pointer = tagConstraint(rb);
                joint = world->CreateJoint(&d);
            }
        }
        rb->constraintJoint_ = joint;
        if (fx || fy) {
            b2Vec2 v = b->GetLinearVelocity();
            if (fx) v.x = 0;
            if (fy) v.y = 0;
            b->SetLinearVelocity(v);
        }
    }

    // ---- Wheel joints ----

    void buildJoint(WheelJoint* j) {
        if (j->joint_) {
            world->DestroyJoint(j->joint_);
            j->joint_ = nullptr;
        }
        Rigidbody* A = j->attachedRigidbody();
        Rigidbody* B = j->connectedBody_;
        if (!A || !A->body_ || (B && !B->body_)) return;  // stays dirty until both bodies are in
        b2Body* bA = A->body_;
        b2Body* bB = B ? B->body_ : ground;
        if (bA == bB) {
            j->dirty_ = false;
            return;
        }
        // The anchor is in the joint's own object's frame, which is the body's object or a part under it.
        Vec2 pA = j->gameObject->transform.transformPoint(j->anchor_);
        b2WheelJointDef d;
        d.bodyA = bA;
        d.bodyB = bB;
        d.localAnchorA = bA->GetLocalPoint(toB2(pA));
        if (j->autoConfigure_) {
            j->connectedAnchor_ = B ? B->gameObject->transform.inverseTransformPoint(pA) : pA;
            d.localAnchorB = bB->GetLocalPoint(toB2(pA));
        } else {
            Vec2 pB = B ? B->gameObject->transform.transformPoint(j->connectedAnchor_) : j->connectedAnchor_;
            d.localAnchorB = bB->GetLocalPoint(toB2(pB));
        }
        float a = j->suspension_.angle * kDegToRad;
        d.localAxisA = bA->GetLocalVector(b2Vec2(std::cos(a), std::sin(a)));
        d.enableMotor = j->useMotor_;
        d.motorSpeed = j->motor_.motorSpeed * kDegToRad;
        d.maxMotorTorque = j->motor_.maxMotorTorque;
        // Without a connected body the joint holds on to the ground body, which carries every ground
        // collider: the body must still touch them.
        d.collideConnected = j->enableCollision_ || !B;
        if (!(j->suspension_.frequency > 0)) {
            d.enableLimit = true;
            d.lowerTranslation = 0;
            d.upperTranslation = 0;
        }
        d.userData.pointer = reinterpret_cast<uintptr_t>(j);
        j->joint_ = world->CreateJoint(&d);
        j->dirty_ = false;
    }

    // The spring from frequency and damping ratio, with the mass the joint sees along its axis now.
    static void updateSpring(WheelJoint* j) {
        auto* w = static_cast<b2WheelJoint*>(j->joint_);
        float f = j->suspension_.frequency;
        if (!(f > 0)) {
            w->SetStiffness(0);
            w->SetDamping(0);
            return;
        }
        b2Body* A = w->GetBodyA();
        b2Body* B = w->GetBodyB();
        b2Vec2 pA = w->GetAnchorA();
        b2Vec2 pB = w->GetAnchorB();
        b2Vec2 u = A->GetWorldVector(w->GetLocalAxisA());
        b2Vec2 d = pB - pA;
        b2Vec2 rA = pA - A->GetWorldCenter();
        b2Vec2 rB = pB - B->GetWorldCenter();
        float sA = b2Cross(d + rA, u);
        float sB = b2Cross(rB, u);
        auto invMass = [](b2Body* b) { return b->GetMass() > 0 ? 1.0f / b->GetMass() : 0.0f; };
        auto invInertia = [](b2Body* b) {
            float i = b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter());
            return i > 0 ? 1.0f / i : 0.0f;
        };
        float sum = invMass(A) + invMass(B) + invInertia(A) * sA * sA + invInertia(B) * sB * sB;
        float m = sum > 0 ? 1.0f / sum : 0.0f;
        float omega = 2.0f * b2_pi * f;
        w->SetStiffness(m * omega * omega);
        w->SetDamping(2.0f * m * j->suspension_.dampingRatio * omega);
    }

    // ---- Compaction ----

    // A fresh b2World with the same content as the one that has lived through play: after bodies,
    // shapes and the contacts between them have come and gone (a loaded truck on a long road makes
    // thousands of contacts a second), Box2D's memory for them lies scattered and every step is
    // slower than in the same world built anew. Bodies come over
    // statics first (the ground leading), the rest in the order they were made, each with its
    // shapes in their order; then the joints; then the contacts with the impulses they had, so what
    // was resting keeps resting. Pairs in touch stay in touch: no enter or exit comes of it.
    // A fresh world with the settings of `old` (its listeners are set when it takes over).
    static std::unique_ptr<b2World> freshWorldLike(const b2World& old) {
        auto fresh = std::make_unique<b2World>(old.GetGravity());
        fresh->SetAllowSleeping(old.GetAllowSleeping());
        fresh->SetWarmStarting(old.GetWarmStarting());
        fresh->SetContinuousPhysics(old.GetContinuousPhysics());
        fresh->SetSubStepping(old.GetSubStepping());
        fresh->SetAutoClearForces(old.GetAutoClearForces());
        return fresh;
    }

    // Box2D keeps its lists newest first: the ground (made first) leads the statics, then the rest.
    std::vector<b2Body*> bodiesInOrder(bool statics) const {
        std::vector<b2Body*> newestFirst;
        newestFirst.reserve(static_cast<size_t>(world->GetBodyCount()));
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
            if ((b->GetType() == b2_staticBody) == statics) newestFirst.push_back(b);
        std::reverse(newestFirst.begin(), newestFirst.end());
        return newestFirst;
    }

    // A copy of body `b` in `to` with its shapes in their order; the pairs (original, copy) of the
    // shapes go to `made`.
    static b2Body* copyBody(b2Body& b, b2World& to, std::vector<std::pair<b2Fixture*, b2Fixture*>>& made) {
        const b2BodyDef d = box2d::bodyDefOf(b);
        b2Body* copy = to.CreateBody(&d);
        const size_t first = made.size();
        for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext())
            made.emplace_back(f, nullptr);
        std::reverse(made.begin() + static_cast<std::ptrdiff_t>(first), made.end());
        for (size_t i = first; i < made.size(); ++i) {
            const b2FixtureDef fd = box2d::fixtureDefOf(*made[i].first);
            made[i].second = copy->CreateFixture(&fd);
        }
        return copy;
    }

    // Starts the next rebuild's world: its static bodies, still without shapes; prepareMore() adds
    // them one a step (the road's chains are thousands of pieces each).
    void startPreparing() {
        nextStatics.clear();
        nextWorld = freshWorldLike(*world);
        for (b2Body* b : bodiesInOrder(true)) {
            b2BodyDef d = box2d::bodyDefOf(*b);
            StaticCopy c{b, nextWorld->CreateBody(&d), b->GetPosition(), b->GetAngle(), b->IsEnabled(), {},
                         {}};
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                c.fixtures.push_back(f);
            std::reverse(c.fixtures.begin(), c.fixtures.end());
            nextStatics.push_back(std::move(c));
        }
    }

    // Copies the next shape still missing; false when all are there. Shapes are made in the order a
    // rebuild at once makes them, so the broadphase numbers them alike.
    bool prepareMore() {
        for (StaticCopy& c : nextStatics)
            if (c.made.size() < c.fixtures.size()) {
                b2Fixture* f = c.fixtures[c.made.size()];
                const b2FixtureDef fd = box2d::fixtureDefOf(*f);
                c.made.emplace_back(f, c.copy->CreateFixture(&fd));
                return true;
            }
        return false;
    }

    // One step's share of preparing the next rebuild, once it is near.
    void prepareStep() {
        if (!nextWorld) {
            startPreparing();
        } else if (!staticsKeepTheirShapes()) {
            nextWorld.reset();  // something static came or went: start again next step
            nextStatics.clear();
        } else {
            prepareMore();
        }
    }

    // Whether two shapes are the same figures (a shape given back and another made in its place may
    // come at the same address).
    static bool sameShape(const b2Shape& x, const b2Shape& y) {
        if (x.GetType() != y.GetType() || x.m_radius != y.m_radius) return false;
        auto same = [](const b2Vec2* p, const b2Vec2* q, int32 n) {
            return n == 0 || std::memcmp(p, q, sizeof(b2Vec2) * static_cast<size_t>(n)) == 0;
        };
        switch (x.GetType()) {
            case b2Shape::e_circle:
                return static_cast<const b2CircleShape&>(x).m_p == static_cast<const b2CircleShape&>(y).m_p;
            case b2Shape::e_edge: {
                const auto& a = static_cast<const b2EdgeShape&>(x);
                const auto& b = static_cast<const b2EdgeShape&>(y);
                return a.m_vertex0 == b.m_vertex0 && a.m_vertex1 == b.m_vertex1 &&
                       a.m_vertex2 == b.m_vertex2 && a.m_vertex3 == b.m_vertex3 &&
                       a.m_oneSided == b.m_oneSided;
            }
            case b2Shape::e_polygon: {
                const auto& a = static_cast<const b2PolygonShape&>(x);
                const auto& b = static_cast<const b2PolygonShape&>(y);
                return a.m_count == b.m_count && same(a.m_vertices, b.m_vertices, a.m_count);
            }
            case b2Shape::e_chain: {
                const auto& a = static_cast<const b2ChainShape&>(x);
                const auto& b = static_cast<const b2ChainShape&>(y);
                return a.m_count == b.m_count && same(a.m_vertices, b.m_vertices, a.m_count) &&
                       a.m_prevVertex == b.m_prevVertex && a.m_nextVertex == b.m_nextVertex;
            }
            default:
                return false;
        }
    }

    // Whether the static bodies being made ahead are still those of the world: the same bodies in
    // the same places with the same shapes in the same order, none of them a different kind, no chain
    // (the road itself) changed.
    bool staticsKeepTheirShapes() const {
        if (!nextWorld) return false;
        const std::vector<b2Body*> now = bodiesInOrder(true);
        if (now.size() != nextStatics.size()) return false;
        for (size_t i = 0; i < now.size(); ++i) {
            const StaticCopy& c = nextStatics[i];
            const b2Body& b = *now[i];
            if (&b != c.from || !(b.GetPosition() == c.position) || b.GetAngle() != c.angle ||
                b.IsEnabled() != c.enabled || b.GetType() != b2_staticBody)
                return false;
            size_t k = c.fixtures.size();
            for (b2Fixture* f = now[i]->GetFixtureList(); f; f = f->GetNext()) {
                if (k == 0 || c.fixtures[k - 1] != f) return false;
                if (k - 1 < c.made.size()) {
                    const b2Shape& copy = *c.made[k - 1].second->GetShape();
                    if (f->GetShape()->GetType() != copy.GetType()) return false;
                    if (copy.GetType() == b2Shape::e_chain && !sameShape(*f->GetShape(), copy)) return false;
                }
                --k;
            }
            if (k != 0) return false;
        }
        return true;
    }

    // Whether the static bodies made ahead can serve the rebuild: they are finished, and shapes that
    // only changed their figures or settings since (the distance markers move along the road as the
    // truck passes them) are brought up to date in the copy.
    bool bringStaticsUpToDate() {
        if (!staticsKeepTheirShapes()) return false;
        while (prepareMore()) {
        }
        for (StaticCopy& c : nextStatics) {
            bool moved = false;
            for (auto& [f, copy] : c.made) {
                if (!sameShape(*f->GetShape(), *copy->GetShape())) {
                    b2Shape& to = *copy->GetShape();
                    switch (to.GetType()) {
                        case b2Shape::e_circle:
                            static_cast<b2CircleShape&>(to) =
                                static_cast<const b2CircleShape&>(*f->GetShape());
                            break;
                        case b2Shape::e_edge:
                            static_cast<b2EdgeShape&>(to) = static_cast<const b2EdgeShape&>(*f->GetShape());
                            break;
                        case b2Shape::e_polygon:
                            static_cast<b2PolygonShape&>(to) =
                                static_cast<const b2PolygonShape&>(*f->GetShape());
                            break;
                        default:
                            break;
                    }
                    moved = true;
                }
                if (f->IsSensor() != copy->IsSensor()) copy->SetSensor(f->IsSensor());
                if (f->GetFriction() != copy->GetFriction()) copy->SetFriction(f->GetFriction());
                if (f->GetRestitution() != copy->GetRestitution()) copy->SetRestitution(f->GetRestitution());
                if (f->GetRestitutionThreshold() != copy->GetRestitutionThreshold())
                    copy->SetRestitutionThreshold(f->GetRestitutionThreshold());
                if (f->GetDensity() != copy->GetDensity()) copy->SetDensity(f->GetDensity());
                copy->GetUserData().pointer = f->GetUserData().pointer;
                const b2Filter& a = f->GetFilterData();
                const b2Filter& b = copy->GetFilterData();
                if (a.categoryBits != b.categoryBits || a.maskBits != b.maskBits ||
                    a.groupIndex != b.groupIndex)
                    copy->SetFilterData(a);
            }
            // Setting the pose it has brings the broadphase boxes of its changed shapes up to date.
            if (moved) c.copy->SetTransform(c.copy->GetPosition(), c.copy->GetAngle());
        }
        return true;
    }

    void compact() {
        churn = 0;
        compactions += 1;
        b2World& old = *world;
        // The static bodies made ahead serve when nothing about them changed; else all is made now.
        std::vector<StaticCopy> statics;
        std::unique_ptr<b2World> fresh;
        if (bringStaticsUpToDate()) {
            fresh = std::move(nextWorld);
            statics = std::move(nextStatics);
        } else {
            fresh = freshWorldLike(old);
            for (b2Body* b : bodiesInOrder(true)) {
                StaticCopy c{b, nullptr, {}, 0, false, {}, {}};
                c.copy = copyBody(*b, *fresh, c.made);
                statics.push_back(std::move(c));
            }
        }
        nextWorld.reset();
        nextStatics.clear();
        fresh->SetContactListener(this);
        fresh->SetDestructionListener(this);
        fresh->SetContactFilter(this);
        copyHidden<WorldInvDt0>(old, *fresh);

        // The moving bodies after the statics, in the order they were made.
        std::vector<std::pair<b2Body*, b2Body*>> order;
        order.reserve(static_cast<size_t>(old.GetBodyCount()));
        std::vector<std::pair<b2Fixture*, b2Fixture*>> made;
        for (StaticCopy& c : statics) {
            order.emplace_back(c.from, c.copy);
            made.insert(made.end(), c.made.begin(), c.made.end());
        }
        for (b2Body* b : bodiesInOrder(false))
            order.emplace_back(b, copyBody(*b, *fresh, made));

        std::unordered_map<const b2Body*, b2Body*> bodyMap;
        std::unordered_map<const b2Fixture*, b2Fixture*> fixtureMap;
        bodyMap.reserve(order.size());
        fixtureMap.reserve(made.size());
        std::vector<Collider*> colliders;
        for (auto& [from, to] : made) {
            fixtureMap.emplace(from, to);
            if (Collider* c = colliderOf(from)) colliders.push_back(c);
        }
        for (auto& [b, copy] : order) {
            bodyMap.emplace(b, copy);
            auto* rb = reinterpret_cast<Rigidbody*>(b->GetUserData().pointer);
            if (b == ground) {
                ground = copy;
            } else if (rb) {
                rb->body_ = copy;
            }
            if (b->GetType() == b2_dynamicBody) {
                if (rb) {
                    applyMass(rb);  // the same sums as the original's, so the very same figures
                } else {
                    b2MassData md;
                    b->GetMassData(&md);
                    copy->SetMassData(&md);
                }
            }
            copy->SetAwake(b->IsAwake());
            copyHidden<BodySleepTime, BodyForce, BodyTorque>(*b, *copy);
        }
        std::sort(colliders.begin(), colliders.end());
        colliders.erase(std::unique(colliders.begin(), colliders.end()), colliders.end());
        for (Collider* c : colliders)
            for (b2Fixture*& f : c->fixtures_)
                f = fixtureMap.at(f);

        std::vector<b2Joint*> jointOrder;
        for (b2Joint* j = old.GetJointList(); j; j = j->GetNext())
            jointOrder.push_back(j);
        std::reverse(jointOrder.begin(), jointOrder.end());
        for (b2Joint* j : jointOrder)
            copyJoint(*j, *fresh, bodyMap.at(j->GetBodyA()), bodyMap.at(j->GetBodyB()));

        // The contacts as they were, keyed by the fresh fixtures, with their impulses.
        struct OldContact {
            b2Fixture* a;
            int32 ia;
            b2Fixture* b;
            int32 ib;
            b2Manifold manifold;
        };
        std::vector<OldContact> oldContacts;
        oldContacts.reserve(static_cast<size_t>(old.GetContactCount()));
        std::unordered_multimap<const b2Fixture*, size_t> byFixture;
        byFixture.reserve(static_cast<size_t>(old.GetContactCount()) * 2);
        for (b2Contact* c = old.GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            b2Fixture* a = fixtureMap.at(c->GetFixtureA());
            b2Fixture* b = fixtureMap.at(c->GetFixtureB());
            byFixture.emplace(a, oldContacts.size());
            byFixture.emplace(b, oldContacts.size());
            oldContacts.push_back({a, c->GetChildIndexA(), b, c->GetChildIndexB(), *c->GetManifold()});
        }

        world = std::move(fresh);  // the old world goes; every handle points into the fresh one

        // Pair counts start over from the fresh contacts; kinematic triggers keep their own share.
        for (Pair& p : pairs)
            p.count = 0;
        for (const KinematicSensor& s : sensors)
            for (Collider* o : s.touching)
                if (Pair* p = findPair(s.collider, o)) p->count += 1;
        // The fresh contacts are found and brought up to date now, sleeping bodies too (Box2D leaves
        // a contact alone while neither side is awake), so each pair in touch counts itself back in.
        auto& contacts = const_cast<b2ContactManager&>(world->GetContactManager());
        forgetStaticMoves(contacts.m_broadPhase);
        contacts.FindNewContacts();
        std::vector<b2Body*> sleeping;
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
            if (b->GetType() != b2_staticBody && b->IsEnabled() && !b->IsAwake()) {
                b->SetAwake(true);
                sleeping.push_back(b);
            }
        contacts.Collide();
        for (b2Body* b : sleeping)
            b->SetAwake(false);  // they were at rest: nothing else changes

        for (b2Contact* c = world->GetContactList(); c; c = c->GetNext()) {
            b2Manifold* m = c->GetManifold();
            if (m->pointCount == 0) continue;
            b2Fixture* fa = c->GetFixtureA();
            b2Fixture* fb = c->GetFixtureB();
            auto [from, to] = byFixture.equal_range(fa);
            for (auto it = from; it != to; ++it) {
                const OldContact& o = oldContacts[it->second];
                bool same =
                    o.a == fa && o.ia == c->GetChildIndexA() && o.b == fb && o.ib == c->GetChildIndexB();
                bool flipped =
                    o.a == fb && o.ia == c->GetChildIndexB() && o.b == fa && o.ib == c->GetChildIndexA();
                if (!same && !flipped) continue;
                // Seen the other way round, a point's tangent runs the other way.
                for (int i = 0; i < m->pointCount; ++i) {
                    b2ManifoldPoint& p = m->points[i];
                    for (int k = 0; k < o.manifold.pointCount; ++k) {
                        const b2ManifoldPoint& q = o.manifold.points[k];
                        b2ContactFeature id = same ? q.id.cf : swapped(q.id.cf);
                        if (id.indexA == p.id.cf.indexA && id.indexB == p.id.cf.indexB &&
                            id.typeA == p.id.cf.typeA && id.typeB == p.id.cf.typeB) {
                            p.normalImpulse = q.normalImpulse;
                            p.tangentImpulse = same ? q.tangentImpulse : -q.tangentImpulse;
                            break;
                        }
                    }
                }
                break;
            }
        }
    }

    // Every shape just made waits in the broadphase's move buffer to look for its pairs, the road's
    // thousands of edges too. A static shape's search can only find shapes made before it (each pair
    // is found once, from its newer side), and in the fresh world those are static too: pairs that
    // never make a contact. So the static shapes leave the buffer unsearched, and the pairs found, in
    // their order, are the very same.
    static void forgetStaticMoves(b2BroadPhase& broadPhase) {
        int32* moves = broadPhase.*member(BroadPhaseMoveBuffer{});
        int32& count = broadPhase.*member(BroadPhaseMoveCount{});
        b2DynamicTree& tree = broadPhase.*member(BroadPhaseTree{});
        int32 kept = 0;
        for (int32 i = 0; i < count; ++i) {
            const int32 id = moves[i];
            if (id == b2BroadPhase::e_nullProxy) continue;
            const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(id));
            if (proxy->fixture->GetBody()->GetType() == b2_staticBody) {
                tree.ClearMoved(id);  // as the search would have left it
                continue;
            }
            moves[kept++] = id;
        }
        count = kept;
    }

    // A joint in the fresh world with the settings, impulses and owner the old one had.
    void copyJoint(b2Joint& j, b2World& to, b2Body* a, b2Body* b) {
        b2Joint* copy = nullptr;
        const bool known = box2d::withJointDefOf(j, [&](auto& d, auto& original) {
            d.bodyA = a;
            d.bodyB = b;
            copy = to.CreateJoint(&d);
            copyImpulses(original, *copy);
        });
        if (!known)
            Log::write("physics: a joint of Box2D type " + std::to_string(static_cast<int>(j.GetType())) +
                       " cannot be moved to the compacted world; its owner builds it again");
        uintptr_t u = j.GetUserData().pointer;
        if (!u) return;
        if (u & 1u) {
            reinterpret_cast<Rigidbody*>(u & ~uintptr_t(1))->constraintJoint_ = copy;
        } else {
            auto* w = reinterpret_cast<WheelJoint*>(u);
            w->joint_ = copy;
            if (!copy) w->dirty_ = true;
        }
    }

    // A joint's running impulses, which Box2D keeps to itself, carried to its copy.
    static void copyImpulses(const b2WheelJoint& from, b2Joint& to) {
        copyHidden<WheelImpulse, WheelMotorImpulse, WheelSpringImpulse, WheelLowerImpulse, WheelUpperImpulse>(
            from, static_cast<b2WheelJoint&>(to));
    }
    static void copyImpulses(const b2RevoluteJoint& from, b2Joint& to) {
        copyHidden<RevoluteImpulse, RevoluteMotorImpulse, RevoluteLowerImpulse, RevoluteUpperImpulse>(
            from, static_cast<b2RevoluteJoint&>(to));
    }
    static void copyImpulses(const b2PrismaticJoint& from, b2Joint& to) {
        copyHidden<PrismaticImpulse, PrismaticMotorImpulse, PrismaticLowerImpulse, PrismaticUpperImpulse>(
            from, static_cast<b2PrismaticJoint&>(to));
    }

    // ---- The step ----

    void runPending() {
        while (!locked && !pending.empty()) {
            std::vector<std::function<void()>> ops;
            ops.swap(pending);
            for (auto& op : ops)
                op();
        }
    }

    // Writes a body's pose back to its object once per step. A body whose object sits under another
    // body's object is kept relative to that parent, so the parent's pose is written first. A static
    // or sleeping body did not move: it costs no more than this check, and no parent need be
    // written for it.
    void writePose(Rigidbody* rb) {
        if (rb->poseStep_ == step) return;
        rb->poseStep_ = step;
        b2Body* b = rb->body_;
        if (b->GetType() == b2_staticBody || !b->IsAwake()) return;
        for (GameObject* o = rb->gameObject->parent(); o; o = o->parent())
            if (auto* up = o->getComponent<Rigidbody>(); up && up->body_) {
                writePose(up);
                break;
            }
        if (rb->constraints_ != RigidbodyConstraints::None) {
            b2Vec2 v = b->GetLinearVelocity();
            if (hasFlag(rb->constraints_, RigidbodyConstraints::FreezePositionX)) v.x = 0;
            if (hasFlag(rb->constraints_, RigidbodyConstraints::FreezePositionY)) v.y = 0;
            b->SetLinearVelocity(v);
            if (hasFlag(rb->constraints_, RigidbodyConstraints::FreezeRotation)) b->SetAngularVelocity(0);
        }
        rb->gameObject->transform.setPoseFromPhysics(fromB2(b->GetPosition()), b->GetAngle() * kRadToDeg);
    }

    // The churn at which the world is built anew (none for a small world).
    uint64_t compactionChurn() const {
        int32 proxies = world->GetProxyCount();
        if (proxies < kCompactMinProxies) return std::numeric_limits<uint64_t>::max();
        return kCompactChurn * static_cast<uint64_t>(proxies + world->GetContactCount());
    }

    void stepOnce(float dt) {
        // The rebuild is spread over steps, so no step pays for all of it: from half way there, the
        // static bodies and then one of their shapes a step; the rest when it gets there.
        const uint64_t due = compactionChurn();
        if (churn >= due)
            compact();
        else if (churn >= due / 2)
            prepareStep();
        for (WheelJoint* j : joints) {
            if (j->dirty_) buildJoint(j);
            if (j->joint_) updateSpring(j);
        }
        locked = true;
        step += 1;
        world->Step(dt, 8, 3);
        for (Rigidbody* rb : bodies)
            writePose(rb);
        DrawnPoses::record(bodies, step);
        if (!sensors.empty()) querySensors();
        dispatch();
        locked = false;
        runPending();
    }
};

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::current() {
    return Engine::current().system<PhysicsWorld>();
}
PhysicsWorld* PhysicsWorld::find() {
    return Engine::hasCurrent() ? Engine::current().findSystem<PhysicsWorld>() : nullptr;
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(impl_->world->GetGravity());
}
void PhysicsWorld::setGravity(Vec2 g) {
    impl_->world->SetGravity(toB2(g));
}
const b2World& PhysicsWorld::box2d() const {
    return *impl_->world;
}
uint64_t PhysicsWorld::stepCount() const {
    return impl_->step;
}
uint64_t PhysicsWorld::compactions() const {
    return impl_->compactions;
}
size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
const std::vector<Rigidbody*>& PhysicsWorld::bodies() const {
    return impl_->bodies;
}
bool PhysicsWorld::locked() const {
    return impl_->locked;
}

void PhysicsWorld::fixedStep(float dt) {
    impl_->stepOnce(dt);
}
void PhysicsWorld::frameEnd() {
    impl_->runPending();
}

void PhysicsWorld::compact() {
    whenUnlocked([this] { impl_->compact(); });
}

void PhysicsWorld::whenUnlocked(std::function<void()> change) {
    if (impl_->locked)
        impl_->pending.push_back(std::move(change));
    else
        change();
}

template <class T>
bool PhysicsWorld::deferred(void (PhysicsWorld::*change)(T*), T* item) {
    if (!impl_->locked) return false;
    impl_->pending.push_back([this, change, item] { (this->*change)(item); });
    return true;
}

void PhysicsWorld::addBody(Rigidbody* arg) {
    if (deferred(&PhysicsWorld::addBody, arg)) return;
    impl_->addBody(arg);
    impl_->runPending();
}
void PhysicsWorld::removeBody(Rigidbody* arg) {
    if (deferred(&PhysicsWorld::removeBody, arg)) return;
    impl_->removeBody(arg);
    impl_->runPending();
}
void PhysicsWorld::updateBodyType(Rigidbody* arg) {
    if (deferred(&PhysicsWorld::updateBodyType, arg)) return;
    b2Body* b = arg->body_;
    if (!b) return;
    b->SetType(Impl::b2Type(arg->type_));
    Impl::applyMass(arg);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (Collider* c = colliderOf(f)) impl_->registerSensor(c);
}
void PhysicsWorld::applyMass(Rigidbody* arg) {
    Impl::applyMass(arg);
}
void PhysicsWorld::rebuildConstraint(Rigidbody* arg) {
    if (deferred(&PhysicsWorld::rebuildConstraint, arg)) return;
    impl_->rebuildConstraint(arg);
    impl_->runPending();
}
void PhysicsWorld::teleport(Rigidbody* rb) {
    b2Body* b = rb->body_;
    if (!b) return;
    const Transform& t = rb->gameObject->transform;
    b->SetTransform(toB2(t.position().xy()), t.rotation() * kDegToRad);
    b->SetAwake(true);
    // Put somewhere by the game: drawn there at once, not slid over from where it was.
    DrawnPoses::restart(*rb, impl_->step);
    if (rb->constraintJoint_) rebuildConstraint(rb);
}
void PhysicsWorld::addCollider(Collider* arg) {
    if (deferred(&PhysicsWorld::addCollider, arg)) return;
    if (arg->inWorld_ || !arg->isActiveAndEnabled()) return;
    impl_->build(arg);
    impl_->runPending();
}
void PhysicsWorld::removeCollider(Collider* arg) {
    if (deferred(&PhysicsWorld::removeCollider, arg)) return;
    impl_->removeCollider(arg);
    impl_->runPending();
}
void PhysicsWorld::rebuildCollider(Collider* arg) {
    if (deferred(&PhysicsWorld::rebuildCollider, arg)) return;
    impl_->rebuild(arg);
    impl_->runPending();
}
void PhysicsWorld::colliderMoved(Collider* arg) {
    if (deferred(&PhysicsWorld::colliderMoved, arg)) return;
    if (!arg->inWorld_) return;
    Rigidbody* rb = Impl::desiredBody(arg);
    if (rb != arg->body_ || !sameMap(Impl::mapFor(arg, rb), arg->builtMap_)) impl_->rebuild(arg);
}
void PhysicsWorld::updateFixtureProperties(Collider* c) {
    for (b2Fixture* f : c->fixtures_) {
        f->SetFriction(c->friction_);
        f->SetRestitution(c->bounciness_);
        if (f->GetFilterData().groupIndex != c->group_) {
            b2Filter filter = f->GetFilterData();
            filter.groupIndex = static_cast<int16>(c->group_);
            f->SetFilterData(filter);
        }
    }
    if (c->fixtures_.empty()) return;
    for (b2ContactEdge* ce = c->fixtures_.front()->GetBody()->GetContactList(); ce; ce = ce->next) {
        Collider* a = colliderOf(ce->contact->GetFixtureA());
        Collider* b = colliderOf(ce->contact->GetFixtureB());
        if (a == c || b == c) {
            ce->contact->ResetFriction();
            ce->contact->ResetRestitution();
        }
    }
}
void PhysicsWorld::addJoint(WheelJoint* j) {
    if (std::find(impl_->joints.begin(), impl_->joints.end(), j) == impl_->joints.end())
        impl_->joints.push_back(j);
    j->dirty_ = true;
}
void PhysicsWorld::removeJoint(WheelJoint* arg) {
    if (deferred(&PhysicsWorld::removeJoint, arg)) return;
    if (arg->engineState().enabledCalled) return;  // switched off and on again while the removal waited
    auto& js = impl_->joints;
    js.erase(std::remove(js.begin(), js.end(), arg), js.end());
    if (arg->joint_) {
        impl_->world->DestroyJoint(arg->joint_);
        arg->joint_ = nullptr;
    }
    arg->dirty_ = true;
}
void PhysicsWorld::jointChanged(WheelJoint* j) {
    j->dirty_ = true;
}
void PhysicsWorld::bodyDestroyed(Rigidbody* rb) {
    for (WheelJoint* j : impl_->joints)
        if (j->connectedBody_ == rb) {
            j->connectedBody_ = nullptr;
            j->dirty_ = true;
        }
}

}  // namespace hh
