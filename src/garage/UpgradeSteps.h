// The number rules the garage's three upgrade panels share: the price factor of each step, the price
// of the next step (a float product, truncated), the step written to and read from the truck's
// selection list, and the cut that brings the rising bar back to a whole tenth.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace UpgradeSteps {

// The factor for buying the next step from `step` (0.1 .. 0.9); none at the top (1) or for a value
// that is not one of the ten steps.
std::optional<float> factor(float step);
// Whether `step` is the top step (1).
bool isTop(float step);
// Base price × factor as a float product, truncated toward zero (int32 limits at the ends).
int32_t price(float basePrice, float factor);
// A float amount truncated toward zero to a whole price: int32 limits at the ends, 0 for NaN.
int32_t whole(float amount);
// The step as the selection list stores it ("0.1" .. "0.9", "1").
std::string text(float step);
// A stored step read back; 0 when the text is not a number.
float parse(const std::string& text);
// The value cut to its first three characters as text, read back (0.205 gives 0.2, 1.005 gives 1).
float cut(float value);
// Amount taken off at each step of a count-down of `steps` steps: price / steps, truncated.
int32_t perStep(int32_t price, int32_t steps);

}  // namespace UpgradeSteps
