// The back wheel's trigger: wheel hits on the wheel-hit edge.
#pragma once

#include <string>

#include "platform/Component.h"

namespace hh {
class Collider;
}
class LevelsEnvaroment;
class CarControlls;
class wheeloncollision;
class CunterSpeed;

class WheelBackCollisionHit : public hh::Component {
public:
    LevelsEnvaroment* levelsEnvaroment = nullptr;  // "earthAndSkyAllLevel", found on creation
    CarControlls* carControll = nullptr;
    ::wheeloncollision* wheeloncollision = nullptr;
    CunterSpeed* cunterSpeed = nullptr;
    // The name of the wheel-hit edge's object ("wheelCollisionColl" unless the level says otherwise).
    std::string wheelCollisionName = "wheelCollisionColl";

    void onCreate() override;
    void onTriggerEnter(hh::Collider* other) override;
};
