// The test road builder: its own truck table and level rule, the widening multipliers, heights and
// tangents by the step's length, a decoration on every fourth point, and building step by step.
#include "terrain/TestCreatRoad.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/world/SplineGround.h"
#include "support/HeadlessEngine.h"

namespace {

using hh::GameObject;

TEST(TestRoadSettings, TruckTableLevelRuleAndMultipliers) {
    struct Case {
        const char* car;
        const char* level;
        float AddX, AddY;
        int32_t allPoint;
        float highX, lowX, highY, lowY;
    } cases[] = {
        // Level (01) clears the additions and keeps the length.
        {"car01", "Level (01)", 1, 1, 650, 2.5f, 1.4f, 2, 1},
        // Level (03): additions grow by /11.5 and /10, the length by 650 / 9 = 72.
        {"car01", "Level (03)", 1, 1, 722, 2.5f + 0.3f * (1 + 1 / 11.5f),
         1.4f + 0.3f * (1 + 1 / 11.5f) / 3.2f, 2 + 0.33f, 1 + 0.33f / 2.5f},
        // The multipliers scale the widening only.
        {"car04", "Level (02)", 2, 0, 880, 3.7f + 2 * 0.65f, 2.8f + 2 * 0.65f / 3.2f, 1.4f, 0.7f},
        // A truck outside the table leaves the values (all 0 here) and scales nothing.
        {"car11", "Level (05)", 1, 1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.car) + " " + c.level);
        TestCreatRoad g;
        g.car = c.car;
        g.level = c.level;
        g.AddX = c.AddX;
        g.AddY = c.AddY;
        g.SetUp();
        EXPECT_EQ(g.allPoint, c.allPoint);
        EXPECT_NEAR(g.high_X, c.highX, 1e-4);
        EXPECT_NEAR(g.low_X, c.lowX, 1e-4);
        EXPECT_NEAR(g.high_Y, c.highY, 1e-4);
        EXPECT_NEAR(g.low_Y, c.lowY, 1e-4);
    }
}

class TestRoad : public hh::test::HeadlessEngineTest {
protected:
    GameObject* earth = GameObject::create("earth");
    hh::SplineGround* ground = earth->addComponent<hh::SplineGround>();
    GameObject* trees = GameObject::create("trees");
    TestCreatRoad* road = nullptr;

    void SetUp() override {
        ground->insertPoint(0, {-20, -150, 0});
        ground->insertPoint(1, {-20, 0, 0});
        ground->insertPoint(2, {0, 0, 0});
        ground->insertPoint(3, {10, -150, 0});  // the strip's closing point stays after the road
    }
    void make(const char* car, const char* level, uint64_t seed, bool enabled = true) {
        hh::Random::seed(seed);
        GameObject* o = GameObject::create("TestCreatRoad");
        if (!enabled) o->setActive(false);
        road = o->addComponent<TestCreatRoad>();
        road->car = car;
        road->level = level;
        road->spriteShapeCon = ground;
        road->trees = trees;
        GameObject* templ = GameObject::create("grass");
        templ->addComponent<hh::SpriteRenderer>()->sprite = "level/grass.svg";
        templ->setActive(false);
        for (int k = 0; k < 10; ++k)
            road->grassAndTree[static_cast<size_t>(k)] = templ;
    }
};

// car06 on Level (04): steps of about 5 to 7.6, so the rule's bands from 5 up and, once a step was
// longer than 3, the level road's second draw.
TEST_F(TestRoad, HeightsAndTangentsFollowTheStep) {
    make("car06", "Level (04)", 9);
    frames(400);
    ASSERT_TRUE(road->finished());
    EXPECT_TRUE(hh::Log::contains("Earth Complate"));
    const int lastRandom = road->AddPoint - 2;
    const float lowY = road->low_Y, highY = road->high_Y;
    // The first point: drawn from [low_X, high_X], its height and tangent by its band, the tangent
    // shortened by 1.5 (no step before it).
    hh::Vec3 first = ground->position(3);
    ASSERT_GE(first.x, road->low_X);
    ASSERT_LE(first.x, road->high_X);
    const float t = -ground->leftTangent(3).x * 1.5f;
    if (first.x < 6.5f) {
        EXPECT_GE(first.y, lowY / -1.5f - 1e-4f);
        EXPECT_LE(first.y, highY / 1.3f + 1e-4f);
        EXPECT_GE(t, 1.8f - 1e-4f);
        EXPECT_LE(t, 2.8f + 1e-4f);
    } else {
        EXPECT_GE(first.y, -lowY - 1e-4f);
        EXPECT_LE(first.y, highY + 1e-4f);
        EXPECT_GE(t, 2 - 1e-4f);
        EXPECT_LE(t, 3.2f + 1e-4f);
    }
    // Later points: the second draw, tangents at full length within the bands' [1.8, 3.2].
    for (int i = 4; i <= lastRandom; ++i) {
        SCOPED_TRACE(i);
        hh::Vec3 p = ground->position(i), q = ground->position(i - 1);
        EXPECT_GE(p.x - q.x, road->lastPo_x - 1e-3f);
        EXPECT_LE(p.x - q.x, road->high_X + 1e-3f);
        EXPECT_GE(p.y, lowY / -2.2f - 1e-4f);
        EXPECT_LE(p.y, highY * 0.5f + 1e-4f);
        EXPECT_GE(-ground->leftTangent(i).x, 1.8f - 1e-4f);
        EXPECT_LE(-ground->leftTangent(i).x, 3.2f + 1e-4f);
        EXPECT_NEAR(ground->rightTangent(i).x, -ground->leftTangent(i).x / 1.3f, 1e-4);
    }
    EXPECT_GT(ground->position(lastRandom).x, static_cast<float>(road->allPoint));
    EXPECT_LE(ground->position(lastRandom - 1).x, static_cast<float>(road->allPoint));
    // The run-out and the drop, as on the level's road.
    hh::Vec3 e = ground->position(lastRandom), run = ground->position(lastRandom + 1);
    EXPECT_FLOAT_EQ(run.x, e.x + 70);
    EXPECT_FLOAT_EQ(ground->position(road->AddPoint).y, -150);
    EXPECT_EQ(ground->tangentMode(road->AddPoint), hh::TangentMode::Broken);
    EXPECT_TRUE(ground->colliderFollowsSpline());
    // Every fourth point has its decoration, just above the point.
    const int points = lastRandom - 2;
    EXPECT_EQ(static_cast<int>(trees->childCount()), (points + 3) / 4);
    hh::Vec3 d = trees->child(1)->transform.localPosition();
    EXPECT_FLOAT_EQ(d.x, ground->position(7).x);
    EXPECT_FLOAT_EQ(d.y, ground->position(7).y + 0.2f);
}

// car01's steps stay below 3: the bands from "below 2" to "2.5 to 3" give the heights, and every
// tangent after the first is shortened by 1.5 as the previous step was under 3.
TEST_F(TestRoad, ShortStepsStayNearlyFlat) {
    make("car01", "Level (01)", 4);
    frames(600);
    ASSERT_TRUE(road->finished());
    for (int i = 3; i <= road->AddPoint - 2; ++i) {
        SCOPED_TRACE(i);
        const float step = ground->position(i).x - ground->position(i - 1).x;
        const float h = ground->position(i).y, tangent = -ground->leftTangent(i).x * 1.5f;
        ASSERT_GE(step, 1.4f - 1e-3f);
        ASSERT_LE(step, 2.5f + 1e-3f);
        if (step < 2) {
            EXPECT_LE(std::abs(h), 2 / 5.0f + 1e-4f);
            EXPECT_GE(tangent, 0.5f - 1e-4f);
            EXPECT_LE(tangent, 1 + 1e-4f);
        } else if (step < 2.5f) {
            EXPECT_LE(std::abs(h), 0.5f + 1e-4f);
            EXPECT_GE(tangent, 1 - 1e-4f);
            EXPECT_LE(tangent, 1.4f + 1e-4f);
        }
    }
}

// Built by hand: each call adds exactly one point, the call after the length is reached finishes
// the road, and later calls change nothing.
TEST_F(TestRoad, OneStepPerCall) {
    make("car02", "Level (01)", 2, false);
    road->Creat_1_Point();
    EXPECT_EQ(ground->pointCount(), 5);
    EXPECT_EQ(road->AddPoint, 3);
    int calls = 1;
    while (!(road->last > static_cast<float>(road->allPoint)) && calls < 2000) {
        road->Creat_1_Point();
        ++calls;
        ASSERT_EQ(ground->pointCount(), 4 + calls);
    }
    EXPECT_FALSE(road->finished());
    road->Creat_1_Point();
    EXPECT_TRUE(road->finished());
    const int points = ground->pointCount();
    EXPECT_EQ(points, 4 + calls + 2);
    road->Creat_1_Point();
    EXPECT_EQ(ground->pointCount(), points);
}

}  // namespace
