// The driver's head trigger: the head touching the ground wrecks the truck. (The game's own name.)
#pragma once

#include "platform/Component.h"

namespace hh {
class Collider;
}
class CarControlls;
class wheeloncollision;
class LevelsEnvaroment;

class driver_colision : public hh::Component {
public:
    CarControlls* carControll = nullptr;
    ::wheeloncollision* wheeloncollision = nullptr;
    LevelsEnvaroment* levelsEnvaroment = nullptr;

    void onTriggerEnter(hh::Collider* other) override;

private:
    hh::Routine DriverRoutine();
    bool hitOnce_ = false;
};
