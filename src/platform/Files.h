// The persistent data folder and safe file writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hh {

class DataFolder {
public:
    // `$XDG_DATA_HOME/hillhaul` (or `~/.local/share/hillhaul` when the variable is unset, empty or
    // relative), unless set with `--data-dir`. No trailing slash.
    static const std::string& path();
    static void set(std::string path);
    // Creates the folder if it does not exist; false (and a log line) when it cannot.
    static bool ensureExists();
};

// The folder of the game's art and advertisement catalogue, found once per run: the folder named by
// the environment variable `HILLHAUL_ASSETS` when it is set, else `../share/hillhaul` beside the
// executable (as installed), else the build tree's own folder (registered by the programs that run
// from the build tree; an installed game knows no build tree).
class AssetFolder {
public:
    // The folder (no trailing slash), or empty when none of the places holds one.
    static const std::string& path();
    // One line naming every place looked in, for when `path()` is empty.
    static const std::string& missing();
    // The build tree's folder, looked in last. Call before the first `path()`.
    static void setBuildTree(std::string folder);

    // The search itself: `override` is the environment variable's value (null or empty when unset),
    // `executable` the running program's path. Fills `looked` with the one line when nothing is found.
    static std::string locate(const char* override, const std::string& executable,
                              const std::string& buildTree, std::string& looked);
};

// Writes `bytes` to `path` so that a crash leaves either the old file or the new one: a temporary
// file in the same folder, flushed to disk, renamed over the old one. False (with a log line) on error.
bool writeFileAtomically(const std::string& path, std::string_view bytes);
// The whole file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
bool fileExists(const std::string& path);

}  // namespace hh
