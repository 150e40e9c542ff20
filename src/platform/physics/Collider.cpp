/*
 * Keeps a collider's settings and passes changes on to the current PhysicsWorld only while
 * inWorld_ is true; outside it they are merely stored. Friction, bounciness and group go through
 * updateFixtureProperties, offset and shape changes through rebuildCollider, and a trigger change
 * removes and re-adds the collider. Enabling and disabling the component add and remove it.
 */
#include "platform/physics/Collider.h"

#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hh {

Collider::~Collider() = default;

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // Touching pairs change kind: they leave as what they were and come back as what they are now.
    if (!inWorld_) return;
    PhysicsWorld& world = PhysicsWorld::current();
    world.removeCollider(this);
    world.addCollider(this);
}

void Collider::setOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    shapeChanged();
}

void Collider::setFriction(float friction) {
    friction_ = friction;
    if (inWorld_) PhysicsWorld::current().updateFixtureProperties(this);
}

void Collider::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (inWorld_) PhysicsWorld::current().updateFixtureProperties(this);
}

void Collider::setCollisionGroup(int group) {
    group_ = group;
    if (inWorld_) PhysicsWorld::current().updateFixtureProperties(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // In the world this is the body it was built on, null for ground; outside, the nearest
    // Rigidbody from its own object upwards is looked up afresh.
    if (inWorld_) return body_;
    for (GameObject* o = gameObject; o; o = o->parent())
        if (auto* rb = o->getComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::onEnable() {
    PhysicsWorld::current().addCollider(this);
}

void Collider::onDisable() {
    PhysicsWorld::current().removeCollider(this);
}

void Collider::onTransformChanged() {
    if (inWorld_) PhysicsWorld::current().colliderMoved(this);
}

void Collider::shapeChanged() {
    if (inWorld_) PhysicsWorld::current().rebuildCollider(this);
}

}  // namespace hh
