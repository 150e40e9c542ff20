#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Box2dGlue.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactLedger.h"
#include "platform/physics/DrawnPose.h"
#include "platform/physics/FixtureBuilder.h"
#include "platform/physics/KinematicSensors.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelJoint.h"
#include "platform/physics/WorldCompactor.h"

namespace hh {
namespace {

// Maps that differ by less than this are the same placement (no rebuild).
constexpr float kMapTolerance = 1e-5f;
// A world is built anew once it has made this many contacts and shapes for each one it holds: by
// then Box2D's memory for them lies scattered and every step pays for it. Worlds with fewer shapes
// than kCompactMinProxies fit in the cache whatever their history and are left as they are.
constexpr uint64_t kCompactChurn = 4;
constexpr int32 kCompactMinProxies = 2000;

float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

bool sameMap(const Affine2& x, const Affine2& y) {
    auto near = [](float p, float q) { return std::fabs(p - q) <= kMapTolerance * (1 + std::fabs(p)); };
    return near(x.a, y.a) && near(x.b, y.b) && near(x.c, y.c) && near(x.d, y.d) && near(x.t.x, y.t.x) &&
           near(x.t.y, y.t.y);
}

// Joint user data: a wheel joint, or (low bit set) the body whose freeze helper it is.
uintptr_t tagConstraint(Rigidbody* rb) {
    return reinterpret_cast<uintptr_t>(rb) | 1u;
}

}  // namespace

// The world's own state and its bodies, constraints and wheel joints; contacts, kinematic
// triggers, shapes and the rebuild each have their own piece.
struct PhysicsWorld::Impl : b2ContactListener, b2DestructionListener, b2ContactFilter {
    std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    b2Body* ground = nullptr;
    uint64_t step = 0;
    uint64_t compactions = 0;
    uint64_t churn = 0;  // contacts and shapes made since the world was last built anew
    bool locked = false;
    std::vector<std::function<void()>> pending;
    std::vector<Rigidbody*> bodies;
    std::vector<WheelJoint*> joints;
    std::vector<Collider*> scratchColliders;
    ContactLedger ledger;
    KinematicSensors sensors;
    FixtureBuilder builder{churn};
    WorldCompactor compactor;

    Impl() {
        world->SetContactListener(this);
        world->SetDestructionListener(this);
        world->SetContactFilter(this);
        b2BodyDef def;
        ground = world->CreateBody(&def);
    }

    // ---- Box2D callbacks: record only ----

    void BeginContact(b2Contact* contact) override { ledger.begin(contact, step); }
    void EndContact(b2Contact* contact) override { ledger.end(contact); }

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

    // ---- Colliders ----

    static void applyMass(Rigidbody* rb) { FixtureBuilder::applyMass(rb); }

    void build(Collider* c) {
        Rigidbody* rb = FixtureBuilder::desiredBody(c);
        builder.build(c, rb, rb ? rb->body_ : ground);
        if (rb) applyMass(rb);
        sensors.update(c, ledger);
    }

    void destroyFixtures(Collider* c) {
        if (!FixtureBuilder::destroy(c)) return;
        compactor.shapesGone();
        if (c->body_) applyMass(c->body_);
    }

    void rebuild(Collider* c) {
        if (!c->inWorld_) return;
        if (c->kinematicSensor_) sensors.remove(c, ledger);
        destroyFixtures(c);
        build(c);
    }

    // Out of the world: no contacts or touches left, exits to whom they are due.
    void leaveWorld(Collider* c) {
        sensors.forget(c);
        ledger.scrub(c, locked);
        c->inWorld_ = false;
        c->removing_ = false;
        c->body_ = nullptr;
    }

    void removeCollider(Collider* c) {
        if (!c->inWorld_) return;
        // A collider switched off leaves: its exits go to the other party only. One that stays on
        // (rebuilt as another kind) ends its touches for both.
        c->removing_ = !c->engineState().enabledCalled;
        if (c->kinematicSensor_) sensors.remove(c, ledger);
        destroyFixtures(c);
        leaveWorld(c);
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
                    c && c->inWorld_ && FixtureBuilder::desiredBody(c) != c->body_)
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
            if (c->kinematicSensor_) sensors.remove(c, ledger);
        }
        if (rb->constraintJoint_) {
            world->DestroyJoint(rb->constraintJoint_);
            rb->constraintJoint_ = nullptr;
        }
        world->DestroyBody(b);  // ends its contacts and joints (SayGoodbye)
        compactor.shapesGone();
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
                leaveWorld(c);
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

    // Builds the world anew: its bodies and joints now; its contacts now too (`now`) or, for a
    // rebuild of the world's own between two steps, with the next step, so neither pays for all.
    void compact(bool now) {
        compactor.makeContacts(*world, true);  // a rebuild still waiting for its contacts ends first
        churn = 0;
        compactions += 1;
        // Pair counts start over; kinematic triggers keep their own share, and each contact in touch
        // in the fresh world counts itself back in as it is brought up to date.
        ledger.restartCounts();
        sensors.countIn(ledger);
        compactor.copyWorld(world, ground, {this, this, this});
        if (now) compactor.makeContacts(*world, true);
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
        // static bodies and then one of their shapes a step; once there, the moving bodies and the
        // joints after a step, and their contacts with the next.
        if (compactor.contactsPending())
            compactor.makeContacts(*world, false);
        else if (churn >= compactionChurn() / 2)
            compactor.prepareStep(*world);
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
        if (!sensors.empty()) sensors.query(*world, ledger, step);
        ledger.dispatch(step);
        locked = false;
        runPending();
        if (churn >= compactionChurn()) compact(false);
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

void PhysicsWorld::fixedStep(float dt) {
    impl_->stepOnce(dt);
}
void PhysicsWorld::frameEnd() {
    impl_->runPending();
}

void PhysicsWorld::compact() {
    whenUnlocked([this] { impl_->compact(true); });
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
        if (Collider* c = colliderOf(f)) impl_->sensors.update(c, impl_->ledger);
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
    Rigidbody* rb = FixtureBuilder::desiredBody(arg);
    if (rb != arg->body_ || !sameMap(FixtureBuilder::mapFor(arg, rb), arg->builtMap_)) impl_->rebuild(arg);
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
void PhysicsWorld::bodyDestroyed(Rigidbody* rb) {
    for (WheelJoint* j : impl_->joints)
        if (j->connectedBody_ == rb) {
            j->connectedBody_ = nullptr;
            j->dirty_ = true;
        }
}

}  // namespace hh
