// Shapes that Box2D would abort on (chain points closer than its slop, collinear or tiny outlines,
// zero sizes) are cleaned or skipped, and what remains still holds a ball.
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/PolygonCollider.h"

namespace hh {
namespace {

class Shapes : public PhysicsTest {};

TEST_F(Shapes, CloseAndRepeatedGroundPointsAreDropped) {
    const std::vector<std::vector<Vec2>> lines = {
        {{-5, 0}, {-5, 0}, {0, 0}, {0.001f, 0}, {5, 0}},
        {{5, 0}, {4.999f, 0.001f}, {-5, 0}},
        {{-5, 0}, {-4.996f, 0}, {-4.992f, 0}, {-4.988f, 0}, {5, 0}},  // each step under the slop
        {{-60, 0}, {60, 0}},                                          // one long span, split into pieces
    };
    for (const auto& pts : lines) {
        Engine fresh{EngineConfig{true}};
        GameObject* g = GameObject::create("earth");
        auto* e = g->addComponent<EdgeCollider>();
        e->setPoints(pts);
        EXPECT_TRUE(e->inWorld());
        Rigidbody* r = ball("wheel", {0, 2}, 1);
        step(120);
        EXPECT_NEAR(r->position().y, 1, 0.02f) << pts.size() << " points";
    }
}

TEST_F(Shapes, DegenerateShapesAreSkippedWithoutHarm) {
    GameObject* o = GameObject::create("junk");
    auto* rb = o->addComponent<Rigidbody>();
    rb->setMass(3);
    o->addComponent<PolygonCollider>()->setPoints({{0, 0}, {1, 0}, {2, 0}});            // collinear
    o->addComponent<PolygonCollider>()->setPoints({{0, 0}, {0.001f, 0}, {0, 0.001f}});  // tiny
    o->addComponent<BoxCollider>()->setSize({0, 1});
    o->addComponent<CircleCollider>()->setRadius(0);
    auto* edge = o->addComponent<EdgeCollider>();
    edge->setPoints({{0, 0}, {0.001f, 0}});
    step(5);
    EXPECT_FLOAT_EQ(rb->mass(), 3);
    EXPECT_LT(rb->velocity().y, 0);  // still a falling body with its mass
}

TEST_F(Shapes, ConcavePolygonHoldsABallInItsNotch) {
    GameObject* o = GameObject::create("cradle");
    // A U shape: the ball must land in the notch, not on a hull over it.
    o->addComponent<PolygonCollider>()->setPoints(
        {{-3, 0}, {3, 0}, {3, 3}, {1, 3}, {1, 1}, {-1, 1}, {-1, 3}, {-3, 3}});
    Rigidbody* r = ball("ball", {0, 5}, 0.5f);
    step(150);
    EXPECT_NEAR(r->position().y, 1.5f, 0.03f);
}

}  // namespace
}  // namespace hh
