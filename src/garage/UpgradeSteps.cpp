#include "garage/UpgradeSteps.h"

#include <cmath>
#include <limits>

#include "platform/NumberFormat.h"

namespace UpgradeSteps {

namespace {
// Steps 0.1 .. 0.9, as floats, and the factor for buying the next one from each.
constexpr float kSteps[9] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
constexpr float kFactors[9] = {1, 1.5f, 2.2f, 3, 4, 5.2f, 6.5f, 7.9f, 9.5f};
}  // namespace

std::optional<float> factor(float step) {
    for (int i = 0; i < 9; ++i)
        if (step == kSteps[i]) return kFactors[i];
    return std::nullopt;
}

bool isTop(float step) {
    return step == 1.0f;
}

int32_t price(float basePrice, float f) {
    // The product is kept as a float before truncation: a wider intermediate would round differently.
    volatile float product = basePrice * f;
    return whole(product);
}

int32_t whole(float p) {
    if (std::isnan(p)) return 0;
    if (p >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (p <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(p);
}

std::string text(float step) {
    return hh::NumberFormat::general(step);
}

float parse(const std::string& t) {
    return hh::NumberFormat::parseFloat(t).value_or(0.0f);
}

float cut(float value) {
    return parse(text(value).substr(0, 3));
}

int32_t perStep(int32_t p, int32_t steps) {
    return steps > 0 ? p / steps : 0;
}

}  // namespace UpgradeSteps
