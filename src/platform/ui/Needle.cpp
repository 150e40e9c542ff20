/*
 * Maps a value to a rotation: with the default angles, half of fullScale gives 0 degrees.
 */
#include "platform/ui/Needle.h"

#include "platform/GameObject.h"

namespace hh {

void Needle::show(float value, float fullScale) {
    float t = fullScale != 0 ? clamp01(value / fullScale) : 0;
    gameObject->transform.setLocalEulerAngles({0, 0, minAngle + t * (maxAngle - minAngle)});
}

}  // namespace hh
