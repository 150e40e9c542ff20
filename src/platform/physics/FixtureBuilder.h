// Makes a collider's Box2D shapes on the body it belongs to, from the outline the collider describes
// (weeding out what Box2D would abort on), and sets a body's mass from its shapes.
#pragma once

#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace hh {

class PhysicsWorld::FixtureBuilder : public ShapeBuilder {
public:
    // Each shape made counts into `churn` (the world's measure of what it has made since its rebuild).
    explicit FixtureBuilder(uint64_t& churn) : churn_(churn) {}

    // The body a collider's shapes go on: the nearest one in the world at its object or above it
    // (null: the ground).
    static Rigidbody* desiredBody(const Collider* c);
    // The map from the collider's object to body `rb`'s frame (the world's, for the ground).
    static Affine2 mapFor(const Collider* c, const Rigidbody* rb);

    // Makes the collider's shapes on `body`, which is `rb`'s or, without one, the ground.
    void build(Collider* c, Rigidbody* rb, b2Body* body);
    // Takes the collider's shapes off their body; false when it had none.
    static bool destroy(Collider* c);

    // Mass stays as set; centre and inertia come from the body's shapes as if uniformly dense.
    static void applyMass(Rigidbody* rb);

    void circle(Vec2 center, float radius) override;
    void polygon(const Vec2* pts, int count) override;
    void chain(const Vec2* pts, int count, const Vec2* ghostStart, const Vec2* ghostEnd) override;
    void segment(Vec2 a, Vec2 b) override;

private:
    void add(const b2Shape& shape);

    uint64_t& churn_;
    b2Body* body_ = nullptr;
    Collider* collider_ = nullptr;
    b2FixtureDef def_;
    std::vector<b2Vec2> points_;
};

}  // namespace hh
