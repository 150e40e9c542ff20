// A run played in real time, with frame times that wander as a window's do, is recorded with its
// times in whole milliseconds and replays headless to the bit.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>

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

namespace fs = std::filesystem;

namespace {

// Returns only what the program prints to standard output; its exit status is dropped. If the pipe
// can't be opened the result is empty, which the test's JSON parse then rejects.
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

TEST(RealTimeRecording, WanderingFrameTimesReplayToTheBit) {
    // The process id keeps test processes running at the same time out of each other's folders; a
    // leftover folder of the same name is cleared first.
    const fs::path dir = fs::temp_directory_path() / ("hillhaul-realtime-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    hh::DataFolder::set(dir.string());
    std::string why;
    std::optional<std::string> json = hh::readFile(HILLHAUL_TEST_DATA_DIR "/level/car01_level01.json");
    ASSERT_TRUE(json);
    std::optional<PlayerData> save = SaveJson::parse(*json, why);
    ASSERT_TRUE(save) << why;
    ASSERT_TRUE(SaveSystem::writeRecord(SaveSystem::savePath(), *save));
    {
        // Seeded before the engine exists, so whatever it draws while being built comes from a
        // known start.
        hh::Random::seed(5);
        hh::EngineConfig config;
        config.headless = false;  // frame times as the window measures them
        hh::Engine engine(config);
        engine.system<hh::UiSystem>();
        engine.loadScene(5);
        // 60 Hz with the jitter of a busy desktop, and now and then a long frame.
        const double times[] = {0.0161, 0.0172, 0.0169, 0.0158, 0.0167, 0.0174, 0.0166, 0.0331, 0.0163};
        // Lives outside runFor, so each call picks up the jitter pattern where the last one
        // stopped. Nine frames add up to 0.1661 s, so runFor(3) takes 163 frames: 18 rounds make
        // 2.9898 s and one more frame passes 3.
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
        // Stays held through the next six seconds, until the matching press with false.
        ASSERT_EQ(engine.automation->press(*find("MoveForwardEnable"), true), "");
        runFor(6);
        ASSERT_EQ(engine.automation->press(*find("MoveForwardEnable"), false), "");
        runFor(1);
        engine.loadScene(4);
        engine.runFrame(0.0167);
    }
    // The engine's block has closed by now, so the recording is looked up only after the engine is
    // destroyed.
    std::vector<ReplayEntry> replays = ReplayLibrary::list();
    ASSERT_EQ(replays.size(), 1u);
    std::optional<ReplayRun> recorded = ReplayFile::read(replays[0].path, why);
    ASSERT_TRUE(recorded) << why;
    // No fixed step: the run carries one time for each frame instead.
    EXPECT_EQ(recorded->frameStep, 0);
    EXPECT_EQ(recorded->frameMs.size(), recorded->frameCount);
    EXPECT_EQ(recorded->outcome, "quit");

    // With exceptions off, bad output gives a discarded value to assert on rather than a throw.
    nlohmann::json out =
        nlohmann::json::parse(run("replay " + replays[0].path + " --headless --json"), nullptr, false);
    ASSERT_FALSE(out.is_discarded());
    EXPECT_EQ(out["diverged"], false) << out.dump();
    // Guards against a replay that stops early and so has nothing to diverge from.
    EXPECT_EQ(out["steps"].get<uint64_t>() > 500, true) << out.dump();
    fs::remove_all(dir);
}

}  // namespace
