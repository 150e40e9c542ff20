// The replays kept in the data folder's `replays/`: written when a mission ends, the last 20 kept
// (and any the player chose to keep, which are never deleted), listed for the "Replays" panel.
#pragma once

#include <string>
#include <vector>

struct ReplayRun;

struct ReplayEntry {
    std::string path;
    std::string truck;
    int level = 0;
    std::string outcome;
    double seconds = 0;  // the mission's game time
    long long recordedAt = 0;
    bool kept = false;
};

class ReplayLibrary {
public:
    static constexpr int kKeepLast = 20;
    // The folder (`replays` in the data folder).
    static std::string folder();
    // Writes the run atomically and prunes the folder. The path, or empty with a log line.
    static std::string write(const ReplayRun& run);
    // The readable replays, newest first (unreadable files are left out).
    static std::vector<ReplayEntry> list();
    // Keeps a replay for good (or lets it go with the others); the new path, or empty.
    static std::string keep(const std::string& path, bool keep);
    static bool remove(const std::string& path);
    // Deletes the oldest unkept replays beyond the last kKeepLast.
    static void prune();
};
