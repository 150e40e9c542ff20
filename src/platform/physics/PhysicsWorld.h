// The physics world: one Box2D world per engine, stepped every 0.02 s of game time, that keeps the
// bodies, colliders and wheel joints of the active objects and delivers their contacts after each
// step (triggers, then collisions). Changes asked for during a step or its contact hooks wait until
// the step is over.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"

class b2World;

namespace hh {

class Engine;
class Rigidbody;
class Collider;
class WheelJoint;

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // The current engine's world (created on first use).
    static PhysicsWorld& current();
    // The current engine's world if one exists, without creating it.
    static PhysicsWorld* find();

    void setGravity(Vec2 gravity);
    uint64_t stepCount() const;
    // The Box2D world underneath, read by the benchmarks that hold this layer against bare Box2D.
    // Game code goes through the components. A step may build it anew: look it up again after one.
    const b2World& box2d() const;
    size_t bodyCount() const;
    // The bodies in the world, in no particular order.
    const std::vector<Rigidbody*>& bodies() const;

    void fixedStep(float dt) override;
    void frameEnd() override;

    // Builds the Box2D world anew from what it holds now (after the step if one is running): bodies,
    // shapes, joints and contacts carry on as they were, with no enter or exit events, and the
    // steps after it run faster in a world that has seen many bodies and ground shapes come and go.
    void compact();
    // How often the world has been built anew, asked for or by itself (a world with thousands of
    // shapes does it once it has made several times as many contacts as it holds).
    uint64_t compactions() const;

    // ---- For the components of this layer ----
    void addBody(Rigidbody* body);
    void removeBody(Rigidbody* body);
    void updateBodyType(Rigidbody* body);
    void applyMass(Rigidbody* body);
    void rebuildConstraint(Rigidbody* body);
    void teleport(Rigidbody* body);
    void addCollider(Collider* collider);
    void removeCollider(Collider* collider);
    void rebuildCollider(Collider* collider);
    void colliderMoved(Collider* collider);
    void updateFixtureProperties(Collider* collider);
    void addJoint(WheelJoint* joint);
    void removeJoint(WheelJoint* joint);
    // Runs `change` now, or once the current step and its contact hooks are over.
    void whenUnlocked(std::function<void()> change);
    void bodyDestroyed(Rigidbody* body);

private:
    // While the world steps, queues `(this->*change)(item)` for once the step is over and returns
    // true; otherwise returns false and the caller makes the change now.
    template <class T>
    bool deferred(void (PhysicsWorld::*change)(T*), T* item);

    // The pieces of the implementation, each in its own file in this folder and private to it.
    struct Impl;             // the world's state, bodies, constraints and wheel joints
    class ContactLedger;     // which colliders touch, and the delivery of their contacts
    class KinematicSensors;  // triggers on kinematic bodies, which Box2D leaves out of its contacts
    class FixtureBuilder;    // a collider's shapes and a body's mass
    class WorldCompactor;    // the rebuild of the Box2D world
    std::unique_ptr<Impl> impl_;
};

}  // namespace hh
