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

// Writes `bytes` to `path` so that a crash leaves either the old file or the new one: a temporary
// file in the same folder, flushed to disk, renamed over the old one. False (with a log line) on error.
bool writeFileAtomically(const std::string& path, std::string_view bytes);
// The whole file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
bool fileExists(const std::string& path);

}  // namespace hh
