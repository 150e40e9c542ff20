// The extra axles of the long trucks (car08, car09, car10), on their "body2" child: connects and
// places the extra wheel joints, and keeps the second reversing light in step with the first.
#pragma once

#include "platform/Component.h"

namespace hh {
class GameObject;
class WheelJoint;
}  // namespace hh
class CarControlls;
class SAVEandLOAD;

class ADDWheel : public hh::Component {
public:
    CarControlls* carControll = nullptr;  // on "Cars", found on creation
    SAVEandLOAD* saveAndLoad = nullptr;   // on "SAVEandLoadScript", found on creation
    hh::WheelJoint* backWheelJoint2 = nullptr;
    hh::WheelJoint* backWheelJoint3 = nullptr;
    hh::WheelJoint* backWheelJoint4 = nullptr;
    hh::WheelJoint* backWheelJoint5 = nullptr;  // car10 only
    hh::GameObject* ledBackLight2 = nullptr;

    // The references are taken when the component is created, so the controller's start-up finds
    // them whatever order the objects start in.
    void onCreate() override;
    void onStart() override;
    void onFixedStep() override;

    void wheelADDS();
};
