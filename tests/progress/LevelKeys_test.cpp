// The progress store's key texts, as saves hold them.
#include <gtest/gtest.h>

#include <string>

#include "progress/LevelKeys.h"

namespace {

// Checks the key texts in both directions: truck and level numbers are built into the strings that
// saves hold, and those strings are read back into a level name and number. Trucks count from 0
// but are written from 1, so truck 8 is "car09" and truck 9 is "car10"; levels count from 1.
TEST(LevelKeys, BuildTheStoredTexts) {
    struct Case {
        int truck;
        int level;
        const char* truckId;
        const char* levelName;
        const char* levelKey;
        const char* star3;
        const char* unlock;
    };
    const Case cases[] = {
        {0, 1, "car01", "Level (01)", "car01Level (01)", "car01Level (01)Star3", "car01LockLevel (01)"},
        {8, 9, "car09", "Level (09)", "car09Level (09)", "car09Level (09)Star3", "car09LockLevel (09)"},
        {9, 10, "car10", "Level (10)", "car10Level (10)", "car10Level (10)Star3", "car10LockLevel (10)"},
        {9, 12, "car10", "Level (12)", "car10Level (12)", "car10Level (12)Star3", "car10LockLevel (12)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelKey);
        EXPECT_EQ(keys::truckId(c.truck), c.truckId);
        EXPECT_EQ(keys::levelName(c.level), c.levelName);
        EXPECT_EQ(keys::levelKey(c.truckId, c.level), c.levelKey);
        EXPECT_EQ(keys::starKey(c.levelKey, 3), c.star3);
        EXPECT_EQ(keys::unlockKey(c.truckId, c.level), c.unlock);
        // Dropping the five characters of the truck id leaves the lock name, so "car01LockLevel
        // (01)" gives "LockLevel (01)".
        EXPECT_EQ(keys::lockName(c.level), std::string(c.unlock).substr(5));
        EXPECT_EQ(keys::levelNameOf(c.levelKey), c.levelName);
        EXPECT_EQ(keys::levelNumber(c.levelName), c.level);
    }
}

TEST(LevelKeys, ReadsNoLevelFromOtherTexts) {
    // The whole text must match, with two digits from 01 to 12; 0 stands for no level.
    for (const char* name : {"", "Level (1)", "Level (00)", "Level (13)", "level (01)", "Level (01) "})
        EXPECT_EQ(keys::levelNumber(name), 0) << name;
    EXPECT_EQ(keys::levelNameOf("car0"), "");
    EXPECT_EQ(keys::levelNameOf("car01"), "");
    // Whatever follows the first five characters is returned, even if it is no full level name.
    EXPECT_EQ(keys::levelNameOf("car01Level"), "Level");
}

}  // namespace
