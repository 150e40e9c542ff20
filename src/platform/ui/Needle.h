// A gauge needle: its object turns about the screen axis between the angle at zero and the angle at
// full scale. Game code may also set the transform's rotation directly.
#pragma once

#include "platform/Component.h"

namespace hh {

class Needle : public Component {
public:
    float minAngle = 120;
    float maxAngle = -120;
    // Turns to min + t (max - min) with t = value / fullScale clamped to [0, 1].
    void show(float value, float fullScale);
};

}  // namespace hh
