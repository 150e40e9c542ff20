// The truck rig: one call that builds the trucks and what drives them, in their order.
#include "scenes/TruckRig.h"

#include "platform/GameObject.h"
#include "scenes/Dashboard.h"
#include "scenes/Gauges.h"
#include "scenes/TruckCameras.h"
#include "scenes/TruckPrefab.h"
#include "vehicle/Movebutton.h"

namespace hh::truck {

TruckRig buildTruckRig(Scene& s, Vec2 start, SAVEandLOAD* store,
                       const std::function<GameObject*(CarControlls* cars)>& canvasFor) {
    TruckRig rig;
    rig.cars = buildCars(s, start, store);
    GameObject* canvas = canvasFor(rig.cars);
    rig.controls = buildMoveButton(s, canvas, rig.cars);
    rig.gauges = buildGauges(s, canvas, rig.cars, rig.controls);
    rig.takeMissionPanel = buildTakeMissionPanel(s, canvas, rig.cars);
    rig.camera = buildCameras(s, rig.cars);
    wireZoomButtons(rig.controls->gameObject, rig.camera);
    return rig;
}

}  // namespace hh::truck
