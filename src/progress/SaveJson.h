// The save record as JSON text, one member a line in file order: the form `hillhaul save dump`
// prints and `hillhaul save import` reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/PlayerData.h"

class SaveJson {
public:
    // Strings as JSON strings or null, lists as arrays of their elements, float arrays as arrays of
    // numbers, floats in the shortest form that reads back as the same float ("-0.0" for negative
    // zero; NaN and infinities, which JSON cannot hold, as null).
    // `order` lists the members by their index in the member table (empty: the table's order).
    static std::string dump(const PlayerData& record, const std::vector<uint8_t>& order = {});
    // Every member must be present with its kind; float arrays hold ten numbers. None (with the
    // reason in `error`) otherwise. Members are matched by name; unknown names are refused. A number
    // for a float must be finite and within the float's range: a larger one (1e50) is refused with
    // the member's name, as is the null that dump writes for a stored NaN or infinity, so such a
    // dump is imported only once its numbers are mended.
    static std::optional<PlayerData> parse(std::string_view json, std::string& error);
    // One member's value as dump writes it; none for an unknown name.
    static std::optional<std::string> member(const PlayerData& record, std::string_view name);
};
