// A 2D rigid body on its object: explicit mass, drags, gravity scale, velocity, forces, torques,
// impulses and the freeze constraints. Angles are degrees at this boundary, CCW positive.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/DrawnPose.h"

class b2Body;
class b2Joint;

namespace hh {

class Collider;
class WheelJoint;
class PhysicsWorld;

enum class RigidbodyType : uint8_t { Dynamic, Kinematic, Static };

// Force: accumulates and acts over the next step (Δv = h·F/m; torque Δω = h·τ/I in radians).
// Impulse: acts at once (Δv = J/m; angular Δω = L/I in radians).
enum class ForceMode : uint8_t { Force, Impulse };

// Freeze flags. Assigning replaces every flag: freezing y alone unfreezes rotation.
enum class RigidbodyConstraints : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) == static_cast<uint8_t>(flag);
}

class Rigidbody : public Component {
public:
    void inspect(Inspector& in) override;
    Rigidbody() = default;
    // A copy has the settings and the current velocity, and no body until its object wakes.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    RigidbodyType bodyType() const { return type_; }
    void setBodyType(RigidbodyType type);

    // Explicit mass (default 1); adding, removing or resizing colliders never changes it. Centre and
    // inertia follow the colliders as if they were uniformly dense.
    float mass() const { return mass_; }
    void setMass(float mass);
    // Linear drag: each step v ← v / (1 + h·drag).
    float drag() const { return drag_; }
    void setDrag(float drag);
    // Angular drag, the same rule on ω; 0.05 unless set.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);

    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    // Degrees per second, CCW positive.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    RigidbodyConstraints constraints() const { return constraints_; }
    // Freezes where the body is now; None frees it again.
    void setConstraints(RigidbodyConstraints constraints);

    // World pose of the body (its object's pivot) and rotation in degrees.
    Vec2 position() const;
    float rotation() const;
    Vec2 worldCenterOfMass() const;
    // Rotational inertia about the centre of mass.
    float inertia() const;

    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void addTorque(float torque, ForceMode mode = ForceMode::Force);

    bool isAwake() const;
    void wakeUp();
    // True while the body is in the world (its object active and this component enabled).
    bool simulated() const { return body_ != nullptr; }

    // The wheel joints this body carries, in the order they were added to its object.
    std::vector<WheelJoint*> wheelJoints() const;

    void onEnable() override;
    void onDisable() override;
    void onTransformChanged() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    friend class DrawnPoses;
    // The drag the body really gets: none below 0, and an endless one is the largest finite one (the
    // body stops at once). Box2D aborts on a body made with any other.
    static float appliedDrag(float drag);

    RigidbodyType type_ = RigidbodyType::Dynamic;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    Vec2 velocity_;
    float angularVelocity_ = 0;  // deg/s, kept while out of the world
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    b2Body* body_ = nullptr;
    b2Joint* constraintJoint_ = nullptr;
    bool constraintDirty_ = false;
    int worldIndex_ = -1;
    uint64_t poseStep_ = 0;  // the step whose pose was last written back
    PoseTrack poseTrack_;    // the last two step poses, for drawing between steps
};

}  // namespace hh
