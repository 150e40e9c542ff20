/*
 * Finds the data and asset folders and does the game's file work on plain POSIX calls. The data
 * folder's path is worked out on first use and can be replaced at any time by set(), while the
 * asset search runs once and keeps its answer. A write goes to a temporary file, through fsync()
 * and then rename(), and afterwards sweeps up what dead processes left behind. A failed read or
 * write comes back as a return value, with the reason in the caller's string or in the log.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/WebPage.h"
#endif

namespace hh {
namespace {
std::string& folder() {
    static std::string f;
    return f;
}

std::string defaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/hillhaul";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.local/share/hillhaul";
}

std::string parentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write to `path` should replace: `path` itself, or, when it is a symbolic link, the file
// at the end of its links (which need not exist yet).
std::string replacedFile(std::string path) {
    // The bound ends a ring of links: after 40 hops the path reached so far is returned.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        // One byte more than the link's reported size, so a result that fills the buffer shows
        // that the target may have been cut, and the link's own path is returned instead. A
        // reported size of 0 falls back to PATH_MAX.
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) return path;
        std::string to(target.data(), static_cast<size_t>(n));
        // A relative target counts from the link's own folder, not the working one: "/a/b"
        // pointing to "c/d" becomes "/a/c/d".
        path = to.front() == '/' ? to : parentOf(path) + "/" + to;
    }
    return path;
}

// The process id a temporary file's name carries ("NAME.tmp<pid>-XXXXXX", or "NAME.tmp<pid>" from
// earlier versions), or 0.
pid_t writerOf(std::string_view rest) {
    long pid = 0;
    size_t i = 0;
    // Stops after at most nine significant digits, so the value fits a pid_t. A digit still left
    // over then fails the check below and gives 0.
    for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && pid < 100000000; ++i)
        pid = pid * 10 + (rest[i] - '0');
    // The digits must end the name or be followed by a dash: "123-abcdef" gives 123, "123x" gives
    // 0.
    if (i == 0 || (i < rest.size() && rest[i] != '-')) return 0;
    return static_cast<pid_t>(pid);
}

// Temporary files of writers killed mid-write are of no use: remove those whose writer has gone.
// A file of a writer that still runs (here or in another game) is left alone.
void removeDeadWritersTemps(const std::string& dir, const std::string& name, const std::string& own) {
    const std::string prefix = name + ".tmp";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string file = entry.path().filename().string();
        if (file.rfind(prefix, 0) != 0 || entry.path().string() == own) continue;
        pid_t pid = writerOf(std::string_view(file).substr(prefix.size()));
        // This process's id is skipped because another of its threads may be in the middle of a
        // write. Zero must not reach kill(), where it means the whole process group.
        if (pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH proves it
        // gone: EPERM means it runs under another user, so its file stays.
        if (::kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove(entry.path(), ec);
    }
}

std::string bytesText(size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

bool usableFolder(const char* dir) {
    struct stat st {};
    // Making an entry in a folder takes both write and search permission on it. A relative path is
    // refused, as its meaning would change with the working directory.
    return dir && dir[0] == '/' && ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(dir, W_OK | X_OK) == 0;
}
}  // namespace

const std::string& DataFolder::path() {
    // An empty string stands for "not set", so set("") brings the default back at the next call.
    if (folder().empty()) folder() = defaultFolder();
    return folder();
}

void DataFolder::set(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    folder() = std::move(path);
}

bool DataFolder::ensureExists() {
    std::error_code ec;
    std::filesystem::create_directories(path(), ec);
    if (ec) {
        Log::write("Cannot create the data folder " + path() + ": " + ec.message());
        return false;
    }
    return true;
}

namespace {
std::string& buildTreeAssets() {
    static std::string f;
    return f;
}

struct FoundAssets {
    std::string folder;
    std::string looked;
};

const FoundAssets& foundAssets() {
    static const FoundAssets found = [] {
        FoundAssets f;
        std::error_code ec;
        // If the link cannot be read, the path comes out empty and locate() leaves out the place
        // beside the executable.
        std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        f.folder = AssetFolder::locate(std::getenv("HILLHAUL_ASSETS"), exe, buildTreeAssets(), f.looked);
        return f;
    }();
    return found;
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

std::string inQuotes(const std::string& path) {
    return "\"" + path + "\"";
}
}  // namespace

const std::string& AssetFolder::path() {
    return foundAssets().folder;
}

const std::string& AssetFolder::missing() {
    return foundAssets().looked;
}

void AssetFolder::setBuildTree(std::string folder) {
    buildTreeAssets() = std::move(folder);
}

std::string AssetFolder::locate(const char* override, const std::string& executable,
                                const std::string& buildTree, std::string& looked) {
    auto trimmed = [](std::string p) {
        while (p.size() > 1 && p.back() == '/')
            p.pop_back();
        return p;
    };
    // An explicit folder is the only place looked in: a typo there must not quietly run other art.
    if (override && *override) {
        std::string folder = trimmed(override);
        if (isFolder(folder)) return folder;
        looked = "No asset folder: HILLHAUL_ASSETS names " + inQuotes(folder) + ", which is not a folder";
        return {};
    }
    std::vector<std::string> places;
    if (!executable.empty()) {
        // The ".." is resolved on the text alone: "/usr/bin/hillhaul" gives "/usr/share/hillhaul".
        auto beside = std::filesystem::path(executable).parent_path() / ".." / "share" / "hillhaul";
        places.push_back(trimmed(beside.lexically_normal().string()));
    }
    if (!buildTree.empty()) places.push_back(trimmed(buildTree));
    for (const auto& p : places)
        if (isFolder(p)) return p;
    looked = "No asset folder: looked in ";
    for (size_t i = 0; i < places.size(); ++i)
        looked += std::string(i ? " and " : "") + inQuotes(places[i]);
    if (places.empty()) looked += "no place (the executable's path is unknown)";
    looked += "; set HILLHAUL_ASSETS to the game's asset folder";
    return {};
}

bool DataFolder::lock(std::string& why, double waitSeconds) {
    static std::string held;
    // A second flock() through a new descriptor would conflict with the lock this process already
    // holds, so a repeated call must return here. After set() names another folder, that one is
    // locked too and the earlier lock stays held.
    if (!held.empty() && held == path()) return true;
    if (!ensureExists()) return true;
    const std::string file = path() + "/hillhaul.lock";
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        Log::write("Cannot lock the data folder " + path() + ": " + std::strerror(errno) +
                   "; going on unlocked");
        return true;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A signal may interrupt the call; that says nothing about the lock, so it is tried again
        // at once.
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            Log::write("Cannot lock the data folder " + path() + ": " + std::strerror(errno) +
                       "; going on unlocked");
            ::close(fd);
            return true;
        }
        // Checked only after a failed attempt, so a wait of 0 still tries the lock once.
        if (std::chrono::steady_clock::now() >= until) {
            ::close(fd);
            why = "another Hillhaul is already running on the data folder " + path();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The descriptor stays open (and the lock held) until the process ends.
    held = path();
    return true;
}

bool writeFileAtomically(const std::string& requested, std::string_view bytes) {
    const std::string path = replacedFile(requested);
    const std::string dir = parentOf(path);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Beside the target, because rename() cannot cross file systems. The process id lets later
    // writers tell whether this one still lives, and mkostemp() fills in the X's in place.
    std::string temp = path + ".tmp" + std::to_string(::getpid()) + "-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::write("Cannot write " + requested + ": " + std::strerror(errno));
        return false;
    }
    auto failed = [&](const char* what) {
        // The message is built before close() and unlink() run, since either may change errno.
        Log::write(std::string(what) + requested + ": " + std::strerror(errno));
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    // mkostemp() creates the file readable by its owner only, and the rename would carry that mode
    // over to the target.
    if (::fchmod(fd, 0644) != 0) return failed("Cannot write ");
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failed("Cannot write ");
        // write() may take less than it was given: of 5000 bytes it might accept 4096, and the
        // next turn sends the other 904.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The contents must be on disk before the rename, or a crash could leave the new name on an
    // empty or partial file.
    if (::fsync(fd) != 0) return failed("Cannot write ");
    int closing = fd;
    // Cleared before closing so that failed() does not close the number again; another thread may
    // have been given it by then.
    fd = -1;
    if (::close(closing) != 0) return failed("Cannot write ");
    if (::rename(temp.c_str(), path.c_str()) != 0) return failed("Cannot replace ");
    removeDeadWritersTemps(dir, std::filesystem::path(path).filename().string(), temp);
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a folder that cannot be opened does not turn the
    // write into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
#ifdef __EMSCRIPTEN__
    // In a browser the folder lives in memory: the page's store gets the new file next.
    WebPage::storeChanged();
#endif
    return true;
}

std::optional<std::string> readFile(const std::string& path, size_t maxBytes, std::string* why, bool* cut) {
    auto refuse = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (cut) *cut = false;
    // Not blocking: opening a FIFO for reading would otherwise wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(errno == ENOENT ? "no such file" : std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool dir = S_ISDIR(st.st_mode);
        ::close(fd);
        return refuse(dir ? "a folder, not a file" : "not a regular file");
    }
    // Refuses early by the reported size. With `cut` given the read goes ahead, and the loop's own
    // cap ends it.
    if (!cut && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return refuse("larger than " + bytesText(maxBytes));
    }
    std::string bytes;
    // Files under /proc report no size: read in steps up to the cap whatever the size says.
    bytes.resize(std::min<size_t>(maxBytes, st.st_size > 0 ? static_cast<size_t>(st.st_size) : 4096) + 1);
    size_t got = 0;
    // Reads up to one byte past the cap, which tells a file of exactly `maxBytes` from a longer
    // one: with a cap of 10, getting 11 bytes means there was more.
    while (got < maxBytes + 1) {
        // Doubles a full buffer, from 4097 to 8194 and so on, but never beyond the cap plus one.
        if (got == bytes.size()) bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int e = errno;
            ::close(fd);
            return refuse(std::strerror(e));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        if (!cut) return refuse("larger than " + bytesText(maxBytes));
        *cut = true;
        got = maxBytes;
    }
    bytes.resize(got);
    return bytes;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<TempFolder> TempFolder::make(std::string_view prefix, std::string& why) {
    const char* env = std::getenv("TMPDIR");
    std::vector<std::string> bases;
    if (env && *env) {
        if (usableFolder(env))
            bases.emplace_back(env);
        else
            Log::write("TMPDIR " + std::string(env) + " is not a folder this game can write to; using /tmp");
    }
    bases.emplace_back("/tmp");
    int lastError = 0;
    for (const std::string& base : bases) {
        std::string name = base + (base.back() == '/' ? "" : "/") + std::string(prefix) + "XXXXXX";
        // mkdtemp() writes the chosen characters into `name`, so the TempFolder receives the
        // finished path.
        if (::mkdtemp(name.data())) return TempFolder(name);
        lastError = errno;
    }
    why = "cannot make a temporary folder in " + bases.front() + (bases.size() > 1 ? " or /tmp" : "") + ": " +
          std::strerror(lastError);
    return std::nullopt;
}

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) {
    // A moved-from string may hold anything; emptied, it keeps the other object's destructor from
    // deleting the folder that now belongs here.
    other.path_.clear();
}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
    if (this != &other) {
        // The folder held so far is deleted first, as its path is about to be overwritten.
        remove();
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

TempFolder::~TempFolder() {
    remove();
}

void TempFolder::remove() {
    if (path_.empty()) return;
    std::error_code ec;
    // Errors go into `ec` and are dropped: this also runs from the destructor, which has no one to
    // report to.
    std::filesystem::remove_all(path_, ec);
    path_.clear();
}

}  // namespace hh
