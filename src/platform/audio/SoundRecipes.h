// The recipes of the game's sounds: for each name, what it is for and a short function that
// synthesizes it. SoundBank makes and keeps the clips.
#pragma once

#include <vector>

#include "platform/audio/Synth.h"

namespace hh {

struct SoundRecipe {
    const char* name;
    const char* use;  // what the game plays it for
    bool loops;       // made to loop without a seam
    synth::Buffer (*make)();
};

// Every recipe, in a fixed order.
const std::vector<SoundRecipe>& soundRecipes();

}  // namespace hh
