// Definitions read back from live Box2D objects, so a body, a shape or a joint can be made again in
// another world with the same settings: the physics world's rebuild uses them, and so do the
// benchmarks' bare copies of a world.
#pragma once

#include <box2d/box2d.h>

namespace hh::box2d {

// The body's type, pose, velocities, damping, flags, sleep state and user data.
inline b2BodyDef bodyDefOf(const b2Body& b) {
    b2BodyDef d;
    d.type = b.GetType();
    d.position = b.GetPosition();
    d.angle = b.GetAngle();
    d.linearVelocity = b.GetLinearVelocity();
    d.angularVelocity = b.GetAngularVelocity();
    d.linearDamping = b.GetLinearDamping();
    d.angularDamping = b.GetAngularDamping();
    d.gravityScale = b.GetGravityScale();
    d.fixedRotation = b.IsFixedRotation();
    d.bullet = b.IsBullet();
    d.allowSleep = b.IsSleepingAllowed();
    d.awake = b.IsAwake();
    d.enabled = b.IsEnabled();
    d.userData = const_cast<b2Body&>(b).GetUserData();  // Box2D has no const accessor
    return d;
}

// The shape's material, sensor flag, filter and user data; the definition points at the original's
// shape, which CreateFixture copies.
inline b2FixtureDef fixtureDefOf(const b2Fixture& f) {
    b2FixtureDef d;
    d.shape = f.GetShape();
    d.density = f.GetDensity();
    d.friction = f.GetFriction();
    d.restitution = f.GetRestitution();
    d.restitutionThreshold = f.GetRestitutionThreshold();
    d.isSensor = f.IsSensor();
    d.filter = f.GetFilterData();
    d.userData = const_cast<b2Fixture&>(f).GetUserData();  // Box2D has no const accessor
    return d;
}

// Calls make(definition, joint) with the definition of a wheel, revolute or prismatic joint, typed
// as the joint is (collideConnected and user data filled in; bodyA and bodyB are the caller's to
// set). Returns false, without calling make, for any other kind of joint.
template <class Make>
bool withJointDefOf(b2Joint& j, Make&& make) {
    auto common = [&j](b2JointDef& d) {
        d.collideConnected = j.GetCollideConnected();
        d.userData = j.GetUserData();
    };
    switch (j.GetType()) {
        case e_wheelJoint: {
            auto& w = static_cast<b2WheelJoint&>(j);
            b2WheelJointDef d;
            common(d);
            d.localAnchorA = w.GetLocalAnchorA();
            d.localAnchorB = w.GetLocalAnchorB();
            d.localAxisA = w.GetLocalAxisA();
            d.enableLimit = w.IsLimitEnabled();
            d.lowerTranslation = w.GetLowerLimit();
            d.upperTranslation = w.GetUpperLimit();
            d.enableMotor = w.IsMotorEnabled();
            d.maxMotorTorque = w.GetMaxMotorTorque();
            d.motorSpeed = w.GetMotorSpeed();
            d.stiffness = w.GetStiffness();
            d.damping = w.GetDamping();
            make(d, w);
            return true;
        }
        case e_revoluteJoint: {
            auto& r = static_cast<b2RevoluteJoint&>(j);
            b2RevoluteJointDef d;
            common(d);
            d.localAnchorA = r.GetLocalAnchorA();
            d.localAnchorB = r.GetLocalAnchorB();
            d.referenceAngle = r.GetReferenceAngle();
            d.enableLimit = r.IsLimitEnabled();
            d.lowerAngle = r.GetLowerLimit();
            d.upperAngle = r.GetUpperLimit();
            d.enableMotor = r.IsMotorEnabled();
            d.maxMotorTorque = r.GetMaxMotorTorque();
            d.motorSpeed = r.GetMotorSpeed();
            make(d, r);
            return true;
        }
        case e_prismaticJoint: {
            auto& p = static_cast<b2PrismaticJoint&>(j);
            b2PrismaticJointDef d;
            common(d);
            d.localAnchorA = p.GetLocalAnchorA();
            d.localAnchorB = p.GetLocalAnchorB();
            d.localAxisA = p.GetLocalAxisA();
            d.referenceAngle = p.GetReferenceAngle();
            d.enableLimit = p.IsLimitEnabled();
            d.lowerTranslation = p.GetLowerLimit();
            d.upperTranslation = p.GetUpperLimit();
            d.enableMotor = p.IsMotorEnabled();
            d.maxMotorForce = p.GetMaxMotorForce();
            d.motorSpeed = p.GetMotorSpeed();
            make(d, p);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace hh::box2d
