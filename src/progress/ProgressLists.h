// The shared list and array objects of the progress store: every holder of one handle sees the same
// object, so the selected truck's working list and the truck's own list can be one list.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry of a stored list of strings. A save file may hold null entries inside a list; they are
// kept (and written back as nulls), match no key and are skipped by rules that read an entry's text.
using ListEntry = std::optional<std::string>;
using StringList = std::shared_ptr<std::vector<ListEntry>>;
using FloatArray = std::shared_ptr<std::vector<float>>;
using IntArray = std::shared_ptr<std::vector<int32_t>>;

inline StringList newStringList() {
    return std::make_shared<std::vector<ListEntry>>();
}
inline FloatArray newFloatArray(size_t count = 10) {
    return std::make_shared<std::vector<float>>(count, 0.0f);
}
inline IntArray newIntArray(size_t count = 10) {
    return std::make_shared<std::vector<int32_t>>(count, 0);
}

// True when the list holds the key; a null entry matches nothing, and a missing list holds nothing.
inline bool listContains(const StringList& list, std::string_view key) {
    return list &&
           std::any_of(list->begin(), list->end(), [&](const ListEntry& e) { return e && *e == key; });
}
// The entry's text, or "" for a null entry or an index past the end.
inline std::string listText(const StringList& list, size_t index) {
    if (!list || index >= list->size() || !(*list)[index]) return {};
    return *(*list)[index];
}
