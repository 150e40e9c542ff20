// Headless runs are reproducible: the same seed and the same inputs give the same game, to the bit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/Drive.h"
#include "support/HeadlessEngine.h"
#include "vehicle/CarControlls.h"

namespace hh {
namespace {

std::vector<float> driveTruck(uint64_t seed, int frames) {
    // Each run starts from a new game in a folder of its own.
    test::HeadlessEngine headless(seed);
    headless.engine().loadScene(kDriveSceneIndex);
    auto* driver = GameObject::findObjectOfType<DriveDriver>();
    EXPECT_NE(driver, nullptr);
    if (!driver) return {};
    driver->autopilot = true;
    std::vector<float> trace;
    for (int i = 0; i < frames; ++i) {
        headless.frames(1);
        if (!driver->cars->rb) continue;
        Vec3 p = driver->cars->rb->gameObject->transform.position();
        trace.insert(trace.end(), {p.x, p.y, driver->cars->rb->gameObject->transform.rotation()});
    }
    return trace;
}

TEST(DeterminismTest, TheSameSeedDrivesTheSameRun) {
    std::vector<float> first = driveTruck(11, 600);
    std::vector<float> second = driveTruck(11, 600);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "two runs with seed 11 went apart";
    std::vector<float> other = driveTruck(12, 600);
    EXPECT_FALSE(first == other) << "another seed should give another road";
}

}  // namespace
}  // namespace hh
