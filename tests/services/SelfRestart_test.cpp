// Restarting the game starts its own executable with its own arguments, never in a headless run
// and never from a run that was itself a restart (so a remote setting cannot make it loop).
#include "platform/services/SelfRestart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Log.h"

TEST(SelfRestart, KnowsItsOwnExecutableAndArguments) {
    std::string exe = hh::SelfRestart::executable();
    EXPECT_EQ(std::filesystem::path(exe).filename(), "tests_services");
    // gtest's own arguments (ctest runs each test with a filter), without the program's name.
    std::vector<std::string> args = hh::SelfRestart::arguments();
    for (const std::string& a : args)
        EXPECT_NE(a, exe);
}

TEST(SelfRestart, RefusesInHeadlessRunsAndAfterARestart) {
    hh::Log::setEcho(false);
    hh::Log::clear();
    EXPECT_FALSE(hh::SelfRestart::start(true));
    EXPECT_TRUE(hh::Log::contains("Restart: not in a headless run"));
    ::setenv("HILLHAUL_RESTARTED", "1", 1);
    EXPECT_TRUE(hh::SelfRestart::restarted());
    EXPECT_FALSE(hh::SelfRestart::start(false));
    EXPECT_TRUE(hh::Log::contains("Restart: this run is already a restart"));
    ::unsetenv("HILLHAUL_RESTARTED");
}
