// The game's one random number generator, seedable for reproducible runs (`--seed N`). Each engine
// draws from its own (see EngineContext.h), starting where the generator stood with no engine running.
#pragma once

#include <cstdint>

namespace hh {

// Where the generator stands: the seed it was last given and the numbers drawn since. Enough to put
// it back exactly (a replay starts a level from the state the run started it from).
struct RandomState {
    uint64_t seed = 0;
    uint64_t draws = 0;
};

class Random {
public:
    // The seed of a run given none.
    static constexpr uint64_t kDefaultSeed = 20261223u;
    static void seed(uint64_t seed);
    static RandomState state();
    // Seeds and draws forward to `state` (a draw takes a few nanoseconds).
    static void restore(const RandomState& state);
    // A whole number from lo to hi, both ends included.
    static int range(int lo, int hi);
    // A decimal from the closed range [lo, hi].
    static float range(float lo, float hi);
    // A decimal from [0, 1].
    static float value();
};

}  // namespace hh
