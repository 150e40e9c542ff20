// A logout (SIGTERM), Ctrl-C (SIGINT) or a closed terminal (SIGHUP) ends a running game as its own
// quit does: the quit-time save is written, then the game exits.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;

std::string output(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    ::pclose(p);
    return out;
}

TEST(QuitSignals, EndTheGameWithItsQuitSave) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        std::string why;
        auto data = hh::TempFolder::make("hillhaul-signal-test-", why);
        ASSERT_TRUE(data) << why;
        pid_t game = ::fork();
        if (game == 0) {
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::execl(HILLHAUL_BINARY, HILLHAUL_BINARY, "--quiet", "--data-dir", data->path().c_str(),
                    "--headless", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The start menu stores its open counter: from then on the menus count the play time.
        for (int i = 0; i < 1200 && !fs::exists(data->path() + "/settings.txt"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ::kill(game, signal);
        int status = -1;
        ::waitpid(game, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal << " killed the game before it saved";
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        nlohmann::json save = nlohmann::json::parse(
            output(std::string(HILLHAUL_BINARY) + " --quiet save dump " + data->path() + "/GameSaved.fun1"),
            nullptr, false);
        ASSERT_TRUE(save.is_object()) << "no save after signal " << signal;
        EXPECT_GT(save["Time_Player000"].get<double>(), 0) << "signal " << signal;
    }
}

}  // namespace
