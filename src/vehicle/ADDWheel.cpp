// The long trucks' extra axles.
#include "vehicle/ADDWheel.h"

#include "platform/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelJoint.h"
#include "progress/SAVEandLOAD.h"
#include "vehicle/CarControlls.h"
#include "vehicle/TuningTables.h"

// Connects and places the extra wheel joints of the trucks with index 7 to 9, and copies the first
// reversing light's state to the second. The references are looked up once; wheelADDS then reads
// the selected truck and the tyre class from the controller, so the controller must have chosen
// its truck before that call. The fixed step deals with the light alone.
void ADDWheel::onCreate() {
    if (hh::GameObject* o = hh::GameObject::find("Cars", hh::FindInactive::yes))
        carControll = o->getComponent<CarControlls>();
    if (hh::GameObject* o = hh::GameObject::find("SAVEandLoadScript", hh::FindInactive::yes))
        saveAndLoad = o->getComponent<SAVEandLOAD>();
}

void ADDWheel::onStart() {
    if (!carControll) onCreate();
}

void ADDWheel::wheelADDS() {
    if (!carControll || !carControll->carNameSelected) return;
    const int t = carControll->selectedIndex();
    // The table starts at index 7, so index 8 reads kExtraAxles[1]; a lower index would give a
    // negative row.
    if (t < 7 || t > 9) return;
    const tuning::ExtraAxleRow& row = tuning::kExtraAxles[t - 7];
    const int cls = carControll->tyreClass();
    if (ledBackLight2) ledBackLight2->setActive(false);
    hh::WheelJoint* joints[4] = {backWheelJoint2, backWheelJoint3, backWheelJoint4, backWheelJoint5};
    const char* wheels[4] = {"back_wheel2", "back_wheel3", "back_wheel4", "back_wheel5"};
    for (int i = 0; i < row.count; ++i) {
        // A missing joint or wheel ends the loop; the joints handled before it stay connected and
        // enabled.
        if (!joints[i]) return;
        hh::GameObject* w = carControll->carNameSelected->findChild(wheels[i]);
        if (!w) return;
        joints[i]->setConnectedBody(w->getComponent<hh::Rigidbody>());
        joints[i]->setAnchor({row.x[cls][i], row.y[cls]});
        joints[i]->setEnabled(true);
    }
}

void ADDWheel::onFixedStep() {
    // The second reversing light follows the first.
    if (!carControll || !ledBackLight2 || !carControll->ledBackLight0) return;
    const bool on = carControll->ledBackLight0->activeSelf();
    if (ledBackLight2->activeSelf() != on) ledBackLight2->setActive(on);
}
