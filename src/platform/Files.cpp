#include "platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
}  // namespace

const std::string& DataFolder::path() {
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

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    std::filesystem::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::write("Cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::write("Cannot write " + path + ": " + std::strerror(errno));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Log::write("Cannot write " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::write("Cannot replace " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    // Temporary files of earlier writers that were killed mid-write are of no use now.
    std::string stalePrefix = target.filename().string() + ".tmp";
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(stalePrefix, 0) == 0 && entry.path() != std::filesystem::path(temp))
            std::filesystem::remove(entry.path(), ec);
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace hh
