// The cargo loads of the level scene as they stand before the drive: every pile of every cargo
// truck fits between the rails on its bed and below their tops, so it takes a real jolt, not a
// slope, to spill an item.
#include "scenes/CargoLoads.h"
#include "LevelFixture.h"
#include "level/LevelsEnvaroment.h"
#include "platform/physics/BoxCollider.h"
#include "vehicle/CarBodycollisioHit.h"
#include "vehicle/CarControlls.h"

namespace {

using hh::GameObject;

struct Box {
    float left, right, bottom, top;
};

Box worldBox(GameObject* o) {
    auto* c = o->getComponent<hh::BoxCollider>();
    const hh::Vec2 scale = o->transform.lossyScale();
    const hh::Vec3 at = o->transform.position();
    const float w = c->size().x * std::abs(scale.x) * 0.5f, h = c->size().y * std::abs(scale.y) * 0.5f;
    return {at.x - w, at.x + w, at.y - h, at.y + h};
}

TEST_F(LevelTest, EveryPileStandsBetweenItsRailsAndBelowTheirTops) {
    engine().loadScene(5);
    frames(1);
    auto* env = GameObject::find("earthAndSkyAllLevel")->getComponent<LevelsEnvaroment>();
    auto* cars = GameObject::findObjectOfType<CarControlls>(hh::FindInactive::yes);
    ASSERT_TRUE(env && cars);
    const std::vector<CarBodycollisioHit*> bodies = hh::cargo::truckBodies(cars);
    ASSERT_EQ(bodies.size(), 10u);
    struct Truck {
        const char* id;
        int index;
        GameObject* loads;
    } trucks[] = {{"car03", 2, env->LoadedCar03},
                  {"car06", 5, env->LoadedCar06},
                  {"car09", 8, env->LoadedCar09},
                  {"car10", 9, env->LoadedCar10}};
    for (const Truck& t : trucks) {
        GameObject* back = bodies[t.index]->gameObject->findChild("cargoRailBack");
        GameObject* front = bodies[t.index]->gameObject->findChild("cargoRailFront");
        ASSERT_TRUE(back && front && t.loads) << t.id;
        const Box b = worldBox(back), f = worldBox(front);
        EXPECT_NEAR(b.top, f.top, 1e-3f) << t.id;
        for (int level = 1; level <= 12; ++level) {
            GameObject* load = t.loads->findChild("load" + std::to_string(level));
            ASSERT_TRUE(load) << t.id << " level " << level;
            const int count = hh::cargo::itemsFor(LevelsEnvaroment::requiredCargo(t.id, level));
            ASSERT_EQ(static_cast<int>(load->childCount()), count) << t.id << " level " << level;
            float highest = -1e9f;
            for (int k = 0; k < count; ++k) {
                const Box item = worldBox(load->child(k));
                EXPECT_GE(item.left, b.right - 1e-3f) << t.id << " level " << level << " item " << k;
                EXPECT_LE(item.right, f.left + 1e-3f) << t.id << " level " << level << " item " << k;
                EXPECT_GE(item.bottom, std::min(b.bottom, f.bottom))
                    << t.id << " level " << level << " item " << k;
                highest = std::max(highest, item.top);
            }
            // The tallest pile still has a hand's breadth of rail above it.
            EXPECT_LT(highest, b.top - 0.05f) << t.id << " level " << level;
        }
    }
}

}  // namespace
