// A wheel joint from this object's body (the chassis) to a connected body (the wheel): the wheel
// slides along the suspension axis on a spring given as frequency and damping ratio, and turns
// freely. Anchors are points in each object's local space (its scale applies). On an object without
// a Rigidbody of its own (a second body part that carries extra axles) the joint belongs to the
// nearest body above it, its anchor still given in this object's frame. A disabled joint is not in
// the world at all: it ties nothing, whatever its connected body.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class b2Joint;

namespace hh {

class Rigidbody;
class PhysicsWorld;

struct JointSuspension {
    float dampingRatio = 0.7f;  // 0..1
    float frequency = 2;        // Hz, higher is stiffer; 0 is rigid
    float angle = 90;           // world angle of the axis the wheel moves along, degrees
};

struct JointMotor {
    float motorSpeed = 0;  // degrees per second; positive turns the wheel CCW relative to the chassis
    float maxMotorTorque = 10000;
};

class WheelJoint : public Component {
public:
    void inspect(Inspector& in) override;
    WheelJoint() = default;
    // A copy has the settings and the same connected body (re-pointed inside a copied tree), and is
    // built when its object wakes.
    WheelJoint(const WheelJoint& o);
    void remapReferences(const CopyMap& map) override;
    // The wheel; null ties the joint to a fixed world point (the connected anchor).
    Rigidbody* connectedBody() const { return connectedBody_; }
    // Takes effect between steps: the joint is rebuilt from the current poses.
    void setConnectedBody(Rigidbody* body);

    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor);
    // With auto-configure (the default) the connected anchor is computed when the joint is built so
    // both anchors coincide.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void setAutoConfigureConnectedAnchor(bool autoConfigure);

    JointSuspension suspension() const { return suspension_; }
    // Frequency and damping apply from the next step; a new angle rebuilds the joint.
    void setSuspension(JointSuspension suspension);

    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool use);
    JointMotor motor() const { return motor_; }
    void setMotor(JointMotor motor);

    // Connected bodies do not collide unless asked.
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool enable);

    // The chassis body: the Rigidbody on this object, or else the nearest one on its parents.
    Rigidbody* attachedRigidbody() const;
    // Travel along the axis, in world units; 0 while the joint is not built.
    float jointTranslation() const;
    bool built() const { return joint_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    void changed();

    Rigidbody* connectedBody_ = nullptr;
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConfigure_ = true;
    JointSuspension suspension_;
    bool useMotor_ = false;
    JointMotor motor_;
    bool enableCollision_ = false;

    b2Joint* joint_ = nullptr;
    bool dirty_ = true;
    bool registered_ = false;
};

}  // namespace hh
