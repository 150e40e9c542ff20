/*
 * Moves a PlayerData record between the store and the save file. Saving turns the store into a
 * record and the record into bytes that replace the file; loading reads the bytes back, and a file
 * that exists but yields no record goes to setAside before none is returned. The stream format
 * itself is left to SaveStreamWriter and SaveStreamReader.
 */
#include "progress/SaveSystem.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Log.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveStreamWriter.h"

std::string SaveSystem::savePath() {
    return hh::DataFolder::path() + "/GameSaved.fun1";
}

bool SaveSystem::writeRecord(const std::string& path, const PlayerData& record) {
    // Kept between calls so that later saves on this thread can reuse its memory; write clears it
    // first.
    thread_local std::string bytes;
    SaveStreamWriter::write(record, bytes);
    return hh::writeFileAtomically(path, bytes);
}

void SaveSystem::SavePlayer(const SAVEandLOAD& store) {
    writeRecord(savePath(), PlayerData(store));
}

SaveReadResult SaveSystem::readRecord(const std::string& path) {
    std::string why;
    bool cut = false;
    std::optional<std::string> bytes = hh::readFile(path, kMaxSaveBytes, &why, &cut);
    if (!bytes) {
        SaveReadResult result;
        result.reason = "the file cannot be read: " + why;
        return result;
    }
    SaveReadResult result = SaveStreamReader::read(*bytes);
    // When the read was cut off at kMaxSaveBytes, the count covers just the part that was read,
    // hence the "more than".
    if (result.status != SaveReadResult::Status::Refused && (result.trailingBytes > 0 || cut))
        hh::Log::write("Save file " + path + ": " + (cut ? "more than " : "") +
                       std::to_string(result.trailingBytes) + " bytes after the save's end ignored");
    return result;
}

std::optional<std::string> SaveSystem::setAside(const std::string& path, const std::string& reason) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string aside = path + ".damaged-" + stamp;
    std::error_code ec;
    // The stamp is in whole seconds, so a second file set aside within the same second gets "-2"
    // after its name.
    for (int n = 2; std::filesystem::exists(aside, ec) && n < 100; ++n)
        aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        hh::Log::write("Save file " + path + " is unreadable (" + reason +
                       ") and could not be moved aside: " + ec.message());
        return std::nullopt;
    }
    hh::Log::write("Save file " + path + " is unreadable (" + reason + "); kept as " + aside +
                   ", starting a new game");
    return aside;
}

std::optional<PlayerData> SaveSystem::loadPlayer() {
    std::string path = savePath();
    if (!hh::fileExists(path)) {
        hh::Log::write("Save file not found in " + path);
        return std::nullopt;
    }
    SaveReadResult result = readRecord(path);
    if (result.status == SaveReadResult::Status::Record) return std::move(result.record);
    // This covers NotPlayerData as well as Refused, and also a file that could not be read.
    setAside(path, result.reason);
    return std::nullopt;
}
