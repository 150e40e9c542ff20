/*
 * Turns NaN into 0 before clamping the fill amount, and exposes sprite and fill to an inspector.
 */
#include "platform/ui/Image.h"
#include "platform/Inspector.h"

#include <cmath>

namespace hh {

void Image::setFillAmount(float amount) {
    if (std::isnan(amount)) amount = 0;
    fillAmount_ = clamp01(amount);
}

void Image::inspect(Inspector& in) {
    in.field("sprite", sprite);
    in.field("fillAmount", fillAmount_);
}

}  // namespace hh
