// Where the game looks for its art: HILLHAUL_ASSETS alone when set, else ../share/hillhaul beside
// the program, else the build tree's folder; nothing found is one line naming every place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Files.h"
#include "support/TempDir.h"

namespace hh {
namespace {

namespace fs = std::filesystem;

TEST(AssetFolderTest, OverrideThenBesideTheProgramThenTheBuildTree) {
    const test::TempDir tmp;
    const fs::path& root = tmp.path();
    fs::create_directories(root / "prefix/bin");
    fs::create_directories(root / "prefix/share/hillhaul");
    fs::create_directories(root / "tree/assets");
    fs::create_directories(root / "own");
    const std::string r = root.string();
    const std::string installed = r + "/prefix/bin/hillhaul";
    const std::string elsewhere = r + "/elsewhere/bin/hillhaul";
    const std::string tree = r + "/tree/assets";
    const std::string own = r + "/own/";

    struct Case {
        const char* override;
        std::string executable, buildTree, folder, looked;
    } cases[] = {
        {nullptr, installed, tree, r + "/prefix/share/hillhaul", ""},
        {"", installed, tree, r + "/prefix/share/hillhaul", ""},
        {nullptr, elsewhere, tree, tree, ""},
        {nullptr, installed, "", r + "/prefix/share/hillhaul", ""},
        // The override wins over both, and a trailing slash is not kept.
        {own.c_str(), installed, tree, r + "/own", ""},
        // A wrong override is not quietly replaced by other art.
        {"/no/such/folder", installed, tree, "",
         "No asset folder: HILLHAUL_ASSETS names \"/no/such/folder\", which is not a folder"},
        {nullptr, elsewhere, "", "",
         "No asset folder: looked in \"" + r +
             "/elsewhere/share/hillhaul\"; set HILLHAUL_ASSETS to the "
             "game's asset folder"},
        {nullptr, elsewhere, r + "/tree/gone", "",
         "No asset folder: looked in \"" + r + "/elsewhere/share/hillhaul\" and \"" + r +
             "/tree/gone\"; set HILLHAUL_ASSETS to the game's asset folder"},
    };
    for (const auto& c : cases) {
        std::string looked;
        EXPECT_EQ(AssetFolder::locate(c.override, c.executable, c.buildTree, looked), c.folder)
            << (c.override ? c.override : "(unset)") << " " << c.executable;
        EXPECT_EQ(looked, c.looked);
    }
}

}  // namespace
}  // namespace hh
