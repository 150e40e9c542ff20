// The enabled instances of one component type, in the order they were enabled: what a renderer, the
// input router or a camera switch walks each frame instead of searching the scene. A component adds
// itself in onEnable() and removes itself in onDisable().
#pragma once

#include <algorithm>
#include <vector>

namespace hh {

template <class T>
class EnabledList {
public:
    static const std::vector<T*>& all() { return items(); }
    static void add(T* item) { items().push_back(item); }
    static void remove(T* item) {
        auto& v = items();
        v.erase(std::remove(v.begin(), v.end(), item), v.end());
    }
    static bool contains(const T* item) {
        const auto& v = items();
        return std::find(v.begin(), v.end(), item) != v.end();
    }
    // The most recently enabled one still enabled, or null.
    static T* newest() { return items().empty() ? nullptr : items().back(); }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> v;
        return v;
    }
};

}  // namespace hh
