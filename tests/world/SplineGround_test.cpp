// The ground strip: the curve passes through its points with the given tangents, the mesh is closed
// below, the edge collider follows the curve when asked, a dropped wheel rests on it from above, and
// collider copies with offsets sit where they are put.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/world/SplineGround.h"

namespace hh {
namespace {

// Builds one ground strip and checks it as a curve, as a mesh and as something bodies land on.
// road() lays three spans over four points and refreshes, which fills the mesh and the edge
// collider that the tests then read. The drop tests advance the engine with steps() and compare
// where a body ends up with surfaceHeight() or distanceToSurface(). The engine is declared first
// because members initialise in order, so it exists before the strip's object is created.
class Ground : public ::testing::Test {
protected:
    Engine engine{EngineConfig{true}};
    GameObject* earth = GameObject::create("earth");
    SplineGround* g = earth->addComponent<SplineGround>();

    void road() {
        g->insertPoint(0, {0, 0, 0});
        g->insertPoint(1, {12, 3, 0});
        g->insertPoint(2, {25, -1, 0});
        g->insertPoint(3, {40, 2, 0});
        // Point 0 is left out and keeps its default tangent mode, which is why the curve test asks
        // for the mode before checking how a span leaves.
        for (int i = 1; i < 4; ++i) {
            g->setTangentMode(i, TangentMode::Continuous);
            g->setLeftTangent(i, {-3, 0, 0});
            // Same direction as the left tangent but shorter, about 2.31 against 3, so the slope
            // is continuous at a point while the speed along the curve changes.
            g->setRightTangent(i, {3 / 1.3f, 0, 0});
        }
        g->setTangentsEnabled(true);
        g->setColliderFollowsSpline(true);
        // Comes last: the collider is only rewritten by a refresh made while the follow flag is
        // on.
        g->refresh();
    }

    // Shortest distance from p to the strip's surface line.
    float distanceToSurface(Vec2 p) const {
        const auto& s = g->mesh().surface;
        float best = 1e9f;
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            Vec2 a = s[i], d = s[i + 1] - s[i];
            // Projects p onto the segment and clamps to its ends. With a = (0, 0), d = (4, 0) and
            // p = (6, 3), t is 24 / 16 = 1.5, clamped to 1, so the distance is taken to (4, 0).
            float t = std::clamp((p - a).dot(d) / d.dot(d), 0.0f, 1.0f);
            best = std::min(best, (a + d * t - p).length());
        }
        return best;
    }

    static void steps(int n) {
        for (int i = 0; i < n; ++i)
            Engine::current().runFrame(0.02);
    }
};

TEST_F(Ground, CurvePassesThroughItsPointsWithTheGivenTangents) {
    road();
    // Step for the one-sided differences below. On this road the curve's bend puts them off by at
    // most about 0.022, inside the 0.05 tolerance; a much smaller step would let float rounding
    // dominate.
    const float h = 1e-3f;
    for (int s = 0; s + 1 < g->pointCount(); ++s) {
        Vec2 a = g->position(s).xy(), b = g->position(s + 1).xy();
        EXPECT_NEAR((g->evaluate(s, 0) - a).length(), 0, 1e-5) << s;
        EXPECT_NEAR((g->evaluate(s, 1) - b).length(), 0, 1e-4) << s;
        // A cubic leaves with 3 × the right tangent and arrives with 3 × the left one reversed.
        Vec2 out = (g->evaluate(s, h) - g->evaluate(s, 0)) / h;
        Vec2 in = (g->evaluate(s, 1) - g->evaluate(s, 1 - h)) / h;
        Vec2 wantOut = g->tangentMode(s) == TangentMode::Linear ? Vec2{} : g->rightTangent(s).xy() * 3;
        Vec2 wantIn = g->leftTangent(s + 1).xy() * -3;
        if (g->tangentMode(s) != TangentMode::Linear) {
            EXPECT_NEAR(out.x, wantOut.x, 0.05f) << s;
            EXPECT_NEAR(out.y, wantOut.y, 0.05f) << s;
        }
        EXPECT_NEAR(in.x, wantIn.x, 0.05f) << s;
        EXPECT_NEAR(in.y, wantIn.y, 0.05f) << s;
    }
}

TEST_F(Ground, WithoutTangentsSpansAreStraight) {
    road();
    g->setTangentsEnabled(false);
    // Halfway between (12, 3) and (25, -1). No refresh is needed, as evaluate() already heeds the
    // switch.
    Vec2 mid = g->evaluate(1, 0.5f);
    EXPECT_NEAR(mid.x, 18.5f, 1e-4);
    EXPECT_NEAR(mid.y, 1, 1e-4);
}

TEST_F(Ground, MeshIsClosedDownToTheLowestPointAndTheColliderFollows) {
    road();
    const GroundMesh& m = g->mesh();
    // Neighbouring spans share their end point, so three spans give three times the detail plus
    // one closing point.
    ASSERT_EQ(m.surface.size(), static_cast<size_t>(3 * SplineGround::kCurveDetail + 1));
    float lowest = m.surface.front().y;
    for (Vec2 p : m.surface)
        lowest = std::min(lowest, p.y);
    EXPECT_FLOAT_EQ(m.bottom, lowest);
    // Point 2 lies on the curve at y = -1, so the lowest sample can't be higher than that, bar
    // rounding.
    EXPECT_LT(m.bottom, -1 + 1e-4f);
    // Two triangles, six indices, for each segment of the surface line.
    EXPECT_EQ(m.triangles.size(), (m.surface.size() - 1) * 6);
    for (uint32_t i : m.triangles) {
        ASSERT_LT(i, m.vertices.size());
        EXPECT_GE(m.vertices[i].y, m.bottom);
    }
    EdgeCollider* edge = g->edgeCollider();
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->points(), m.surface);
    // Without the follow flag a refresh leaves the collider alone.
    g->setColliderFollowsSpline(false);
    g->insertPoint(4, {60, 0, 0});
    g->refresh();
    EXPECT_EQ(edge->points().size(), 3 * SplineGround::kCurveDetail + 1u);
    EXPECT_EQ(g->mesh().surface.size(), 4 * SplineGround::kCurveDetail + 1u);
}

TEST_F(Ground, DroppedWheelRestsOnTheStripFromAbove) {
    road();
    struct Case {
        float x, dropSpeed;
    };
    // The drops cover all three spans. At 100 units per second the wheel moves 2 units in a 0.02 s
    // frame, more than its 1.8 diameter, so it could skip the line if contact were only looked for
    // at the frame's end.
    for (Case c : {Case{6, 0}, Case{18, 25}, Case{31, 60}, Case{38, 100}}) {
        GameObject* w = GameObject::create("wheel");
        float y0;
        ASSERT_TRUE(g->surfaceHeight(c.x, y0));
        w->transform.setPosition(Vec3(c.x, y0 + 4, 0));
        auto* rb = w->addComponent<Rigidbody>();
        rb->setMass(40);
        w->addComponent<CircleCollider>()->setRadius(0.9f);
        rb->setConstraints(RigidbodyConstraints::FreezeRotation);  // sits on slopes instead of rolling
        rb->setVelocity({0, -c.dropSpeed});
        float lowest = 1e9f, ground = 0;
        for (int i = 0; i < 200; ++i) {
            steps(1);
            Vec2 p = rb->position();
            ASSERT_TRUE(g->surfaceHeight(p.x, ground)) << "left the strip at " << p.x;
            // Keeps the worst clearance of the whole fall, so a wheel that dips through and is
            // pushed back out still fails.
            lowest = std::min(lowest, p.y - 0.9f - ground);
        }
        EXPECT_GT(lowest, -0.02f) << "dropped at " << c.x << " at " << c.dropSpeed;
        // On a slope the wheel touches beside its lowest point, so its resting height is judged by
        // the shortest distance to the line, not the vertical gap.
        EXPECT_NEAR(distanceToSurface(rb->position()) - 0.9f, 0, 0.02f)
            << "dropped at " << c.x << " at " << c.dropSpeed;
        EXPECT_NEAR(rb->velocity().length(), 0, 0.05f);
        w->setActive(false);
    }
}

TEST_F(Ground, ColliderCopiesWithOffsetsSitWhereTheyArePut) {
    road();
    struct Case {
        const char* name;
        Vec2 offset;
    };
    for (Case c : {Case{"bodyCollisionColl", {0, 0.11f}}, Case{"wheelCollisionColl", {0, -0.145f}},
                   Case{"loadedColl", {0, 0.12f}}, Case{"raised", {0, 5}}}) {
        // A new engine for each case keeps earlier copies and balls out of the drop; the fixture's
        // strip is only read for its points and heights.
        Engine fresh{EngineConfig{true}};
        GameObject* copy = GameObject::create(c.name);
        copy->transform.setPosition(Vec3(100, 0, 0));  // where the strip object would stand
        auto* e = copy->addComponent<EdgeCollider>();
        e->setPoints(g->edgeCollider()->points());
        e->setOffset(c.offset);
        // The offset is held apart from the points, which must read back unshifted.
        EXPECT_EQ(e->points(), g->edgeCollider()->points());
        // A ball dropped on the copy rests on the strip's line moved by the object and the offset.
        float x = 18, ground;
        ASSERT_TRUE(g->surfaceHeight(x, ground));
        GameObject* w = GameObject::create("ball");
        w->transform.setPosition(Vec3(100 + x, ground + c.offset.y + 2, 0));
        auto* rb = w->addComponent<Rigidbody>();
        w->addComponent<CircleCollider>()->setRadius(0.5f);
        steps(150);
        float landed;
        // The ball is free to roll, so the height is looked up where it ended, less the object's
        // 100, not at the starting x.
        ASSERT_TRUE(g->surfaceHeight(rb->position().x - 100, landed));
        // A vertical check suits near-level ground only: a 20 degree slope would add 0.5 / cos 20°
        // - 0.5, about 0.032, and exceed the tolerance.
        EXPECT_NEAR(rb->position().y - 0.5f, landed + c.offset.y, 0.03f) << c.name;
    }
}

}  // namespace
}  // namespace hh
