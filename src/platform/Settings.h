// Stored settings: whole numbers, decimals and texts by key, kept in "settings.txt" in the data
// folder and rewritten (atomically) whenever one changes. A missing key reads as the default.
#pragma once

#include <string>
#include <string_view>

namespace hh {

class Settings {
public:
    static int getInt(std::string_view key, int fallback = 0);
    static float getFloat(std::string_view key, float fallback = 0.0f);
    static std::string getString(std::string_view key, std::string_view fallback = "");

    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static void deleteKey(std::string_view key);

    // Reads the file of the current data folder again (after the folder changed; tests).
    static void reload();
};

}  // namespace hh
