/*
 * Turns each object's local position, turn and scale into world values and back. Nothing is
 * cached: world values are worked out by walking up the parents on each call, so they can't go
 * stale but cost more the deeper the object sits. World setters convert into the parent's space
 * and store only local values. The ordinary setters end in changed(), which tells the components.
 */
#include "platform/Transform.h"

#include "platform/GameObject.h"

namespace hh {

// The product applies `o` first and this matrix second, so a parent's matrix belongs on the left.
Affine2 Affine2::operator*(const Affine2& o) const {
    Affine2 r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.t = apply(o.t);
    return r;
}

Affine2 Affine2::inverse() const {
    float det = determinant();
    Affine2 r;
    // A matrix flattened by a zero scale has no inverse; a default Affine2 is returned instead of
    // dividing by zero.
    if (det == 0) return r;
    float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Undoes the translation in the already inverted axes. With scale 2 and t.x 4, r.a is 0.5 and
    // r.t.x is -2, so world x 6 goes back to 1.
    r.t = Vec2(-(r.a * t.x + r.c * t.y), -(r.b * t.x + r.d * t.y));
    return r;
}

Affine2 Transform::localMatrix() const {
    // Scale, then the foreshortening of the x and y turns (cos 180 = -1 is a flip), then the turn
    // about the screen axis, then the translation.
    float sx = localScale_.x * std::cos(localEuler_.y * kDegToRad);
    float sy = localScale_.y * std::cos(localEuler_.x * kDegToRad);
    float r = localEuler_.z * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    Affine2 m;
    m.a = cs * sx;
    m.b = sn * sx;
    m.c = -sn * sy;
    m.d = cs * sy;
    m.t = localPosition_.xy();
    return m;
}

Affine2 Transform::localToWorld() const {
    Affine2 m = localMatrix();
    for (GameObject* p = owner_->parent(); p; p = p->parent())
        m = p->transform.localMatrix() * m;
    return m;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    changed();
}

void Transform::setLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    changed();
}

void Transform::setLocalScale(Vec2 s) {
    localScale_ = s;
    changed();
}

// Depth is the plain sum of the local z values, untouched by any parent's scale or turn; only x
// and y go through the matrices.
Vec3 Transform::position() const {
    float z = localPosition_.z;
    for (GameObject* p = owner_->parent(); p; p = p->parent())
        z += p->transform.localPosition_.z;
    GameObject* parent = owner_->parent();
    Vec2 xy = parent ? parent->transform.localToWorld().apply(localPosition_.xy()) : localPosition_.xy();
    return {xy, z};
}

void Transform::setPosition(Vec3 p) {
    GameObject* parent = owner_->parent();
    if (!parent) {
        localPosition_ = p;
    } else {
        Vec2 local = parent->transform.localToWorld().inverse().apply(p.xy());
        localPosition_ = Vec3(local, p.z - parent->transform.position().z);
    }
    changed();
}

// Adds up the z angles without wrapping them, so 270 under a parent at 180 gives 450. Flips and
// scales are not considered.
float Transform::rotation() const {
    float r = localEuler_.z;
    for (GameObject* p = owner_->parent(); p; p = p->parent())
        r += p->transform.localEuler_.z;
    return r;
}

void Transform::setRotation(float zDegrees) {
    float parentRotation = owner_->parent() ? owner_->parent()->transform.rotation() : 0.0f;
    localEuler_.z = zDegrees - parentRotation;
    changed();
}

// Multiplies the scales axis by axis and ignores z turns: under a parent scaled (2, 1), an
// unscaled child turned by 90 degrees still reports (2, 1). A flip shows as a negative factor.
Vec2 Transform::lossyScale() const {
    Vec2 s{localScale_.x * std::cos(localEuler_.y * kDegToRad),
           localScale_.y * std::cos(localEuler_.x * kDegToRad)};
    for (GameObject* p = owner_->parent(); p; p = p->parent()) {
        const Transform& t = p->transform;
        s.x *= t.localScale_.x * std::cos(t.localEuler_.y * kDegToRad);
        s.y *= t.localScale_.y * std::cos(t.localEuler_.x * kDegToRad);
    }
    return s;
}

Vec2 Transform::up() const {
    Vec2 v = localToWorld().applyVector({0, 1});
    float l = v.length();
    // A zero scale can shrink the vector to nothing; plain up then stands in, avoiding a division
    // by zero.
    return l > 0 ? v / l : Vec2(0, 1);
}

// Unlike the other setters this doesn't call changed(), so a pose coming from physics triggers no
// onTransformChanged. Depth, the x and y turns and the scale stay as they were.
void Transform::setPoseFromPhysics(Vec2 worldPosition, float worldZDegrees) {
    GameObject* parent = owner_->parent();
    if (!parent) {
        localPosition_.x = worldPosition.x;
        localPosition_.y = worldPosition.y;
        localEuler_.z = worldZDegrees;
        return;
    }
    Vec2 local = parent->transform.localToWorld().inverse().apply(worldPosition);
    localPosition_.x = local.x;
    localPosition_.y = local.y;
    localEuler_.z = worldZDegrees - parent->transform.rotation();
}

// Runs through the hierarchy because moving an object also moves its children in the world.
// Components not yet created or already destroyed are passed over.
void Transform::changed() {
    owner_->forEachInHierarchy([](GameObject& o) {
        for (const auto& c : o.components())
            if (c->engineState().created && !c->engineState().destroyed) c->onTransformChanged();
    });
}

}  // namespace hh
