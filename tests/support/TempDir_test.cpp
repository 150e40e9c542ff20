// The private temporary folder every test writes its files in.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "TempDir.h"

namespace hh::test {
namespace {

namespace fs = std::filesystem;

TEST(TempDir, IsPrivateAndGoesWithEverythingInIt) {
    fs::path kept;
    {
        // Both take the same test name, so only the random suffix can tell their paths apart.
        TempDir a, b;
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(fs::is_directory(a.path()));
        EXPECT_NE(a.str().find("TempDir-IsPrivateAndGoesWithEverythingInIt"), std::string::npos) << a.str();
        // Masked to the permission bits: the owner has full access, group and others have none.
        EXPECT_EQ(fs::status(a.path()).permissions() & fs::perms::all, fs::perms::owner_all);
        // The explicit length keeps the zero byte in the content, and the nested path leaves
        // folders that the removal has to descend into.
        a.write("deep/er/file.bin", std::string("x\0y", 3));
        kept = a.path();
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(TempDir, WritesReadsAndClears) {
    TempDir d("named");
    // rfind from position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(d.path().filename().string().rfind("hillhaul-named-", 0), 0u) << d.str();
    EXPECT_EQ(d.write("a.txt", "first"), d.file("a.txt"));
    d.write("a.txt", "2nd");  // replaced, not appended
    EXPECT_EQ(d.read("a.txt"), std::optional<std::string>("2nd"));
    EXPECT_EQ(d.read("missing.txt"), std::nullopt);
    d.write("sub/b.txt", "");
    // An empty file is a value, unlike the missing one above.
    EXPECT_EQ(d.read("sub/b.txt"), std::optional<std::string>(""));
    d.clear();
    EXPECT_TRUE(fs::is_directory(d.path()));
    EXPECT_TRUE(fs::is_empty(d.path()));
}

}  // namespace
}  // namespace hh::test
