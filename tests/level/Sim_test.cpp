// `hillhaul sim` as a player would run it: one mission from the level button to the saved result;
// the same seed gives the same JSON, and the coins it reports are the ones in the save file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "platform/Files.h"
#include "support/TempDir.h"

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

// Two roads a careless driver loses: car05 must keep the pedal down up the steep climb just after
// the start of Level (10), or it runs out of fuel on repeated run-ups; car06 at full upgrades leaves
// the first crest of Level (11) in the air and must not tilt past the road below with its 58 items.
TEST(Sim, HardRoadsAreDrivenToTheFlag) {
    for (const char* args : {"--seed 1 sim --truck car05 --level 10 --json",
                             "--seed 1 sim --truck car06 --level 11 --full --json"}) {
        const std::string a = run(args);
        nlohmann::json r = nlohmann::json::parse(a, nullptr, false);
        ASSERT_FALSE(r.is_discarded()) << args << "\n" << a;
        EXPECT_EQ(r["outcome"], "finished") << args << "\n" << a;
        EXPECT_GE(r["cargo_left"].get<int>(), r["cargo_required"].get<int>()) << args << "\n" << a;
    }
}

// Drawing bodies between physics steps is drawing only: the same mission, with the camera following
// the drawn truck and 10 s of it drawn offscreen, comes out the same with it and without.
TEST(Sim, DrawingBetweenStepsLeavesTheMissionAsItWas) {
    const hh::test::TempDir tmp;
    const std::filesystem::path& dir = tmp.path();
    auto sim = [&](const std::string& options, const char* shots) {
        return run(options + " --offscreen --seed 7 sim --truck car02 --level 1 --json --shots " +
                   (dir / shots).string() + " 10 20");
    };
    const std::string drawn = sim("", "drawn");
    const std::string stepped = sim("--no-interpolation", "stepped");
    ASSERT_NE(drawn.find("\"outcome\""), std::string::npos) << drawn;
    EXPECT_EQ(drawn, stepped);
    // And the frames of the drive did differ: the truck is drawn on its way between two steps.
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    int differ = 0, frames = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "drawn")) {
        ++frames;
        differ += bytes(e.path()) != bytes(dir / "stepped" / e.path().filename());
    }
    EXPECT_GT(frames, 35);
    EXPECT_GT(differ, frames / 2);
}

// With a data folder the mission is played from that folder's save and adds to it, as the player's
// own run would: the balance goes on from the saved one and the trucks owned stay owned.
TEST(Sim, PlaysFromTheDataFoldersSaveAndAddsToIt) {
    const hh::test::TempDir data;
    std::ifstream in(std::string(HILLHAUL_TEST_DATA_DIR) + "/nrbf/newgame.json");
    std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"\"BalanceintSave\": 0", "\"BalanceintSave\": 123456"},
          {"\"StorgeBuyCar000\": [\"car01\"]", "\"StorgeBuyCar000\": [\"car01\", \"car05\"]"}}) {
        ASSERT_NE(json.find(from), std::string::npos) << from;
        json.replace(json.find(from), from.size(), to);
    }
    const std::string save = data.str() + "/GameSaved.fun1";
    std::ofstream(data.str() + "/start.json") << json;
    run("save import " + data.str() + "/start.json " + save);
    nlohmann::json r = nlohmann::json::parse(
        run("--data-dir " + data.str() + " sim --truck car01 --level 1 --json"), nullptr, false);
    ASSERT_TRUE(r.is_object());
    EXPECT_DOUBLE_EQ(r["balance_before"].get<double>(), 123456);
    nlohmann::json after = nlohmann::json::parse(run("save dump " + save), nullptr, false);
    ASSERT_TRUE(after.is_object());
    EXPECT_DOUBLE_EQ(after["BalanceintSave"].get<double>(), r["balance_after"].get<double>());
    EXPECT_EQ(after["StorgeBuyCar000"], nlohmann::json::parse(R"(["car01", "car05"])"));
}

TEST(Sim, RefusesABadTruckOrLevel) {
    EXPECT_TRUE(run("sim --truck car11 --level 1 --json 2>&1").find("car01 .. car10") != std::string::npos);
    // A level is the whole word, a number from 1 to 12: no wrapping round, no trailing letters.
    for (const char* level : {"13", "0", "4294967297", "5x", "-1", "+3", "''"}) {
        const std::string out = run(std::string("sim --truck car01 --json --level ") + level + " 2>&1");
        EXPECT_NE(out.find("--level takes a whole number from 1 to 12, not"), std::string::npos)
            << level << ": " << out;
    }
}

}  // namespace
