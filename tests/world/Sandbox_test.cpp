// The sandbox truck: the scene drives forward on its road with the wheels on the ground, the same
// seed gives the same run, and `hillhaul sandbox --json` prints the figures line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelJoint.h"
#include "scenes/Sandbox.h"

namespace hh {
namespace {

// Runs the sandbox scene headless through its own driver and checks the figures that come back,
// once in process and once through the command line. The seed is set before the scene loads, so
// whatever the scene draws at random follows from it. The driver then throttles by itself for the
// given number of frames, and measure() runs before figures() is read. A missing driver is
// recorded as a failure and gives default figures.
SandboxFigures drive(uint64_t seed, int frames) {
    Random::seed(seed);
    Engine engine{EngineConfig{true}};
    engine.loadScene(kSandboxSceneIndex);
    auto* d = GameObject::findObjectOfType<SandboxDriver>();
    EXPECT_NE(d, nullptr);
    if (!d) return {};
    d->autoThrottle = true;
    for (int i = 0; i < frames; ++i)
        engine.runHeadlessFrame();
    for (WheelJoint* j : d->body->wheelJoints())
        EXPECT_TRUE(j->built());
    EXPECT_EQ(d->body->wheelJoints().size(), 2u);
    d->measure();
    return d->figures();
}

TEST(Sandbox, TruckDrivesForwardOnItsRoadAndRepeatsWithTheSeed) {
    SandboxFigures a = drive(5, 600);  // 10 s
    EXPECT_GT(a.distance, 60);
    EXPECT_GT(a.topSpeed, 10);
    EXPECT_GT(a.roadLength, 1000);
    EXPECT_GT(a.minClearance, -0.1f);
    EXPECT_FALSE(a.nan);
    SandboxFigures b = drive(5, 600);
    // Exact equality, with no tolerance: a second run in a new engine must repeat the first to the
    // last bit.
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_EQ(a.minClearance, b.minClearance);
    SandboxFigures c = drive(6, 600);
    EXPECT_NE(a.roadLength, c.roadLength);
}

TEST(Sandbox, CommandPrintsTheFiguresAsOneJsonLine) {
    std::string cmd =
        std::string(HILLHAUL_BINARY) + " --headless --quiet --seed 3 sandbox --seconds 2 --json";
    // The pipe closes through pclose even when an assertion below returns early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::array<char, 512> buf{};
    std::string out;
    while (fgets(buf.data(), buf.size(), pipe.get()))
        out += buf.data();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n');
    // The first newline must also be the last character, which rules out a second line.
    EXPECT_EQ(out.find('\n'), out.size() - 1);  // one line
    for (const char* key : {"\"distance\": ", "\"road_length\": ", "\"top_speed\": ", "\"flips\": 0",
                            "\"min_clearance\": ", "\"nan\": false"})
        EXPECT_NE(out.find(key), std::string::npos) << key << " in " << out;
    EXPECT_EQ(out.front(), '{');
}

}  // namespace
}  // namespace hh
