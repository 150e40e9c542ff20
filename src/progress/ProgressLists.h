// The shared list and array objects of the progress store: every holder of one handle sees the same
// object, so the selected truck's working list and the truck's own list can be one list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using StringList = std::shared_ptr<std::vector<std::string>>;
using FloatArray = std::shared_ptr<std::vector<float>>;
using IntArray = std::shared_ptr<std::vector<int32_t>>;

inline StringList newStringList() {
    return std::make_shared<std::vector<std::string>>();
}
inline FloatArray newFloatArray(size_t count = 10) {
    return std::make_shared<std::vector<float>>(count, 0.0f);
}
inline IntArray newIntArray(size_t count = 10) {
    return std::make_shared<std::vector<int32_t>>(count, 0);
}
