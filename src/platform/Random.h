// The game's one random number generator, seedable for reproducible runs (`--seed N`).
#pragma once

#include <cstdint>

namespace hh {

class Random {
public:
    static void seed(uint64_t seed);
    // A whole number from lo to hi, both ends included.
    static int range(int lo, int hi);
    // A decimal from the closed range [lo, hi].
    static float range(float lo, float hi);
    // A decimal from [0, 1].
    static float value();
};

}  // namespace hh
