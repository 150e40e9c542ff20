// The names the progress store keys its lists by: a truck's id ("car01".."car10"), a level's name
// ("Level (01)".."Level (12)"), a level key (truck id + level name, e.g. "car03Level (07)"), a star key
// (level key + "Star1".."Star3") and an unlock key (truck id + "Lock" + level name). Saves hold these
// texts as they stand, so they are built here and nowhere else.
#pragma once

#include <string>

namespace keys {

constexpr int kTrucks = 10;
constexpr int kLevels = 12;
// Every truck id is this long, so a level key's level name starts right after it.
constexpr size_t kTruckIdLength = 5;
constexpr size_t kLevelNameLength = 10;

// The id of truck `index` (0-based): "car01".."car09", then "car10".
inline std::string truckId(int index) {
    return index < 9 ? "car0" + std::to_string(index + 1) : "car10";
}

// "Level (NN)" for level `n`, two digits below ten.
inline std::string levelName(int n) {
    return n < 10 ? "Level (0" + std::to_string(n) + ")" : "Level (" + std::to_string(n) + ")";
}

// 1..12 for "Level (01)".."Level (12)", else 0.
inline int levelNumber(const std::string& name) {
    for (int n = 1; n <= kLevels; ++n)
        if (name == levelName(n)) return n;
    return 0;
}

inline std::string levelKey(const std::string& truck, int level) {
    return truck + levelName(level);
}

// The level name inside a level key (the ten characters after the truck id), or "" for a key too
// short to hold a truck id.
inline std::string levelNameOf(const std::string& levelKey) {
    return levelKey.size() < kTruckIdLength ? std::string()
                                            : levelKey.substr(kTruckIdLength, kLevelNameLength);
}

// Star `k` (1..3) of a level key.
inline std::string starKey(const std::string& levelKey, int k) {
    return levelKey + "Star" + std::to_string(k);
}

// "Lock" + the level name: the level button's name, and an unlock key without its truck id.
inline std::string lockName(int level) {
    return "Lock" + levelName(level);
}

inline std::string unlockKey(const std::string& truck, int level) {
    return truck + lockName(level);
}

}  // namespace keys
