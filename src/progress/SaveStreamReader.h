// Reads a save file's binary stream (the [MS-NRBF] object-graph format) into a PlayerData record,
// or refuses it with a one-line reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/PlayerData.h"

struct SaveReadResult {
    enum class Status {
        Record,         // a PlayerData record was read
        NotPlayerData,  // a well-formed stream whose root object is something else
        Refused,        // not a well-formed stream, or not one this record can come from
    };
    Status status = Status::Refused;
    std::optional<PlayerData> record;
    std::string reason;  // empty for Record
    // The members' order in the stream, as indices into the member table; empty when it is the
    // table's own order (as every writer of this record emits it).
    std::vector<uint8_t> memberOrder;
    // Bytes after the stream's end (which the reader ignores).
    size_t trailingBytes = 0;
};

class SaveStreamReader {
public:
    // Any conforming stream of the record is read: libraries anywhere, class records with or without
    // member types, records that reuse earlier class metadata, inline or referenced objects in any
    // order, the single-dimension and general array records, null runs. Members are matched by name.
    // The input is never trusted: every count is checked against the bytes left, nesting is bounded,
    // ids must be unique and every reference must resolve.
    static SaveReadResult read(std::string_view bytes);

    // Inline objects (an object written inside another) nest at most this deep.
    static constexpr int kMaxDepth = 32;
    // A list keeps at most this many null entries inside its size: a run of nulls costs five bytes in
    // the stream, so without a bound a tiny file could claim gigabytes of entries.
    static constexpr size_t kMaxListNulls = 65536;
};
