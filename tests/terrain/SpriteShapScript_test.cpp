// The road generator on fixed seeds: the truck's and level's settings, the ranges of the first and
// later points, the last random point, the flag and the run-out, and the road-end values.
#include <gtest/gtest.h>

#include "level/GameOver.h"
#include "level/LevelsEnvaroment.h"
#include "level/rangeKm.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/world/SplineGround.h"
#include "progress/SAVEandLOAD.h"
#include "support/HeadlessEngine.h"
#include "terrain/SpriteShapScript.h"

namespace {

using hh::GameObject;

struct Row {
    const char* truck;
    const char* level;
    int32_t allPoint;
};

// allPoint per truck and level: the truck's length plus the level's share (integer division).
const Row kLengths[] = {
    {"car01", "Level (01)", 1001}, {"car01", "Level (02)", 1100}, {"car01", "Level (03)", 1111},
    {"car01", "Level (09)", 1125}, {"car01", "Level (11)", 1142}, {"car01", "Level (12)", 1166},
    {"car07", "Level (01)", 1151}, {"car07", "Level (02)", 1265}, {"car07", "Level (04)", 1277},
    {"car10", "Level (10)", 1293}, {"car10", "Level (12)", 1341}, {"car05", "Level (05)", 1111},
};

TEST(RoadSettings, AllPointPerTruckAndLevel) {
    for (const Row& r : kLengths) {
        SpriteShapScript g;
        g.ApplyTruck(std::string(r.truck));
        g.ApplyLevel(r.level);
        EXPECT_EQ(g.allPoint, r.allPoint) << r.truck << r.level;
    }
}

TEST(RoadSettings, Car01Level01Ranges) {
    SpriteShapScript g;
    g.ApplyTruck(std::string("car01"));
    g.ApplyLevel("Level (01)");
    g.Widen();
    EXPECT_EQ(g.allPoint, 1001);
    EXPECT_FLOAT_EQ(g.high_X, 22.25f);
    EXPECT_FLOAT_EQ(g.low_X, 12.75f);
    EXPECT_FLOAT_EQ(g.high_Y, 7.1f);
    EXPECT_NEAR(g.low_Y, 2.7777f, 1e-3);
}

TEST(RoadSettings, Car01Level03Additions) {
    SpriteShapScript g;
    g.ApplyTruck(std::string("car01"));
    g.ApplyLevel("Level (03)");
    EXPECT_FLOAT_EQ(g.add_X, 5 + 5 / 11.5f);
    EXPECT_FLOAT_EQ(g.add_Y, 2.2f);
}

TEST(RoadSettings, LevelsThatMultiplyAndDouble) {
    struct Case {
        const char* level;
        float addX, addY;  // from car06's 7 and 4
    } cases[] = {
        {"Level (05)", 7 + 7 / 9.5f, 4.5f},
        {"Level (06)", 7.875f, 4 + 4 / 6.7f},
        {"Level (10)", 8, 9},
        {"Level (11)", 7 + 7 / 6.5f, 8},
    };
    for (const Case& c : cases) {
        SpriteShapScript g;
        g.ApplyTruck(std::string("car06"));
        g.ApplyLevel(c.level);
        EXPECT_FLOAT_EQ(g.add_X, c.addX) << c.level;
        EXPECT_FLOAT_EQ(g.add_Y, c.addY) << c.level;
    }
}

TEST(RoadSettings, UnknownTruckAndLevelLeaveTheValues) {
    SpriteShapScript g;
    g.allPoint = 500;
    g.high_X = 9;
    g.ApplyTruck(std::string("car11"));
    g.ApplyTruck(std::nullopt);
    g.ApplyLevel("Level (13)");
    g.ApplyLevel("");
    EXPECT_EQ(g.allPoint, 500);
    EXPECT_FLOAT_EQ(g.high_X, 9);
}

// A level scene's road pieces: the store, the environment with its ground, flag and colliders, the
// distance meter and the game-over component the generator reports to.
class Road : public hh::test::HeadlessEngineTest {
protected:
    GameObject* storeObj = GameObject::create("SAVEandLoadScript");
    SAVEandLOAD* store = nullptr;
    GameObject* envObj = GameObject::create("earthAndSkyAllLevel");
    LevelsEnvaroment* env = nullptr;
    GameObject* all = GameObject::create("AllEnvaroment");
    GameObject* level = GameObject::create("level", all);
    GameObject* earth = GameObject::create("earth", level);
    GameObject* flag = GameObject::create("flag", earth);
    hh::SplineGround* ground = earth->addComponent<hh::SplineGround>();
    GameObject* trees = GameObject::create("trees");
    rangeKm* range = GameObject::create("body")->addComponent<rangeKm>();
    GameOver* over = GameObject::create("GameOver")->addComponent<GameOver>();
    SpriteShapScript* gen = nullptr;

    void SetUp() override {
        store = storeObj->addComponent<SAVEandLOAD>();
        flag->addComponent<hh::BoxCollider>();
        earth->addComponent<hh::EdgeCollider>();
        // The strip's start: two points before the road start at index 2, and its closing point.
        ground->insertPoint(0, {-40, -150, 0});
        ground->insertPoint(1, {-40, 0, 0});
        ground->insertPoint(2, {0, 0, 0});
        ground->insertPoint(3, {10, -150, 0});
        env = envObj->addComponent<LevelsEnvaroment>();
        env->saveAndLoad = store;
        env->AllEnvaroment = all;
        for (const char* n : {"bodyCollisionColl", "wheelCollisionColl", "loadedColl"}) {
            auto* c = GameObject::create(n)->addComponent<hh::EdgeCollider>();
            c->setTrigger(true);
            (n[0] == 'b'   ? env->bodyCollisionColl
             : n[0] == 'w' ? env->wheelCollisionColl
                           : env->loadedColl) = c;
        }
    }

    void build(const char* truck, const char* levelName, uint64_t seed) {
        store->carNameSelect = truck;
        store->levelSelected = std::string(truck) + levelName;
        hh::Random::seed(seed);
        GameObject* genObj = GameObject::create("roadMaker");
        GameObject* templ = GameObject::create("tree01");
        templ->addComponent<hh::SpriteRenderer>()->sprite = "level/tree.svg";
        templ->setActive(false);
        gen = genObj->addComponent<SpriteShapScript>();
        gen->levelsEnvaroment = env;
        gen->spriteShapeCon = ground;
        gen->trees = trees;
        for (int k = 0; k < 10; ++k)
            gen->grassAndTree[static_cast<size_t>(k)] = templ;
    }
};

TEST_F(Road, PointsFollowTheirRanges) {
    build("car01", "Level (01)", 7);
    frames(200);
    ASSERT_TRUE(gen->finished());
    const int lastRandom = gen->AddPoint - 2;
    // The first point: the first draw, a tangent shortened by 1.5.
    hh::Vec3 first = ground->position(3);
    EXPECT_GE(first.x, 12.75f);
    EXPECT_LE(first.x, 22.25f);
    EXPECT_GE(first.y, 2.7777f);
    EXPECT_LE(first.y, 7.1f);
    EXPECT_NEAR(ground->leftTangent(3).x, -(first.x / 3.5f) / 1.5f, 1e-3);
    for (int i = 4; i <= lastRandom; ++i) {
        hh::Vec3 p = ground->position(i), q = ground->position(i - 1);
        EXPECT_GE(p.x - q.x, 10 - 1e-3) << i;
        EXPECT_LE(p.x - q.x, 22.25f + 1e-3) << i;
        EXPECT_GE(p.y, -1.2627f) << i;
        EXPECT_LE(p.y, 3.55f + 1e-4) << i;
        EXPECT_EQ(ground->tangentMode(i), hh::TangentMode::Continuous);
        EXPECT_NEAR(ground->rightTangent(i).x, -ground->leftTangent(i).x / 1.3f, 1e-4);
    }
    // The last random point is the first beyond allPoint.
    EXPECT_GT(ground->position(lastRandom).x, 1001);
    EXPECT_LE(ground->position(lastRandom - 1).x, 1001);
}

TEST_F(Road, FlagRunOutAndDrop) {
    build("car03", "Level (04)", 11);
    frames(120);
    ASSERT_TRUE(gen->finished());
    const int n = gen->AddPoint;
    hh::Vec3 e = ground->position(n - 2), run = ground->position(n - 1), drop = ground->position(n);
    EXPECT_FLOAT_EQ(flag->transform.localPosition().x, e.x + 15);
    EXPECT_FLOAT_EQ(flag->transform.localPosition().y, e.y + 1.4f);
    EXPECT_FLOAT_EQ(run.x, e.x + 70);
    EXPECT_FLOAT_EQ(run.y, e.y);
    EXPECT_FLOAT_EQ(drop.x, run.x + gen->x);
    EXPECT_FLOAT_EQ(drop.y, -150);
    EXPECT_EQ(ground->tangentMode(n), hh::TangentMode::Broken);
    // The strip's own closing point stays after the new ones.
    EXPECT_EQ(ground->pointCount(), n + 2);
    EXPECT_TRUE(hh::Log::contains("Earth Complate"));
    EXPECT_TRUE(ground->colliderFollowsSpline());
    // The three contact lines copy the ground's collider.
    EXPECT_EQ(env->loadedColl->points(), ground->edgeCollider()->points());
    EXPECT_GT(env->bodyCollisionColl->pointCount(), 10u);
    // Road end values: the finish first, then after 3 s the target length stands.
    const float flagX = flag->transform.localPosition().x;
    EXPECT_FLOAT_EQ(range->MaxRangeRoad, flagX);
    EXPECT_FLOAT_EQ(range->AddRange, 1 / (flagX - 30));
    EXPECT_EQ(over->flagePositon_x, static_cast<float>(gen->allPoint));
    frames(200);
    EXPECT_FLOAT_EQ(range->MaxRangeRoad, static_cast<float>(gen->allPoint));
    EXPECT_FLOAT_EQ(range->AddRange, 1.0f / static_cast<float>(gen->allPoint - 15));
}

TEST_F(Road, RoadLengthGoesToTheMeterOfTheTruckBeingDriven) {
    // Every truck carries a meter; the hidden ones (made first, as car01 is) must not take the
    // road's length from the one being driven.
    range->gameObject->setActive(false);
    rangeKm* driven = GameObject::create("body")->addComponent<rangeKm>();
    build("car05", "Level (02)", 4);
    frames(260);
    ASSERT_TRUE(gen->finished());
    EXPECT_FLOAT_EQ(driven->AddRange, 1.0f / static_cast<float>(gen->allPoint - 15));
    EXPECT_FLOAT_EQ(driven->MaxRangeRoad, static_cast<float>(gen->allPoint));
    EXPECT_EQ(range->AddRange, 0);
}

TEST_F(Road, OnePointPerFrameAndDecorations) {
    build("car01", "Level (03)", 3);
    frames(2);  // start, then the first wait
    const int before = ground->pointCount();
    frames(1);
    EXPECT_EQ(ground->pointCount(), before + 1);
    frames(200);
    ASSERT_TRUE(gen->finished());
    EXPECT_EQ(static_cast<int>(trees->childCount()), gen->AddPoint - 2 - 2);
    EXPECT_EQ(trees->transform.localPosition(), (hh::Vec3{-14.6f, -5.19f, 0}));
    // A decoration stands 10 before the point it was made beside.
    hh::Vec3 d = trees->child(0)->transform.localPosition();
    EXPECT_FLOAT_EQ(d.x, ground->position(2).x - 10);
    EXPECT_EQ(trees->child(0)->getComponent<hh::SpriteRenderer>()->sprite, "level/tree.svg");
    frames(200);
    EXPECT_FLOAT_EQ(range->MaxRangeRoad, 1111);
}

}  // namespace
