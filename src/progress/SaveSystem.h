// Reads and writes the save file "/GameSaved.fun1" in the data folder.
#pragma once

#include <optional>
#include <string>

#include "progress/PlayerData.h"
#include "progress/SaveStreamReader.h"

class SAVEandLOAD;

class SaveSystem {
public:
    // Writes the store's progress. The new file replaces the old one only once it is complete on
    // disk, so a crash or power loss mid-write leaves the previous save intact.
    static void SavePlayer(const SAVEandLOAD& store);
    // The saved record, or none. No file: logs "Save file not found in <path>". A file that gives no
    // record is moved aside (kept, renamed as damaged) with one log line, so that the next save
    // cannot overwrite the player's file with a new game.
    static std::optional<PlayerData> loadPlayer();

    // The data folder's path followed by "/GameSaved.fun1".
    static std::string savePath();

    // No save is near this size: a longer file is read only this far (its record must end within it).
    static constexpr size_t kMaxSaveBytes = 8 << 20;
    // The JSON form of a save (`save import`) is refused beyond this size.
    static constexpr size_t kMaxJsonBytes = 8 << 20;

    // Writes a record to `path` (atomically); false with a log line on failure.
    static bool writeRecord(const std::string& path, const PlayerData& record);
    // Reads `path` without touching it: a regular file only, at most kMaxSaveBytes of it. Bytes after
    // the record's end are ignored, with a log line.
    static SaveReadResult readRecord(const std::string& path);
    // Renames an unreadable save to "<path>.damaged-YYYYMMDD-HHMMSS" (UTC) in the same folder and
    // logs one line; returns the new path, or none when it could not be moved.
    static std::optional<std::string> setAside(const std::string& path, const std::string& reason);
};
