#include "platform/physics/FixtureBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/GameObject.h"
#include "platform/physics/Box2dGlue.h"
#include "platform/physics/Rigidbody.h"

namespace hh {
namespace {

// Box2D aborts on chain points closer than its linear slop (0.005); keep a small margin.
constexpr float kMinPointGap = 0.0055f;
// Long static segments are split: Box2D is happiest with pieces well under 50 units.
constexpr float kMaxSegment = 40.0f;

// The pose of a body's object: rotation and translation, no scale.
Affine2 bodyFrame(const Rigidbody* rb) {
    Affine2 m;
    if (!rb) return m;
    const Transform& t = rb->gameObject->transform;
    float r = t.rotation() * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    m.a = cs;
    m.b = sn;
    m.c = -sn;
    m.d = cs;
    m.t = t.position().xy();
    return m;
}

}  // namespace

Rigidbody* PhysicsWorld::FixtureBuilder::desiredBody(const Collider* c) {
    for (GameObject* o = c->gameObject; o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->body_) return rb;
    return nullptr;
}

Affine2 PhysicsWorld::FixtureBuilder::mapFor(const Collider* c, const Rigidbody* rb) {
    return bodyFrame(rb).inverse() * c->gameObject->transform.localToWorld();
}

void PhysicsWorld::FixtureBuilder::build(Collider* c, Rigidbody* rb, b2Body* body) {
    body_ = body;
    collider_ = c;
    toBody = mapFor(c, rb);
    Vec2 s = c->gameObject->transform.lossyScale();
    radiusScale = std::max(std::fabs(s.x), std::fabs(s.y));
    def_ = b2FixtureDef();
    def_.density = 0;  // the body's mass is set by applyMass
    def_.friction = c->friction_;
    def_.restitution = c->bounciness_;
    def_.isSensor = c->isTrigger_;
    def_.filter.groupIndex = static_cast<int16>(c->group_);
    def_.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixtures_.clear();
    c->buildShapes(*this);
    c->body_ = rb;
    c->builtMap_ = toBody;
    c->inWorld_ = true;
}

bool PhysicsWorld::FixtureBuilder::destroy(Collider* c) {
    if (c->fixtures_.empty()) return false;
    b2Body* body = c->fixtures_.front()->GetBody();
    for (b2Fixture* f : c->fixtures_)
        body->DestroyFixture(f);
    c->fixtures_.clear();
    return true;
}

void PhysicsWorld::FixtureBuilder::add(const b2Shape& shape) {
    def_.shape = &shape;
    collider_->fixtures_.push_back(body_->CreateFixture(&def_));
    churn_ += 1;
}

void PhysicsWorld::FixtureBuilder::circle(Vec2 center, float radius) {
    b2CircleShape s;
    s.m_p = toB2(toBody.apply(center));
    s.m_radius = radius * radiusScale;
    if (!(s.m_radius > 0) || !std::isfinite(s.m_radius)) return;
    add(s);
}

void PhysicsWorld::FixtureBuilder::polygon(const Vec2* pts, int count) {
    if (count < 3 || count > b2_maxPolygonVertices) return;
    points_.clear();
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < count; ++i) {
        b2Vec2 v = toB2(toBody.apply(pts[i]));
        bool unique = std::isfinite(v.x) && std::isfinite(v.y);
        for (const b2Vec2& q : points_)
            if (b2DistanceSquared(v, q) < weld * weld) unique = false;
        if (unique) points_.push_back(v);
    }
    if (points_.size() < 3) return;
    float area = 0;
    for (size_t i = 0, j = points_.size() - 1; i < points_.size(); j = i++)
        area += b2Cross(points_[j], points_[i]);
    // Collinear or tiny outlines make Box2D's hull fail, which aborts.
    if (std::fabs(area) * 0.5f < 4 * b2_linearSlop * b2_linearSlop) return;
    b2PolygonShape s;
    s.Set(points_.data(), static_cast<int32>(points_.size()));
    add(s);
}

void PhysicsWorld::FixtureBuilder::chain(const Vec2* pts, int count, const Vec2* ghostStart,
                                         const Vec2* ghostEnd) {
    points_.clear();
    for (int i = 0; i < count; ++i) {
        b2Vec2 v = toB2(toBody.apply(pts[i]));
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
        if (!points_.empty()) {
            b2Vec2 last = points_.back();
            float len = b2Distance(v, last);
            if (len <= kMinPointGap) continue;
            int pieces = static_cast<int>(std::ceil(len / kMaxSegment));
            for (int k = 1; k < pieces; ++k) {
                float t = static_cast<float>(k) / static_cast<float>(pieces);
                points_.push_back(last + t * (v - last));
            }
        }
        points_.push_back(v);
    }
    if (points_.size() < 2) return;
    b2Vec2 gs = ghostStart ? toB2(toBody.apply(*ghostStart)) : 2.0f * points_.front() - points_[1];
    b2Vec2 ge =
        ghostEnd ? toB2(toBody.apply(*ghostEnd)) : 2.0f * points_.back() - points_[points_.size() - 2];
    // Box2D's chain edges are solid on their right: a line running towards +x would be solid
    // from below and let wheels through. Run it towards -x so it holds from above.
    if (points_.back().x > points_.front().x) {
        std::reverse(points_.begin(), points_.end());
        std::swap(gs, ge);
    }
    b2ChainShape s;
    s.CreateChain(points_.data(), static_cast<int32>(points_.size()), gs, ge);
    add(s);
}

void PhysicsWorld::FixtureBuilder::segment(Vec2 a, Vec2 b) {
    b2Vec2 p = toB2(toBody.apply(a)), q = toB2(toBody.apply(b));
    if (b2Distance(p, q) <= kMinPointGap) return;
    b2EdgeShape s;
    s.SetTwoSided(p, q);
    add(s);
}

// Fixtures carry no density and the sums are made here: Box2D's own pass works in float and aborts
// when a small collider sits far from its body's origin (the inertia about the centre vanishes in
// the rounding); here the centre's share is taken off in double and what Box2D keeps stays positive.
void PhysicsWorld::FixtureBuilder::applyMass(Rigidbody* rb) {
    b2Body* b = rb->body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    double m0 = 0, cx = 0, cy = 0, i0 = 0;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData fm;
        f->GetShape()->ComputeMass(&fm, 1.0f);
        m0 += fm.mass;
        cx += static_cast<double>(fm.mass) * fm.center.x;
        cy += static_cast<double>(fm.mass) * fm.center.y;
        i0 += fm.I;  // about the body origin
    }
    constexpr float kMaxMass = 1e30f;
    float m = rb->mass_ > 0 ? std::min(rb->mass_, kMaxMass) : 1e-4f;
    b2MassData md;
    md.mass = m;
    md.center.SetZero();
    md.I = 0;
    if (m0 > 0) {
        cx /= m0;
        cy /= m0;
        double cc = cx * cx + cy * cy;
        double aboutCenter = std::max(0.0, i0 - m0 * cc) * m / m0;
        md.center.Set(static_cast<float>(cx), static_cast<float>(cy));
        // Box2D stores I − M·|c|², computed in float: nudge I up until that stays positive.
        float shift = m * b2Dot(md.center, md.center);
        float inertia = static_cast<float>(aboutCenter + m * cc);
        if (std::isfinite(inertia) && std::isfinite(shift)) {
            for (int k = 0; k < 64 && !(inertia - shift > 0); ++k)
                inertia = std::nextafter(inertia, std::numeric_limits<float>::infinity());
            if (inertia - shift > 0) md.I = std::nextafter(inertia, std::numeric_limits<float>::infinity());
        }
    }
    b->SetMassData(&md);
}

}  // namespace hh
