// The save tools of the command line, run as the player or a developer would run them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("hillhaul-savecmd-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    ToolRun save(const std::string& args) {
        fs::path err = dir_ / "stderr.txt";
        std::string command = std::string(HILLHAUL_BINARY) + " --quiet save " + args + " 2>" + err.string();
        FILE* p = ::popen(command.c_str(), "r");
        ToolRun r{-1, "", ""};
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            r.out.append(buf, n);
        int status = ::pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = slurp(err);
        return r;
    }
    std::string at(const char* name) { return (dir_ / name).string(); }

    fs::path dir_;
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
            ASSERT_FALSE(r.err.empty());
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        }
    }
    ToolRun other = save("check " + (kFixtures / "not_playerdata.fun1").string());
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_NE(other.err.find("not a PlayerData"), std::string::npos);
    EXPECT_EQ(save("dump " + (kFixtures / "not_playerdata.fun1").string()).out, "null\n");
    EXPECT_EQ(save("check " + at("missing.fun1")).exitCode, 1);
    std::ofstream(at("bad.json")) << "{\"BalanceintSave\": 5}";
    ToolRun bad = save("import " + at("bad.json") + " " + at("out.fun1"));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_FALSE(fs::exists(at("out.fun1")));
}

}  // namespace
