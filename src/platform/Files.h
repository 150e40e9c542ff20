// The persistent data folder, safe file reads and writes, and private temporary folders.
#pragma once

#include <cstddef>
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
    // One game at a time on a data folder: an advisory lock on "hillhaul.lock" in it, held until the
    // process ends (never inherited by programs it starts). Waits up to `waitSeconds` for another
    // holder to let go. False, with one line in `why`, only when another game holds it; a folder
    // where no lock file can be made (read-only) is used unlocked, with a log line.
    static bool lock(std::string& why, double waitSeconds = 0);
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
// file of this write's own, in the same folder, flushed to disk, renamed over the old one. When
// `path` is a symbolic link, the file it points to is the one replaced (the link stays). Temporary
// files left by writers that are no longer running are removed; a live writer's never are. False
// (with a log line) on error.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

// The bytes of a regular file (after following links), never more than `maxBytes`. Anything else (a
// folder, a device, a FIFO, a socket) is refused without reading from it, so nothing blocks and no
// endless input is read. A longer file is refused too, unless `cut` is given: then its first
// `maxBytes` bytes are returned and `*cut` says whether there was more. On refusal, `why` (when
// given) holds one line saying why ("no such file", "a folder, not a file", "larger than 65536
// bytes", ...). Without a cap of its own, a read stops at kMaxReadBytes.
inline constexpr size_t kMaxReadBytes = 64 << 20;
std::optional<std::string> readFile(const std::string& path, size_t maxBytes = kMaxReadBytes,
                                    std::string* why = nullptr, bool* cut = nullptr);
// Whether `path` is a regular file (after following links).
bool fileExists(const std::string& path);

// A private folder made with mkdtemp under $TMPDIR (or /tmp when $TMPDIR is unset or unusable): mode
// 0700 and a name no one can guess, so another user cannot plant links in it. Removed with
// everything in it when the TempFolder goes, on every way out.
class TempFolder {
public:
    // A new folder named `prefix` plus six random characters; none, with one line in `why`, when no
    // temporary folder can be made.
    static std::optional<TempFolder> make(std::string_view prefix, std::string& why);
    TempFolder(TempFolder&& other) noexcept;
    TempFolder& operator=(TempFolder&& other) noexcept;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();
    const std::string& path() const { return path_; }

private:
    explicit TempFolder(std::string path) : path_(std::move(path)) {}
    void remove();
    std::string path_;
};

}  // namespace hh
