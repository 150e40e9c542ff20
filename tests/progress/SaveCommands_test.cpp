// The save tools of the command line, run as the player or a developer would run them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
const fs::path kFixtures = fs::path(HILLHAUL_TEST_DATA_DIR) / "nrbf";

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SaveCommands : public ::testing::Test {
protected:
    // popen pipes only standard output, so standard error goes to a file in dir_, read back once
    // pclose has waited for the command. The shell splits args, so callers put the spaces between
    // words themselves.
    ToolRun save(const std::string& args) {
        fs::path err = dir_.file("stderr.txt");
        std::string command = std::string(HILLHAUL_BINARY) + " --quiet save " + args + " 2>" + err.string();
        FILE* p = ::popen(command.c_str(), "r");
        ToolRun r{-1, "", ""};
        char buf[4096];
        // The pipe is drained to its end before pclose; closing it early could kill a tool that is
        // still writing.
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            r.out.append(buf, n);
        int status = ::pclose(p);
        // An ending that is not a normal exit becomes -1, which matches neither the 0 nor the 1
        // the tests expect.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = slurp(err);
        return r;
    }
    std::string at(const char* name) { return dir_.file(name).string(); }

    // GoogleTest builds a new fixture object for each test, while the runs inside one test share
    // these files.
    hh::test::TempDir dir_;
};

TEST_F(SaveCommands, NewWritesTheFirstStartsFile) {
    ASSERT_EQ(save("new " + at("new.fun1")).exitCode, 0);
    EXPECT_EQ(save("check " + at("new.fun1")).exitCode, 0);
    ToolRun dump = save("dump " + at("new.fun1"));
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.out, slurp(kFixtures / "newgame.json"));
}

TEST_F(SaveCommands, ImportThenDumpGivesBackTheJson) {
    for (const char* name :
         {"newgame", "after_level1", "capacity", "shared_strings", "empty_lists_shared", "null_entries"}) {
        fs::path json = kFixtures / (std::string(name) + ".json");
        // The same output name serves every fixture, so from the second on import must replace the
        // earlier file, or dump would print the wrong save.
        ASSERT_EQ(save("import " + json.string() + " " + at("imported.fun1")).exitCode, 0) << name;
        ToolRun dump = save("dump " + at("imported.fun1"));
        EXPECT_EQ(dump.out, slurp(json)) << name;
    }
}

TEST_F(SaveCommands, CheckAndDumpRefuseDamagedFilesInOneLine) {
    for (const auto& entry : fs::directory_iterator(kFixtures / "damaged")) {
        for (const char* tool : {"check ", "dump "}) {
            ToolRun r = save(tool + entry.path().string());
            EXPECT_EQ(r.exitCode, 1) << tool << entry.path().filename();
            EXPECT_TRUE(r.out.empty());
            // This has to stop the test on empty text: find would return npos and size() - 1 would
            // wrap round to the same value, so the one-line check below would pass.
            ASSERT_FALSE(r.err.empty());
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        }
    }
    ToolRun other = save("check " + (kFixtures / "not_playerdata.fun1").string());
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_NE(other.err.find("not a PlayerData"), std::string::npos);
    // For the same file that check turns down, dump prints null on standard output; its exit code
    // is not tested here.
    EXPECT_EQ(save("dump " + (kFixtures / "not_playerdata.fun1").string()).out, "null\n");
    EXPECT_EQ(save("check " + at("missing.fun1")).exitCode, 1);
    std::ofstream(at("bad.json")) << "{\"BalanceintSave\": 5}";
    ToolRun bad = save("import " + at("bad.json") + " " + at("out.fun1"));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_FALSE(fs::exists(at("out.fun1")));
}

// A number a save's float cannot hold is refused with the member's name; so is the null that dump
// writes for a stored infinity, saying why, so such a dump can be mended and imported again.
TEST_F(SaveCommands, ImportRefusesNumbersAFloatCannotHold) {
    const std::string good = slurp(kFixtures / "newgame.json");
    // Each case swaps the first occurrence of from for to. 1e39 fits a double but not a float,
    // 1e400 fits neither and so fails while the number is parsed, and 3.4e38 lies just under the
    // float maximum of about 3.4028e38.
    struct Case {
        const char* from;
        const char* to;
        const char* error;
    } cases[] = {
        {"\"BalanceintSave\": 0", "\"BalanceintSave\": 1e50", "member BalanceintSave is out of range"},
        {"\"BalanceintSave\": 0", "\"BalanceintSave\": -1e39", "member BalanceintSave is out of range"},
        {"\"BalanceintSave\": 0", "\"BalanceintSave\": 1e400", "number overflow parsing '1e400'"},
        {"\"BalanceintSave\": 0", "\"BalanceintSave\": null",
         "member BalanceintSave is null (a number that was not finite"},
        {"[500, 700,", "[500, 1e39,", "element 1 of member storgeTiresPrice0000 is out of range"},
        {"\"BalanceintSave\": 0", "\"BalanceintSave\": 3.4e38", ""},
    };
    for (const Case& c : cases) {
        std::string text = good;
        // Without this guard a changed fixture would make replace throw on npos instead of naming
        // the text that is gone.
        ASSERT_NE(text.find(c.from), std::string::npos) << c.from;
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        std::ofstream(at("edited.json")) << text;
        // Clears the file of an earlier case, so the exists check below speaks for this import
        // alone.
        fs::remove(at("edited.fun1"));
        ToolRun r = save("import " + at("edited.json") + " " + at("edited.fun1"));
        if (*c.error == 0) {
            EXPECT_EQ(r.exitCode, 0) << c.to << ": " << r.err;
            continue;
        }
        EXPECT_EQ(r.exitCode, 1) << c.to;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(at("edited.fun1"))) << c.to;
    }
}

// What is not a file of text is refused at once, never read without end or waited on.
TEST_F(SaveCommands, ImportAndCheckRefuseWhatIsNotAFile) {
    fs::create_directory(at("folder"));
    // Nothing ever writes to this fifo, so a plain blocking open for reading would hang the test;
    // /dev/zero is the opposite case, input that never ends.
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    for (const std::string& input : {at("folder"), at("fifo"), std::string("/dev/zero")}) {
        ToolRun r = save("import " + input + " " + at("out.fun1"));
        EXPECT_EQ(r.exitCode, 1) << input;
        EXPECT_NE(r.err.find(input + ": cannot read it ("), std::string::npos) << r.err;
        EXPECT_EQ(save("check " + input).exitCode, 1) << input;
    }
    EXPECT_FALSE(fs::exists(at("out.fun1")));
}

// A good save followed by junk is still the player's save; the junk is ignored, and no more than a
// save's cap is ever read.
TEST_F(SaveCommands, ASaveFollowedByJunkIsRead) {
    fs::copy_file(kFixtures / "newgame.fun1", at("padded.fun1"));
    // Append mode keeps the copied save and puts 100000 zero bytes after it; the stream is a
    // temporary, closed at the end of the statement, so dump sees them all.
    std::ofstream(at("padded.fun1"), std::ios::app | std::ios::binary) << std::string(100000, '\0');
    ToolRun dump = save("dump " + at("padded.fun1"));
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out, slurp(kFixtures / "newgame.json"));
}

}  // namespace
