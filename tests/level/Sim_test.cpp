// `hillhaul sim` as a player would run it: one mission from the level button to the saved result;
// the same seed gives the same JSON, and the coins it reports are the ones in the save file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace {

std::string run(const std::string& args) {
    const std::string command = std::string("SDL_AUDIODRIVER=dummy ") + HILLHAUL_BINARY + " --quiet " + args;
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

TEST(Sim, SameSeedSameResultAndThePayIsInTheFile) {
    const std::string a = run("--seed 7 sim --truck car02 --level 1 --json");
    const std::string b = run("--seed 7 sim --truck car02 --level 1 --json");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    nlohmann::json r = nlohmann::json::parse(a, nullptr, false);
    ASSERT_FALSE(r.is_discarded()) << a;
    EXPECT_EQ(r["outcome"], "finished") << a;
    EXPECT_EQ(r["stars"][0], true);
    EXPECT_EQ(r["new_stars"][0], true);
    // First finish of car02 on Level (01): 900 for the mission, 750 for each other star earned.
    const double coins = r["coins"].get<double>();
    const int starsEarned = r["stars"][1].get<bool>() + r["stars"][2].get<bool>();
    EXPECT_DOUBLE_EQ(coins, 900 + 750.0 * starsEarned);
    EXPECT_DOUBLE_EQ(r["balance_after"].get<double>() - r["balance_before"].get<double>(), coins);
    EXPECT_EQ(r["cargo_required"], r["cargo_start"]);
    EXPECT_GT(r["steps"].get<int>(), 0);
}

TEST(Sim, AReplayFromASavePaysTheRepeatPrize) {
    const std::string a = run(std::string("sim --truck car04 --level 7 --json --save ") +
                              HILLHAUL_SOURCE_DIR + "/tests/data/level/car04_level07_three_stars.json");
    nlohmann::json r = nlohmann::json::parse(a, nullptr, false);
    ASSERT_FALSE(r.is_discarded()) << a;
    EXPECT_DOUBLE_EQ(r["balance_before"].get<double>(), 1000);
    EXPECT_EQ(r["new_stars"], nlohmann::json::parse("[false,false,false]"));
    if (r["outcome"] == "finished") {
        // 400 a line whose condition is met again (car04's repeat prize), the mission line always.
        const double coins = r["coins"].get<double>();
        EXPECT_TRUE(coins == 400 || coins == 800 || coins == 1200) << coins;
    }
}

// The biggest pile in the game, 216 small vegetables on the pickup, arrives with more than the 180
// required: the autopilot takes the crests and hollows at a pace the pile survives.
TEST(Sim, TheBiggestPileArrives) {
    const std::string a = run("--seed 1 sim --truck car06 --level 4 --json");
    nlohmann::json r = nlohmann::json::parse(a, nullptr, false);
    ASSERT_FALSE(r.is_discarded()) << a;
    EXPECT_EQ(r["outcome"], "finished") << a;
    EXPECT_EQ(r["cargo_start"], 216);
    EXPECT_GE(r["cargo_left"].get<int>(), r["cargo_required"].get<int>()) << a;
}

// On this road a climb is too steep to take at the first upgrade steps: the truck stalls, backs up
// the slope behind it and takes the climb with a run-up.
TEST(Sim, AStalledClimbIsTakenWithARunUp) {
    const std::string a = run("--seed 1 sim --truck car08 --level 10 --json");
    nlohmann::json r = nlohmann::json::parse(a, nullptr, false);
    ASSERT_FALSE(r.is_discarded()) << a;
    EXPECT_EQ(r["outcome"], "finished") << a;
    EXPECT_GE(r["run_ups"].get<int>(), 1) << a;
}

TEST(Sim, RefusesABadTruckOrLevel) {
    EXPECT_TRUE(run("sim --truck car11 --level 1 --json 2>&1").find("car01 .. car10") != std::string::npos);
    EXPECT_TRUE(run("sim --truck car01 --level 13 --json 2>&1").find("1 .. 12") != std::string::npos);
}

}  // namespace
