#include "replay/ReplayLibrary.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Log.h"
#include "replay/ReplayFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".hhr";
constexpr const char* kKeptMark = ".kept";

bool isReplay(const fs::path& p) {
    return p.extension() == kExtension;
}

bool isKept(const fs::path& p) {
    return p.stem().extension() == kKeptMark;
}

// Names sort by the time they were recorded: "20261226-141503-car06-L04.hhr".
std::string baseName(const ReplayRun& run) {
    std::time_t t = static_cast<std::time_t>(run.recordedAt);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    char level[8];
    std::snprintf(level, sizeof level, "L%02d", run.level);
    return std::string(stamp) + "-" + run.truck + "-" + level;
}

std::vector<fs::path> replayFiles() {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(ReplayLibrary::folder(), ec))
        if (e.is_regular_file(ec) && isReplay(e.path())) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::string ReplayLibrary::folder() {
    return hh::DataFolder::path() + "/replays";
}

std::string ReplayLibrary::write(const ReplayRun& run) {
    std::error_code ec;
    fs::create_directories(folder(), ec);
    if (ec) {
        hh::Log::write("Replay: cannot make " + folder() + ": " + ec.message());
        return {};
    }
    // A truck name goes into the file name only when it is one of the game's (car01 .. car10).
    ReplayRun named = run;
    if (named.truck.size() != 5 || named.truck.rfind("car", 0) != 0) named.truck = "car";
    std::string base = folder() + "/" + baseName(named);
    std::string path = base + kExtension;
    for (int n = 2; fs::exists(path, ec) || fs::exists(base + kKeptMark + kExtension, ec); ++n)
        path = base + "-" + std::to_string(n) + kExtension;
    if (!hh::writeFileAtomically(path, ReplayFile::encode(run))) return {};
    hh::Log::write("Replay: saved " + path);
    prune();
    return path;
}

void ReplayLibrary::prune() {
    std::vector<fs::path> files = replayFiles();
    int unkept = 0;
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        if (isKept(*it)) continue;
        if (++unkept <= kKeepLast) continue;
        std::error_code ec;
        fs::remove(*it, ec);
    }
}

std::vector<ReplayEntry> ReplayLibrary::list() {
    std::vector<ReplayEntry> out;
    std::vector<fs::path> files = replayFiles();
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        std::string why;
        std::optional<ReplayRun> run = ReplayFile::read(it->string(), why);
        if (!run) {
            hh::Log::write("Replay: " + why);
            continue;
        }
        ReplayEntry e;
        e.path = it->string();
        e.truck = run->truck;
        e.level = run->level;
        e.outcome = run->outcome;
        e.seconds = static_cast<double>(run->endSteps) * 0.02;
        e.recordedAt = run->recordedAt;
        e.kept = isKept(*it);
        out.push_back(std::move(e));
    }
    return out;
}

std::string ReplayLibrary::keep(const std::string& path, bool keep) {
    fs::path p(path);
    if (!isReplay(p) || isKept(p) == keep) return path;
    std::string stem = p.stem().string();
    if (!keep) stem = p.stem().stem().string();
    fs::path to = p.parent_path() / (stem + (keep ? kKeptMark : "") + kExtension);
    std::error_code ec;
    fs::rename(p, to, ec);
    if (ec) {
        hh::Log::write("Replay: cannot rename " + path + ": " + ec.message());
        return {};
    }
    if (!keep) prune();
    return to.string();
}

bool ReplayLibrary::remove(const std::string& path) {
    std::error_code ec;
    return isReplay(path) && fs::remove(path, ec);
}
