/*
 * Holds the settings of a wheel joint and decides how a change reaches the Box2D joint. Motor
 * changes are applied at once to a built joint, while changes to the anchors, connected body, axis
 * or collision only set dirty_, which marks the joint for rebuilding. onEnable and onDisable
 * register the joint with PhysicsWorld and take it out.
 */
#include "platform/physics/WheelJoint.h"
#include "platform/Inspector.h"

#include <box2d/box2d.h>

#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hh {

// joint_, dirty_ and registered_ are left at their defaults, so the copy starts unbuilt, marked
// dirty and unregistered.
WheelJoint::WheelJoint(const WheelJoint& o)
    : Component(o),
      connectedBody_(o.connectedBody_),
      anchor_(o.anchor_),
      connectedAnchor_(o.connectedAnchor_),
      autoConfigure_(o.autoConfigure_),
      suspension_(o.suspension_),
      useMotor_(o.useMotor_),
      motor_(o.motor_),
      enableCollision_(o.enableCollision_) {}

void WheelJoint::remapReferences(const CopyMap& map) {
    connectedBody_ = map(connectedBody_);
    dirty_ = true;
}

void WheelJoint::changed() {
    dirty_ = true;
}

void WheelJoint::setConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    changed();
}

void WheelJoint::setAnchor(Vec2 anchor) {
    anchor_ = anchor;
    changed();
}

void WheelJoint::setConnectedAnchor(Vec2 anchor) {
    connectedAnchor_ = anchor;
    changed();
}

void WheelJoint::setAutoConfigureConnectedAnchor(bool autoConfigure) {
    autoConfigure_ = autoConfigure;
    changed();
}

void WheelJoint::setSuspension(JointSuspension suspension) {
    // Only a new axis or a switch between sprung and rigid needs a rebuild: 2 Hz to 5 Hz does not,
    // 2 Hz to 0 does.
    bool rebuild =
        suspension.angle != suspension_.angle || (suspension.frequency > 0) != (suspension_.frequency > 0);
    suspension_ = suspension;
    if (rebuild) changed();  // frequency and damping are read every step
}

void WheelJoint::setUseMotor(bool use) {
    useMotor_ = use;
    if (joint_) static_cast<b2WheelJoint*>(joint_)->EnableMotor(use);
}

void WheelJoint::setMotor(JointMotor motor) {
    // Stored before the check, so a motor set while the joint is unbuilt is not lost. Box2D takes
    // radians: 180 degrees per second becomes about 3.14.
    motor_ = motor;
    if (!joint_) return;
    auto* w = static_cast<b2WheelJoint*>(joint_);
    w->SetMotorSpeed(motor.motorSpeed * kDegToRad);
    w->SetMaxMotorTorque(motor.maxMotorTorque);
}

void WheelJoint::setEnableCollision(bool enable) {
    // Setting the same value again must not cost a rebuild.
    if (enable == enableCollision_) return;
    enableCollision_ = enable;
    changed();
}

Rigidbody* WheelJoint::attachedRigidbody() const {
    return gameObject->getComponentInParent<Rigidbody>();
}

float WheelJoint::jointTranslation() const {
    return joint_ ? static_cast<b2WheelJoint*>(joint_)->GetJointTranslation() : 0.0f;
}

void WheelJoint::onEnable() {
    PhysicsWorld::current().addJoint(this);
}

void WheelJoint::onDisable() {
    PhysicsWorld::current().removeJoint(this);
}

void WheelJoint::inspect(Inspector& in) {
    in.field("anchorX", anchor_.x);
    in.field("anchorY", anchor_.y);
    in.field("frequency", suspension_.frequency);
    in.field("dampingRatio", suspension_.dampingRatio);
    in.field("angle", suspension_.angle);
    // Stays empty when the joint has no connected body or that body has no object, which keeps it
    // distinct from an object with an empty name.
    std::optional<std::string> connected;
    if (connectedBody_ && connectedBody_->gameObject) connected = connectedBody_->gameObject->name;
    in.field("connectedBody", connected);
    bool isBuilt = built();
    in.field("built", isBuilt);
}

}  // namespace hh
