#include "platform/ui/Image.h"

#include <cmath>

namespace hh {

void Image::setFillAmount(float amount) {
    if (std::isnan(amount)) amount = 0;
    fillAmount_ = clamp01(amount);
}

}  // namespace hh
