/*
 * Looks sounds up by name in the recipe table and keeps each clip it builds in one process-wide
 * cache. Only get() touches that cache; the other calls read the table alone, so they neither lock
 * nor synthesize.
 */
#include "platform/audio/SoundBank.h"

#include <map>
#include <mutex>
#include <set>

#include "platform/Log.h"
#include "platform/audio/SoundRecipes.h"

namespace hh {
namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    std::set<std::string, std::less<>> unknownLogged;
};

// Constructed on first use, so callers during static initialization still find it ready.
Cache& cache() {
    static Cache c;
    return c;
}

const SoundRecipe* recipe(std::string_view name) {
    for (const SoundRecipe& r : soundRecipes())
        if (name == r.name) return &r;
    return nullptr;
}

}  // namespace

std::shared_ptr<const AudioClip> SoundBank::get(std::string_view name) {
    Cache& c = cache();
    // Held through synthesis too: a second thread asking for the same name waits, then finds the
    // finished clip instead of building another.
    std::lock_guard lock(c.mutex);
    if (auto it = c.clips.find(name); it != c.clips.end()) return it->second;
    const SoundRecipe* r = recipe(name);
    if (!r) {
        // insert() reports true just once per name, which limits the log to one line.
        if (c.unknownLogged.insert(std::string(name)).second)
            Log::write("SoundBank: no sound called \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto clip = AudioClip::make(r->name, r->make());
    c.clips.emplace(r->name, clip);
    return clip;
}

bool SoundBank::has(std::string_view name) {
    return recipe(name) != nullptr;
}

std::vector<std::string> SoundBank::names() {
    std::vector<std::string> out;
    for (const SoundRecipe& r : soundRecipes())
        out.emplace_back(r.name);
    return out;
}

std::string SoundBank::use(std::string_view name) {
    const SoundRecipe* r = recipe(name);
    return r ? r->use : "";
}

bool SoundBank::loops(std::string_view name) {
    const SoundRecipe* r = recipe(name);
    return r && r->loops;
}

}  // namespace hh
