// Stored settings, the random generator, links and programs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "support/HeadlessEngine.h"

namespace hh {
namespace {

// Exercises platform services that need no scene: stored settings, seeded random draws, opening
// links, starting programs, naming screenshots and replacing files whole. Tests that touch the
// disk hold a HeadlessState, whose folder is also the data folder where settings.txt lies. The
// settings tests put values or a file in place and then call Settings::reload to have the file
// read again. Log lines are shared between tests, so the log is cleared before a test searches it.
TEST(SettingsTest, ValuesSurviveARestartAndMissingKeysGiveDefaults) {
    Log::setEcho(false);
    test::HeadlessState folder;
    EXPECT_EQ(Settings::getInt("gameOpenCounter"), 0);
    EXPECT_EQ(Settings::getInt("gameOpenCounter", 7), 7);
    EXPECT_EQ(Settings::getFloat("missing"), 0.0f);
    EXPECT_EQ(Settings::getString("missing"), "");
    Settings::setInt("gameOpenCounter", 3);
    Settings::setFloat("volume", 0.35f);
    // Tabs part the fields of settings.txt and line ends part its entries, so a key or text
    // containing them has to be written in another form and turned back on reading.
    Settings::setString("odd key\twith tab", "line one\nline two \\ end");
    Settings::reload();  // as a new run of the game reads it
    EXPECT_EQ(Settings::getInt("gameOpenCounter"), 3);
    // 0.35 has no exact binary form, so this exact comparison demands that the stored text give
    // back the very same float.
    EXPECT_EQ(Settings::getFloat("volume"), 0.35f);
    EXPECT_EQ(Settings::getString("odd key\twith tab"), "line one\nline two \\ end");
    // A key of another type reads as missing.
    EXPECT_EQ(Settings::getInt("volume", -1), -1);
}

TEST(SettingsTest, ADamagedLineIsSkippedAndTheRestKept) {
    Log::setEcho(false);
    Log::clear();
    test::HeadlessState folder;
    // A line is a type letter, a key and a value, parted by tabs. The second line has no fields at
    // all and the third has a value that is no whole number, so b falls back to its default; c
    // shows that reading goes on past both.
    ASSERT_TRUE(
        writeFileAtomically(DataFolder::path() + "/settings.txt", "i\ta\t5\ngarbage\ni\tb\tx7\ni\tc\t9\n"));
    Settings::reload();
    EXPECT_EQ(Settings::getInt("a"), 5);
    EXPECT_EQ(Settings::getInt("b", -1), -1);
    EXPECT_EQ(Settings::getInt("c"), 9);
    EXPECT_TRUE(Log::contains("settings.txt line 2 is damaged"));
}

// A settings file saved by an editor on another system ends its lines with CR LF.
TEST(SettingsTest, LinesEndingInCrLfKeepTheirValues) {
    Log::setEcho(false);
    Log::clear();
    test::HeadlessState folder;
    // A carriage return left on the values would make the name read as "car03" plus one stray
    // character. The last line is nothing but its line end.
    ASSERT_TRUE(writeFileAtomically(DataFolder::path() + "/settings.txt",
                                    "i\tgameOpenCounter\t12\r\nf\tvolume\t0.5\r\ns\tname\tcar03\r\n\r\n"));
    Settings::reload();
    EXPECT_EQ(Settings::getInt("gameOpenCounter"), 12);
    EXPECT_EQ(Settings::getFloat("volume"), 0.5f);
    EXPECT_EQ(Settings::getString("name"), "car03");
    EXPECT_FALSE(Log::contains("bad"));
}

// A settings file that is a folder gives the defaults with one line, and the game goes on.
TEST(SettingsTest, AFolderForTheFileGivesTheDefaults) {
    Log::setEcho(false);
    Log::clear();
    test::HeadlessState folder;
    // A folder takes the very name the settings file would have, so the path exists but cannot be
    // read as a file.
    std::filesystem::create_directory(folder.dir().path() / "settings.txt");
    Settings::reload();
    EXPECT_EQ(Settings::getInt("gameOpenCounter", 4), 4);
    EXPECT_TRUE(Log::contains("settings.txt cannot be read (a folder, not a file); using the defaults"));
}

TEST(RandomTest, WholeNumberRangesIncludeBothEnds) {
    Random::seed(42);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i)
        ++seen[Random::range(2, 6)];
    // The map is sorted by key, so five entries with 2 first and 6 last mean that exactly the
    // values 2 to 6 were drawn.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.begin()->first, 2);
    EXPECT_EQ(seen.rbegin()->first, 6);
    EXPECT_EQ(Random::range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        // The float arguments choose the decimal version of range; whole numbers choose the one
        // tested above.
        float f = Random::range(0.01f, 0.03f);
        ASSERT_GE(f, 0.01f);
        ASSERT_LE(f, 0.03f);
    }
}

TEST(RandomTest, ADecimalAtTheTopOfItsRangeStaysInsideIt) {
    // This seed's first draw is the largest the generator gives, where lo + (hi - lo) rounds past hi.
    const float lo = -82.9911575f, hi = 65.9206696f;
    Random::seed(3138459);
    EXPECT_EQ(Random::value(), 1.0f);
    // Seeded again because value() has used up the first draw, and range must receive that same
    // draw.
    Random::seed(3138459);
    EXPECT_LE(Random::range(lo, hi), hi);
}

TEST(RandomTest, TheSameSeedGivesTheSameDraws) {
    Random::seed(7);
    int a = Random::range(0, 1000000);
    float b = Random::value();
    Random::seed(7);
    // The calls have to repeat in the same order as before, since each result depends on its place
    // in the sequence.
    EXPECT_EQ(Random::range(0, 1000000), a);
    EXPECT_EQ(Random::value(), b);
}

TEST(ApplicationTest, OnlyHttpAndHttpsLinksAreOpened) {
    // The scheme is matched without regard to case, but blanks and line breaks are refused even in
    // an https link, and so are a leading dash and a scheme cut short.
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.org/game", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"-https://x", false},
        {"http:/", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Application::isOpenableUrl(c.url), c.ok) << c.url;
    Log::setEcho(false);
    Log::clear();
    EXPECT_FALSE(Application::openUrl("file:///etc/passwd"));
    EXPECT_TRUE(Log::contains("Refused to open a link"));
}

TEST(ApplicationTest, StartsAProgramWithAnArgumentVectorNotAShell) {
    test::HeadlessState folder;
    // A shell would split this name at the semicolon and the blanks, and the file would never
    // appear under its full name.
    std::string marker = (folder.dir().path() / "ran; rm -rf x").string();
    // The argument reaches the program as one word, shell characters and all.
    ASSERT_TRUE(Application::startProgram("/usr/bin/touch", {marker}));
    // startProgram does not wait for the program to finish, so the file is looked for every 10 ms,
    // up to 200 times, about 2 seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
        usleep(10000);
    EXPECT_TRUE(std::filesystem::exists(marker));
    // The finished program is collected, not left behind as a zombie of the game.
    auto zombies = [] {
        int count = 0;
        for (const auto& e : std::filesystem::directory_iterator("/proc")) {
            std::ifstream stat(e.path() / "stat");
            std::string pid, name, state;
            long long ppid = 0;
            // The fields of a process's stat file are its id, name, state and parent id, where
            // state Z is a finished process not yet collected. Entries of /proc without such a
            // file fail to read and are not counted.
            if (stat >> pid >> name >> state >> ppid && ppid == ::getpid() && state == "Z") ++count;
        }
        return count;
    };
    int left = zombies();
    // The file can appear before the program has ended and been collected, so this is polled too.
    for (int i = 0; i < 200 && left > 0; ++i) {
        usleep(10000);
        left = zombies();
    }
    EXPECT_EQ(left, 0);
    Log::setEcho(false);
    EXPECT_FALSE(Application::startProgram("/no/such/program"));
}

TEST(ApplicationTest, ScreenshotNamesWithoutAnExtensionGetPng) {
    test::HeadlessState folder;
    const std::string data = DataFolder::path();
    // Relative names go under the data folder and absolute ones stay put. Only a dot in the last
    // part counts as an extension: "/tmp/run.3/shot" still gets ".png".
    struct Case {
        std::string name, path;
    } cases[] = {
        {"Screenshot1", data + "/Screenshot1.png"},   {"shot.png", data + "/shot.png"},
        {"/tmp/run.3/shot", "/tmp/run.3/shot.png"},   {"/tmp/run/shot.bmp", "/tmp/run/shot.bmp"},
        {"sub.dir/shot", data + "/sub.dir/shot.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Application::screenshotPath(c.name), c.path) << c.name;
}

TEST(FilesTest, AtomicWriteReplacesTheWholeFile) {
    test::HeadlessState folder;
    std::string path = (folder.dir().path() / "f.bin").string();
    // The first content is much longer than the second, so any remains of it would show up in the
    // later read.
    ASSERT_TRUE(writeFileAtomically(path, std::string(10000, 'a')));
    // What a writer killed mid-write left behind goes with the next good write.
    pid_t gone = ::fork();
    // The child leaves at once and the parent waits for it, which yields the id of a process that
    // is known to have ended.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // Temporary names end in the writer's process id, which is how a leftover can be told from a
    // write still going on.
    std::ofstream(path + ".tmp" + std::to_string(gone)) << "half a save";
    ASSERT_TRUE(writeFileAtomically(path, "short"));
    EXPECT_EQ(readFile(path).value(), "short");
    // No temporary files are left behind.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(folder.dir().path()))
        (void)e, ++files;
    // The one file is f.bin itself.
    EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace hh
