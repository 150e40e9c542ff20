// Position, rotation and scale of a scene object, local to its parent, with the world values derived.
//
// Rotation is Euler angles in degrees: z turns about the screen axis (counter-clockwise positive);
// x and y turn about the horizontal and vertical axes, which in a side view only foreshorten, so
// 180 about y mirrors an image left to right and 180 about x flips it upside down.
#pragma once

#include "platform/Math.h"

namespace hh {

class GameObject;

// A 2D affine map: p' = m * p + t.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1;  // column-major 2x2: [a c; b d]
    Vec2 t;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + t.x, b * p.x + d * p.y + t.y}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;
    Affine2 inverse() const;
    float determinant() const { return a * d - b * c; }
};

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Vec3 localEulerAngles() const { return localEuler_; }
    Vec2 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalEulerAngles(Vec3 e);
    void setLocalRotation(float zDegrees) { setLocalEulerAngles({localEuler_.x, localEuler_.y, zDegrees}); }
    void setLocalScale(Vec2 s);

    // World values.
    Vec3 position() const;
    void setPosition(Vec3 p);
    void setPosition(Vec2 p) { setPosition(Vec3(p, position().z)); }
    // World rotation about the screen axis, in degrees (sum of the z angles up the hierarchy).
    float rotation() const;
    void setRotation(float zDegrees);
    // The product of the scales up the hierarchy, flips included as negative factors.
    Vec2 lossyScale() const;

    // Local-to-world map (scale, flip, rotation, translation, then the parent's).
    Affine2 localToWorld() const;
    Affine2 localMatrix() const;
    Vec2 transformPoint(Vec2 local) const { return localToWorld().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return localToWorld().inverse().apply(world); }
    Vec2 up() const;  // world direction of the local y axis, unit length

    // For the physics layer: write back a body's pose without telling the components.
    void setPoseFromPhysics(Vec2 worldPosition, float worldZDegrees);
    // For drawing bodies between physics steps: puts the local position and angles back exactly as
    // they were read, without telling the components.
    void restoreLocalPose(Vec3 localPosition, Vec3 localEuler) {
        localPosition_ = localPosition;
        localEuler_ = localEuler;
    }

private:
    void changed();

    GameObject* owner_;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec2 localScale_{1, 1};
};

}  // namespace hh
