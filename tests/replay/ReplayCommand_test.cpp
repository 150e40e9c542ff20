// `hillhaul replay` as a player or a bug report would use it: a mission recorded by `hillhaul sim`
// in a data folder plays back headless to the same JSON, on a copy of the save; damaged files and
// files of another version are refused with one line; the replays folder keeps the last 20 runs and
// every kept one; a run in real time replays to the bit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/UiAutomation.h"
#include "platform/ui/UiSystem.h"
#include "progress/SaveJson.h"
#include "progress/SaveSystem.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayLibrary.h"
#include "support/HeadlessEngine.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    std::string out;
    int code = -1;
};

Result run(const std::string& args) {
    const std::string command = std::string("SDL_AUDIODRIVER=dummy ") + HILLHAUL_BINARY + " --quiet " + args;
    Result r;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p))
            r.out.append(buf, n);
        const int status = pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return r;
}

class ReplayFolder : public ::testing::Test {
protected:
    hh::test::TempDir dir;
};

// Two trucks, one finishing plainly and one that backs up for a run-up on a climb that stalls it.
TEST_F(ReplayFolder, ARecordedMissionReplaysHeadlessToTheSameJsonAndLeavesTheSaveAlone) {
    for (const char* truck : {"car01 --level 1", "car05 --level 10"}) {
        const fs::path data = dir.path() / std::string(truck).substr(0, 5);
        fs::create_directories(data);
        Result sim = run("--seed 1 --data-dir " + data.string() + " sim --truck " + truck + " --json");
        nlohmann::json simJson = nlohmann::json::parse(sim.out, nullptr, false);
        ASSERT_FALSE(simJson.is_discarded()) << sim.out;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(data / "replays"))
            files.push_back(e.path());
        ASSERT_EQ(files.size(), 1u) << truck;
        const std::optional<std::string> saveBefore = hh::readFile((data / "GameSaved.fun1").string());
        ASSERT_TRUE(saveBefore);

        Result replay = run("replay " + files[0].string() + " --headless --json");
        EXPECT_EQ(replay.code, 0) << replay.out;
        nlohmann::json replayJson = nlohmann::json::parse(replay.out, nullptr, false);
        ASSERT_FALSE(replayJson.is_discarded()) << replay.out;
        EXPECT_EQ(replayJson["diverged"], false) << replay.out;
        replayJson.erase("diverged");
        EXPECT_EQ(replayJson, simJson) << truck;
        EXPECT_EQ(hh::readFile((data / "GameSaved.fun1").string()), saveBefore) << truck;
    }
}

TEST(ReplayCommand, DamagedFilesAndOtherVersionsAreRefusedInOneLine) {
    const std::string data = HILLHAUL_TEST_DATA_DIR "/replay/";
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {
        {"damaged.hhr", "it is damaged or cut short (its checksum does not match)"},
        {"cut_short.hhr", "it is damaged or cut short (its checksum does not match)"},
        {"version2.hhr", "it is replay version 2; this game plays replay version 1"},
        {"not_a_replay.hhr", "it is not a replay file"},
        {"missing.hhr", "does not exist"},
    };
    for (const Case& c : cases) {
        Result r = run("replay " + data + c.file + " --headless --json 2>&1");
        EXPECT_EQ(r.code, 1) << c.file;
        EXPECT_EQ(r.out, "hillhaul replay: " + data + c.file + ": " + c.says + "\n") << c.file;
    }
}

TEST_F(ReplayFolder, TheLast20AndEveryKeptOneStay) {
    hh::DataFolder::set(dir.str());
    ReplayRun run;
    run.truck = "car02";
    run.level = 3;
    run.outcome = "finished";
    std::vector<std::string> paths;
    for (int k = 0; k < 25; ++k) {
        run.recordedAt = 1766700000 + k * 60;
        paths.push_back(ReplayLibrary::write(run));
        ASSERT_FALSE(paths.back().empty());
        // The oldest is kept for good before the others push it out.
        if (k == 0) paths.back() = ReplayLibrary::keep(paths.back(), true);
    }
    std::vector<ReplayEntry> list = ReplayLibrary::list();
    ASSERT_EQ(list.size(), 21u);
    EXPECT_EQ(list.front().recordedAt, 1766700000 + 24 * 60);  // newest first
    EXPECT_TRUE(list.back().kept);
    EXPECT_EQ(list.back().recordedAt, 1766700000);
    EXPECT_FALSE(fs::exists(paths[1]));
    EXPECT_TRUE(fs::exists(paths[5]));
    // Let go of, the kept one is the oldest of 21 and goes.
    ReplayLibrary::keep(paths[0], false);
    EXPECT_EQ(ReplayLibrary::list().size(), 20u);
    EXPECT_TRUE(ReplayLibrary::remove(paths[24]));
    EXPECT_EQ(ReplayLibrary::list().size(), 19u);
}

// A run played in real time, with frame times that wander as a window's do, is recorded with its
// times in whole milliseconds and replays headless to the bit.
TEST(ReplayCommand, WanderingFrameTimesReplayToTheBit) {
    const hh::test::HeadlessState state(5);
    std::string why;
    std::optional<std::string> json = hh::readFile(HILLHAUL_TEST_DATA_DIR "/level/car01_level01.json");
    ASSERT_TRUE(json);
    std::optional<PlayerData> save = SaveJson::parse(*json, why);
    ASSERT_TRUE(save) << why;
    ASSERT_TRUE(SaveSystem::writeRecord(SaveSystem::savePath(), *save));
    {
        hh::EngineConfig config;
        config.headless = false;  // frame times as the window measures them
        hh::Engine engine(config);
        engine.system<hh::UiSystem>();
        engine.loadScene(5);
        // 60 Hz with the jitter of a busy desktop, and now and then a long frame.
        const double times[] = {0.0161, 0.0172, 0.0169, 0.0158, 0.0167, 0.0174, 0.0166, 0.0331, 0.0163};
        int frame = 0;
        auto runFor = [&](double seconds) {
            for (double t = 0; t < seconds; ++frame) {
                const double d = times[frame % 9];
                engine.runFrame(d);
                t += d;
            }
        };
        auto find = [](const char* name) { return hh::GameObject::find(name, hh::FindInactive::yes); };
        runFor(3);
        ASSERT_EQ(engine.automation->click(*find("starTransactions")), "");
        runFor(3);
        ASSERT_EQ(engine.automation->press(*find("MoveForwardEnable"), true), "");
        runFor(6);
        ASSERT_EQ(engine.automation->press(*find("MoveForwardEnable"), false), "");
        runFor(1);
        engine.loadScene(4);
        engine.runFrame(0.0167);
    }
    std::vector<ReplayEntry> replays = ReplayLibrary::list();
    ASSERT_EQ(replays.size(), 1u);
    std::optional<ReplayRun> recorded = ReplayFile::read(replays[0].path, why);
    ASSERT_TRUE(recorded) << why;
    EXPECT_EQ(recorded->frameStep, 0);
    EXPECT_EQ(recorded->frameMs.size(), recorded->frameCount);
    EXPECT_EQ(recorded->outcome, "quit");

    nlohmann::json out =
        nlohmann::json::parse(run("replay " + replays[0].path + " --headless --json").out, nullptr, false);
    ASSERT_FALSE(out.is_discarded());
    EXPECT_EQ(out["diverged"], false) << out.dump();
    EXPECT_EQ(out["steps"].get<uint64_t>() > 500, true) << out.dump();
}

}  // namespace
