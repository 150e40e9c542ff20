/*
 * Keeps a body's settings and passes them to its Box2D body while it has one. Drag, gravity scale,
 * velocity and forces go straight to that body, while type, mass, constraints and transform moves
 * go through PhysicsWorld. Getters read the live body when it exists and otherwise fall back on
 * the stored values or the object's transform. onEnable and onDisable ask the world to add and
 * remove the body.
 */
#include "platform/physics/Rigidbody.h"
#include "platform/Inspector.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <limits>

#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelJoint.h"

namespace hh {

// Velocities are read through the getters, so copying a simulated body takes its live motion and
// not the last value set. The Box2D pointers and world index keep their defaults, so two
// components never share one body.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      type_(o.type_),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      gravityScale_(o.gravityScale_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()),
      constraints_(o.constraints_) {}

Rigidbody::~Rigidbody() = default;

float Rigidbody::appliedDrag(float drag) {
    // Written as a negated test so that NaN also gives 0; std::min then brings infinity down to
    // the largest float.
    if (!(drag > 0)) return 0;
    return std::min(drag, std::numeric_limits<float>::max());
}

void Rigidbody::setBodyType(RigidbodyType type) {
    if (type == type_) return;
    type_ = type;
    if (body_) PhysicsWorld::current().updateBodyType(this);
}

void Rigidbody::setMass(float mass) {
    mass_ = mass;
    if (body_) PhysicsWorld::current().applyMass(this);
}

void Rigidbody::setDrag(float drag) {
    drag_ = drag;
    if (body_) body_->SetLinearDamping(appliedDrag(drag));
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(appliedDrag(drag));
}

void Rigidbody::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

Vec2 Rigidbody::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::setVelocity(Vec2 velocity) {
    // Stored even while simulated, but velocity() reads the live body until there is none.
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody::setAngularVelocity(float degreesPerSecond) {
    // Box2D keeps a velocity set on a fixed-rotation body; a frozen rotation takes none.
    if (hasFlag(constraints_, RigidbodyConstraints::FreezeRotation)) degreesPerSecond = 0;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (body_) PhysicsWorld::current().rebuildConstraint(this);
}

Vec2 Rigidbody::position() const {
    if (!body_) return gameObject->transform.position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody::rotation() const {
    return body_ ? body_->GetAngle() * kRadToDeg : gameObject->transform.rotation();
}

Vec2 Rigidbody::worldCenterOfMass() const {
    if (!body_) return position();
    b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y};
}

float Rigidbody::inertia() const {
    if (!body_) return 0;
    b2Vec2 lc = body_->GetLocalCenter();
    // Box2D gives inertia about the body's origin, so the parallel axis term is taken off. With
    // mass 2, centre 3 units from the origin and GetInertia 20, the result is 20 - 2 * 9 = 2.
    return body_->GetInertia() - body_->GetMass() * b2Dot(lc, lc);
}

void Rigidbody::addForce(Vec2 force, ForceMode mode) {
    // Without a body the force is dropped, not kept for later. The true passed below wakes a
    // sleeping body, which would otherwise ignore the push.
    if (!body_) return;
    if (mode == ForceMode::Force)
        body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    else
        body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody::addTorque(float torque, ForceMode mode) {
    if (!body_) return;
    if (mode == ForceMode::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

bool Rigidbody::isAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody::wakeUp() {
    if (body_) body_->SetAwake(true);
}

std::vector<WheelJoint*> Rigidbody::wheelJoints() const {
    return gameObject->getComponents<WheelJoint>();
}

void Rigidbody::onEnable() {
    PhysicsWorld::current().addBody(this);
}

void Rigidbody::onDisable() {
    PhysicsWorld::current().removeBody(this);
}

void Rigidbody::onTransformChanged() {
    if (body_) PhysicsWorld::current().teleport(this);
}

void Rigidbody::onDestroy() {
    // Uses find, not current, so that destroying a body never creates a world just to leave it.
    if (PhysicsWorld* w = PhysicsWorld::find()) w->bodyDestroyed(this);
}

void Rigidbody::inspect(Inspector& in) {
    in.field("mass", mass_);
    in.field("drag", drag_);
    in.field("angularDrag", angularDrag_);
    in.field("gravityScale", gravityScale_);
    bool inWorld = simulated();
    in.field("simulated", inWorld);
    Vec2 v = velocity();
    in.field("velocityX", v.x);
    in.field("velocityY", v.y);
    int frozen = static_cast<int>(constraints_);
    in.field("constraints", frozen);
}

}  // namespace hh
