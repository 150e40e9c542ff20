// The data folder's file helpers on real files: reads that take only regular files within a cap,
// atomic writes that replace a link's target and never another writer's temporary file, private
// temporary folders, and the lock that keeps a second game off a data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"

namespace hh {
namespace {

namespace fs = std::filesystem;

class DataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        auto t = TempFolder::make("hillhaul-files-test-", why);
        ASSERT_TRUE(t) << why;
        temp_.emplace(std::move(*t));
        dir = temp_->path();
    }
    std::string write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    }
    std::optional<TempFolder> temp_;
    std::string dir;
};

TEST_F(DataFiles, ReadsOnlyRegularFilesWithinTheirCap) {
    const std::string file = write("ten.txt", "0123456789");
    fs::create_directory(dir + "/folder");
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    fs::create_symlink(file, dir + "/link");
    struct Case {
        std::string path;
        size_t cap;
        const char* bytes;  // null: refused with `why`
        const char* why;
    } cases[] = {
        {file, 10, "0123456789", ""},
        {dir + "/link", 10, "0123456789", ""},
        {file, 9, nullptr, "larger than 9 bytes"},
        {dir + "/folder", 100, nullptr, "a folder, not a file"},
        {dir + "/fifo", 100, nullptr, "not a regular file"},  // would block for a writer
        {"/dev/zero", 100, nullptr, "not a regular file"},    // would never end
        {dir + "/missing", 100, nullptr, "no such file"},
    };
    for (const Case& c : cases) {
        std::string why;
        auto got = readFile(c.path, c.cap, &why);
        if (c.bytes) {
            EXPECT_EQ(got.value_or("<none>"), c.bytes) << c.path << ": " << why;
        } else {
            EXPECT_FALSE(got) << c.path;
            EXPECT_EQ(why, c.why) << c.path;
        }
    }
    // A longer file read only up to the cap, saying there was more.
    bool cut = false;
    EXPECT_EQ(readFile(file, 4, nullptr, &cut).value_or(""), "0123");
    EXPECT_TRUE(cut);
    EXPECT_EQ(readFile(file, 10, nullptr, &cut).value_or(""), "0123456789");
    EXPECT_FALSE(cut);
}

TEST_F(DataFiles, AWriteThroughALinkReplacesItsTargetAndKeepsTheLink) {
    fs::create_directory(dir + "/real");
    const std::string target = write("real/GameSaved.fun1", "old");
    fs::create_symlink("real/GameSaved.fun1", dir + "/GameSaved.fun1");
    ASSERT_TRUE(writeFileAtomically(dir + "/GameSaved.fun1", "new"));
    EXPECT_TRUE(fs::is_symlink(dir + "/GameSaved.fun1"));
    EXPECT_EQ(readFile(target).value_or(""), "new");
    // No temporary file is left beside the link or the target.
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        files += !e.is_symlink() && e.is_regular_file();
    EXPECT_EQ(files, 1);
}

// Another live writer's temporary file is its own: a write leaves it alone, and removes only the
// leftovers of writers that have gone.
TEST_F(DataFiles, AWriteRemovesOnlyTheTemporaryFilesOfWritersThatHaveGone) {
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string live =
        write("GameSaved.fun1.tmp" + std::to_string(::getppid()) + "-aB3dE9", "in flight");
    const std::string dead = write("GameSaved.fun1.tmp" + std::to_string(gone) + "-Zz0000", "left over");
    ASSERT_TRUE(writeFileAtomically(dir + "/GameSaved.fun1", "saved"));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_FALSE(fs::exists(dead));
}

// Two processes saving into one folder at once: every save lands whole.
TEST_F(DataFiles, TwoWritersOnOneFileNeverLoseASave) {
    const std::string path = dir + "/GameSaved.fun1";
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        if (writers[w] == 0) {
            int failed = 0;
            for (int i = 0; i < 150; ++i)
                failed +=
                    writeFileAtomically(path, std::string(2000 + i, static_cast<char>('a' + w))) ? 0 : 1;
            ::_exit(failed == 0 ? 0 : 1);
        }
    }
    for (pid_t p : writers) {
        int status = -1;
        ::waitpid(p, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed in writer " << p;
    }
    const std::string last = readFile(path).value_or("");
    EXPECT_EQ(last.size(), 2149u);
    EXPECT_EQ(last.find_first_not_of(last[0]), std::string::npos);
}

TEST_F(DataFiles, ATemporaryFolderIsPrivateFallsBackFromABadTmpdirAndGoesAway) {
    const char* saved = std::getenv("TMPDIR");
    const std::string restore = saved ? saved : "";
    for (const std::string bad : {"/nonexistent", "/etc/hostname", ""}) {
        ::setenv("TMPDIR", bad.c_str(), 1);
        std::string why;
        std::string made;
        {
            auto t = TempFolder::make("hillhaul-files-test-", why);
            ASSERT_TRUE(t) << bad << ": " << why;
            made = t->path();
            EXPECT_EQ(made.rfind("/tmp/hillhaul-files-test-", 0), 0u) << made;
            struct stat st {};
            ASSERT_EQ(::stat(made.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            std::ofstream(made + "/inside") << "x";
        }
        EXPECT_FALSE(fs::exists(made)) << made;
    }
    if (saved)
        ::setenv("TMPDIR", restore.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// A game started on a folder another game holds says so in one line and exits non-zero; a tool
// that only reads still runs.
TEST_F(DataFiles, ASecondGameOnAHeldFolderSaysSoAndTheReadingToolsStillRun) {
    DataFolder::set(dir);
    std::string why;
    ASSERT_TRUE(DataFolder::lock(why)) << why;
    auto run = [&](const std::string& args, std::string& out) {
        const std::string command = std::string("SDL_AUDIODRIVER=dummy ") + HILLHAUL_BINARY +
                                    " --quiet --data-dir " + dir + " " + args + " 2>&1";
        out.clear();
        FILE* p = ::popen(command.c_str(), "r");
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        int status = ::pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(run("--headless", out), 1);
    EXPECT_EQ(out, "hillhaul: another Hillhaul is already running on the data folder " + dir + "\n");
    EXPECT_EQ(run("save new " + dir + "/other.fun1", out), 0) << out;
    EXPECT_EQ(run("save check " + dir + "/other.fun1", out), 0) << out;
}

}  // namespace
}  // namespace hh
