// The enabled instances of one component type, in the order they were enabled: what a renderer, the
// input router or a camera switch walks each frame instead of searching the scene. A component adds
// itself in onEnable() and removes itself in onDisable(). Each engine keeps its own lists (in its
// context): a component enabled under one engine is seen only under it.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/EngineContext.h"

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
    static std::vector<T*>& items() { return EngineContext::current().enabled<T>(); }
};

}  // namespace hh
