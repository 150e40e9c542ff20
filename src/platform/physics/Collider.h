// The base of the 2D colliders: trigger or solid, offset, friction, bounciness and collision group.
// A collider joins the body of the nearest Rigidbody on its object or above it; without one it is
// part of the static ground. Changing its shape or its object's scale rebuilds it and keeps the
// body's mass.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Transform.h"

class b2Fixture;

namespace hh {

class Rigidbody;
class PhysicsWorld;

// What a collider hands to the world when it is (re)built. Points are in the collider object's
// local space (offset included); `toBody` maps them into the body's frame, scale included.
class ShapeBuilder {
public:
    virtual ~ShapeBuilder() = default;
    Affine2 toBody;
    // The larger absolute axis of the object's world scale: circles and edge radii scale by it.
    float radiusScale = 1;
    virtual void circle(Vec2 center, float radius) = 0;
    // A convex outline of 3 to 8 points, any winding.
    virtual void polygon(const Vec2* points, int count) = 0;
    // An open polyline; ghosts are the points beyond each end (smooth rolling over joins).
    virtual void chain(const Vec2* points, int count, const Vec2* ghostStart, const Vec2* ghostEnd) = 0;
    // One two-sided segment.
    virtual void segment(Vec2 a, Vec2 b) = 0;
};

class Collider : public Component {
public:
    Collider() = default;
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    // Friction 0.4 and bounciness 0 unless set; pairs combine as √(f1·f2) and max(b1, b2).
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);
    // Colliders sharing a negative group never touch each other (a truck's wheels); 0 is none.
    int collisionGroup() const { return group_; }
    void setCollisionGroup(int group);

    // The body this collider is part of (null for ground colliders).
    Rigidbody* attachedRigidbody() const;
    // True while the collider is in the world.
    bool inWorld() const { return inWorld_; }

    void onEnable() override;
    void onDisable() override;
    void onTransformChanged() override;

protected:
    // A copy has the settings and is in no world until its object wakes.
    Collider(const Collider& o)
        : Component(o),
          isTrigger_(o.isTrigger_),
          offset_(o.offset_),
          friction_(o.friction_),
          bounciness_(o.bounciness_),
          group_(o.group_) {}
    // Subclasses describe their shapes in their object's local space.
    virtual void buildShapes(ShapeBuilder& builder) const = 0;
    // Rebuild after a shape change (now, or after the current step when asked during one).
    void shapeChanged();

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    Vec2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    int group_ = 0;

    std::vector<b2Fixture*> fixtures_;
    Rigidbody* body_ = nullptr;  // the body it was built on (null: the static ground)
    Affine2 builtMap_;           // object-to-body map it was built with
    bool inWorld_ = false;
    bool removing_ = false;  // leaving the world: its exits go to the other party only
    bool kinematicSensor_ = false;
};

}  // namespace hh
