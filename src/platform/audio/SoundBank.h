// The game's sounds by name ("horn", "engineIdle2", ...), synthesized from their recipes the first
// time each is asked for and kept for the rest of the run. The scene author gives sources their clips
// from here; the list of names and what each is for is in SoundRecipes.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hh {

class SoundBank {
public:
    // The clip called `name`; null for a name that has no recipe (logged once per name).
    static std::shared_ptr<const AudioClip> get(std::string_view name);
    static bool has(std::string_view name);
    // Every sound's name, in a fixed order.
    static std::vector<std::string> names();
    // What the game plays the sound for, and whether it is made to loop ("" and false when unknown).
    static std::string use(std::string_view name);
    static bool loops(std::string_view name);
};

}  // namespace hh
