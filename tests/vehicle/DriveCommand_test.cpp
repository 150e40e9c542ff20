// `hillhaul drive`: the chosen truck drives itself on its road, the same seed gives the same run, and
// the figures come out as one JSON line; a choice never reaches the player's save.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "DriveFixture.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/world/SplineGround.h"
#include "progress/SaveSystem.h"

namespace hh::test {
namespace {

std::string hillhaul(const std::string& args) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        popen((std::string(HILLHAUL_BINARY) + " " + args).c_str(), "r"), pclose);
    std::array<char, 1024> buf{};
    std::string out;
    if (!pipe) return out;
    while (fgets(buf.data(), buf.size(), pipe.get()))
        out += buf.data();
    return out;
}

TEST_F(DriveTest, AutopilotDrivesForwardOnItsRoadAndRepeatsWithTheSeed) {
    auto drive = [&](uint64_t seed) {
        open(DriveChoice{"car05", "", "", {}}, seed);
        driver->autopilot = true;
        run(12);
        driver->measure();
        return driver->figures();
    };
    DriveFigures a = drive(5);
    EXPECT_GT(a.distance, 50);
    EXPECT_GT(a.topSpeed, 8);
    EXPECT_GT(a.roadLength, 1000);
    EXPECT_GT(a.minClearance, -0.1f);
    EXPECT_FALSE(a.nan);
    EXPECT_EQ(a.wheels, 2);
    DriveFigures b = drive(5);
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_EQ(a.minClearance, b.minClearance);
    DriveFigures c = drive(6);
    EXPECT_NE(a.roadLength, c.roadLength);
}

TEST_F(DriveTest, LongTrucksCarryEveryWheelOnTheirAxles) {
    for (const char* t : {"car08", "car10"}) {
        open(DriveChoice{t, "", "", {}});
        run(2);
        std::vector<Rigidbody*> bodies;
        car->carNameSelected->getComponentsInChildren<Rigidbody>(bodies);
        const float bodyY = car->rb->position().y;
        for (Rigidbody* w : bodies) {
            if (w == car->rb) continue;
            EXPECT_NEAR(w->position().y, bodyY - 1.2f, 0.9f) << t << " " << w->gameObject->name;
        }
    }
}

// Standing at the start, every truck rests on its tyres: none starts with a wheel sunk in the road,
// none touches it with its body, and none is hurt before it moves.
TEST_F(DriveTest, EveryTruckStandsOnItsTyresUnhurtAtTheStart) {
    for (int t = 1; t <= 10; ++t) {
        const std::string name = (t < 10 ? "car0" : "car") + std::to_string(t);
        open(DriveChoice{name, "", "", {}});
        run(1);
        driver->measure();
        const DriveFigures f = driver->figures();
        EXPECT_GT(f.minClearance, -0.02f) << name;
        EXPECT_EQ(f.health, 10) << name;
        float hull = 1e9f;
        if (auto* poly = car->rb->gameObject->getComponent<PolygonCollider>())
            for (Vec2 v : poly->points()) {
                const Vec2 p = car->rb->gameObject->transform.transformPoint(v);
                float h = 0;
                if (driver->ground->surfaceHeight(p.x, h)) hull = std::min(hull, p.y - h);
            }
        EXPECT_GT(hull, 0.1f) << name << "'s body is on the road";
    }
}

TEST_F(DriveTest, CommandPrintsTheFiguresAsOneJsonLineAndKeepsTheSave) {
    DataFolder::set(dir().str());
    hillhaul("--quiet save new " + SaveSystem::savePath());
    ASSERT_TRUE(fileExists(SaveSystem::savePath()));
    const std::string args = "--headless --quiet --data-dir " + dir().str() +
                             " drive --truck car09 --tyre tire04 --steps 0.2,0.3,1 --colour color05 --seed 3 "
                             "--seconds 3 --json";
    std::string out = hillhaul(args);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.find('\n'), out.size() - 1);  // one line
    for (const char* key : {"{\"truck\": \"car09\"", "\"wheels\": 5", "\"drawn_step_cv\": ", "\"distance\": ",
                            "\"road_length\": ", "\"top_speed\": ", "\"flips\": 0",
                            "\"min_clearance\": ", "\"nan\": false", "\"exploded\": false", "\"health\": "})
        EXPECT_NE(out.find(key), std::string::npos) << key << " in " << out;
    // The player's save still has car01 selected and car09's own selection.
    SaveReadResult r = SaveSystem::readRecord(SaveSystem::savePath());
    ASSERT_TRUE(r.record);
    EXPECT_EQ(r.record->carNameSelect0000.value_or(""), "car01");
    EXPECT_EQ(listText(r.record->storgeCar09Selected0000, 1), "tire01car09");
    EXPECT_EQ(listText(r.record->storgeCar09Selected0000, 4), "0.1");
}

TEST_F(DriveTest, CommandRefusesBadChoices) {
    for (const char* bad :
         {"--truck car11", "--tyre tire00", "--colour color13", "--steps 0.1,0.2", "--steps 0.1,2,0.3",
          "--seconds -1", "--wheels 4", "--frame-rate 0", "--frame-rate fast"}) {
        std::string out =
            hillhaul("--headless --quiet --data-dir " + dir().str() + " drive " + bad + " 2>&1; echo rc=$?");
        EXPECT_NE(out.find("rc=2"), std::string::npos) << bad << ": " << out;
    }
}

// Drawn between physics steps, the truck moves on screen as evenly at 60 or 144 frames a second as
// at one frame per step, where what varies is only its own pace over the hills (drawn_step_cv
// 0.16-0.22 over these 10 s for car01, car03 and car08). Drawn where each step left it, one frame in
// six moves not at all at 60 Hz (0.48-0.51) and two in three at 144 Hz (1.40-1.42). The drive itself
// is the same either way.
TEST_F(DriveTest, DrawnBetweenStepsTheTruckMovesEvenlyFrameByFrame) {
    auto drive = [&](const std::string& options, int hz) {
        std::string out =
            hillhaul("--headless --quiet " + options + " --data-dir " + dir().str() +
                     " drive --truck car03 --seed 1 --seconds 10 --json --frame-rate " + std::to_string(hz));
        const size_t at = out.find("\"drawn_step_cv\": ");
        EXPECT_NE(at, std::string::npos) << out;
        return std::make_pair(out.substr(0, at),
                              at == std::string::npos ? -1.0 : std::stod(out.substr(at + 17)));
    };
    const double oneFramePerStep = drive("", 50).second;
    ASSERT_GT(oneFramePerStep, 0);
    for (int hz : {60, 144}) {
        auto [figures, smooth] = drive("", hz);
        auto [sameFigures, stepped] = drive("--no-interpolation", hz);
        EXPECT_EQ(figures, sameFigures) << hz;
        EXPECT_LT(smooth, oneFramePerStep * 1.1 + 0.01) << hz;
        EXPECT_GT(stepped, 0.4) << hz;
    }
}

}  // namespace
}  // namespace hh::test
