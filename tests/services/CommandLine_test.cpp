// The services' command-line options: checked as they are parsed, and a settings file that drives
// the advertising network of a real run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/Commands.h"
#include "support/TempDir.h"

namespace {

// Builds an argv as main() would get it, with the program's name first. The words are taken by
// value because argv needs writable characters, and they stay alive until parseOptions() returns.
std::optional<hh::Options> parse(std::vector<std::string> words, std::string& error) {
    std::vector<char*> argv{const_cast<char*>("hillhaul")};
    // By reference, so the pointers lead into words itself and not into a copy that ends with each
    // turn.
    for (auto& w : words)
        argv.push_back(w.data());
    return hh::parseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(ServicesOptions, AreCheckedWhenParsed) {
    const std::string data = std::string(HILLHAUL_SOURCE_DIR) + "/tests/data/services/ads_queue.json";
    struct Case {
        std::vector<std::string> words;
        const char* error;  // empty: accepted
    };
    std::vector<Case> cases = {
        {{"--ads", "off"}, ""},
        {{"--ads", data}, ""},
        {{"--ads", "/nonexistent/ads.json"}, "--ads: cannot read"},
        {{"--ads", std::string(HILLHAUL_SOURCE_DIR) + "/CMakeLists.txt"}, "not a JSON object"},
        // What is not a file is refused unread: a folder, an endless device.
        {{"--ads", HILLHAUL_SOURCE_DIR}, "a folder, not a file"},
        {{"--ads", "/dev/zero"}, "not a regular file"},
        {{"--seed", "18446744073709551615"}, ""},
        {{"--seed", "18446744073709551616"}, "--seed takes a whole number from 0 to 18446744073709551615"},
        {{"--seed", "-1"}, "--seed takes a whole number from 0 to"},
        {{"--seed", "7x"}, "not \"7x\""},
        {{"--network", "carrier"}, ""},
        {{"--network", "wifi"}, "--network needs none, local or carrier"},
        {{"--remote-settings", "https://settings.example.org/v1"}, ""},
        {{"--remote-settings", "http://127.0.0.1:8787/s"}, ""},
        {{"--remote-settings", "http://settings.example.org/v1"}, "plain http is only for this machine"},
        {{"--remote-settings"}, "--remote-settings needs a URL"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto o = parse(c.words, error);
        if (*c.error == 0) {
            EXPECT_TRUE(o) << c.words[0] << " " << c.words.back() << ": " << error;
        } else {
            EXPECT_FALSE(o) << c.words[0];
            // Only a fragment has to match, so the rest of a message may be reworded without
            // touching this table.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// --screen sizes the offscreen surface for screenshots at other shapes; a bad size is refused.
TEST(ScreenOption, TakesASizeAndRefusesOthers) {
    // The refused sizes are one too small, one too large, one without a height, one without
    // numbers and one with text left over after the height.
    struct Case {
        const char* value;
        int w, h;  // 0: refused
    } cases[] = {{"1440x1080", 1440, 1080}, {"844x390", 844, 390}, {"2520x1080", 2520, 1080},
                 {"12x10", 0, 0},           {"1280", 0, 0},        {"axb", 0, 0},
                 {"1280x720x3", 0, 0},      {"99999x720", 0, 0}};
    for (const Case& c : cases) {
        std::string error;
        auto o = parse({"--screen", c.value}, error);
        if (c.w) {
            // Must stop the test on failure, since the lines below read through o.
            ASSERT_TRUE(o) << c.value << ": " << error;
            EXPECT_EQ(o->screenWidth, c.w) << c.value;
            EXPECT_EQ(o->screenHeight, c.h) << c.value;
        } else {
            EXPECT_FALSE(o) << c.value;
            EXPECT_NE(error.find("--screen needs a size WxH"), std::string::npos) << error;
        }
    }
}

TEST(ServicesOptions, ASettingsFileDrivesTheAdvertisementsOfARun) {
    namespace fs = std::filesystem;
    // Holds the scenario and the run's data folder, so the run leaves the user's own progress
    // alone. It must live until the child process has ended.
    const hh::test::TempDir tmp;
    // In the scenario below, the first wait covers the request made 10 s after start, and each
    // wait of 18.6 s covers the 18 s retry delay and the load's latency. The last wait is in real
    // time because game time stands still while the advertisement is open; 1.6 s takes it past the
    // close at 1.5 s.
    const fs::path& dir = tmp.path();
    // Interstitial: no fill, internal error, then a fill; the rewarded one opens and earns in 1 s and
    // closes itself at 1.5 s.
    std::ofstream(dir / "run.scn") << R"(load 97
wait 10.6
expect log "Interstitial failed to load: no fill"
wait 18.6
expect log "Interstitial failed to load: internal error"
wait 18.6
expect field Network_Ads Network_Ads.InterIsLoded true
click Show_Rewarded_Ad
frames 2
realtime 1.6
expect log "congrates!!"
expect visible AdFullScreen false
)";
    // SDL's dummy drivers let the program run without a display or a sound device. Errors are
    // joined to the normal output so that a failure shows both.
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ") + HILLHAUL_BINARY +
                      " --quiet --network local --data-dir " + (dir / "data").string() + " --ads " +
                      HILLHAUL_SOURCE_DIR + "/tests/data/services/ads_queue.json --scenario " +
                      (dir / "run.scn").string() + " 2>&1";
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[512];
    // Reads to the end before pclose(), so the child cannot block on a full pipe. Lines longer
    // than the buffer arrive in pieces and are joined again in out.
    while (p && std::fgets(buf, sizeof buf, p))
        out += buf;
    // If the program could not be started, the status of -1 fails the check below.
    int status = p ? ::pclose(p) : -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
}

}  // namespace
