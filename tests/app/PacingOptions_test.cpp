// The window's pacing and drawing options: read as given, and a rate that is not one refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Commands.h"

namespace {

// Runs a table of command lines through parseOptions and compares either the options or the error.
// A case with an error text must yield no options, and its other columns are then not compared.
// The empty command line pins the defaults: vsync on, fps 0, interpolation on. So 0 is the value
// when no rate is given, yet typing "--fps 0" is refused.
TEST(PacingOptions, AreReadAndCheckedWhenParsed) {
    struct Case {
        std::vector<std::string> words;
        bool vsync;
        int fps;
        bool interpolate;
        const char* error;  // empty: accepted
    };
    const std::vector<Case> cases = {
        {{}, true, 0, true, ""},
        {{"--no-vsync", "--fps", "144"}, false, 144, true, ""},
        {{"--no-interpolation"}, true, 0, false, ""},
        {{"--fps", "0"}, true, 0, true, "--fps needs a whole number from 1 to 1000"},
        {{"--fps", "1001"}, true, 0, true, "--fps needs a whole number from 1 to 1000"},
        {{"--fps", "60.5"}, true, 0, true, "--fps needs a whole number from 1 to 1000"},
        {{"--fps"}, true, 0, true, "--fps needs a number of frames a second"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = c.words;
        // The pointers lead into the strings of words, so that copy must stay alive and unchanged
        // until parsing is done.
        std::vector<char*> argv{const_cast<char*>("hillhaul")};
        for (auto& w : words)
            argv.push_back(w.data());
        std::string error;
        auto o = hh::parseOptions(static_cast<int>(argv.size()), argv.data(), error);
        const std::string said = words.empty() ? "(none)" : words.front() + " " + words.back();
        if (*c.error) {
            EXPECT_FALSE(o) << said;
            EXPECT_NE(error.find(c.error), std::string::npos) << said << ": " << error;
            continue;
        }
        // Stops the test here on failure, since the lines below dereference the result.
        ASSERT_TRUE(o) << said << ": " << error;
        EXPECT_EQ(o->vsync, c.vsync) << said;
        EXPECT_EQ(o->fps, c.fps) << said;
        EXPECT_EQ(o->interpolate, c.interpolate) << said;
    }
}

}  // namespace
