#include "platform/Random.h"

#include <algorithm>
#include <random>
#include <utility>

#include "platform/EngineContext.h"

namespace hh {
namespace {
// Every number the game draws goes through here, so the state can be told and restored.
struct Counted {
    EngineContext& context;
    uint64_t operator()() {
        context.random.draws += 1;
        return context.generator();
    }
};
Counted generator() {
    return {EngineContext::current()};
}
}  // namespace

void Random::seed(uint64_t seed) {
    EngineContext& c = EngineContext::current();
    c.generator.seed(seed);
    c.random = {seed, 0};
}

RandomState Random::state() {
    return EngineContext::current().random;
}

void Random::restore(const RandomState& state) {
    seed(state.seed);
    EngineContext& c = EngineContext::current();
    c.generator.discard(state.draws);
    c.random.draws = state.draws;
}

int Random::range(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // Unbiased: draw in the exact span and reject the uneven tail.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    do
        r = generator()();
    while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    uint64_t bits = generator()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::range(float lo, float hi) {
    // Rounding can carry lo + (hi - lo) a hair past hi; the range is closed, so keep to its ends.
    float v = lo + (hi - lo) * value();
    return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}

}  // namespace hh
