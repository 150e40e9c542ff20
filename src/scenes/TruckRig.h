// The truck rig of a driving scene: the ten trucks with the controls, gauges, take-mission panel and
// cameras they are driven with, built in the order the pieces rely on.
#pragma once

#include <functional>

#include "platform/Math.h"

namespace hh {
class Scene;
class GameObject;
}  // namespace hh
class CarControlls;
class Movebutton;
class CunterSpeed;
class CameraController;
class SAVEandLOAD;

namespace hh::truck {

struct TruckRig {
    CarControlls* cars = nullptr;
    Movebutton* controls = nullptr;
    CunterSpeed* gauges = nullptr;
    GameObject* takeMissionPanel = nullptr;
    CameraController* camera = nullptr;
};

// Builds the trucks standing over `start` (TruckPrefab.h); then asks `canvasFor` for the canvas of
// their driving controls, gauge cluster and take-mission panel (Dashboard.h, Gauges.h), so the
// scene can first build what rides on the trucks and what the controls draw over; then builds those
// and the cameras that follow the truck bodies (TruckCameras.h), with the zoom buttons bound to the
// camera controller. The scene's objects keep their places in the build order, and with them the
// physics world's order of bodies and contacts.
TruckRig buildTruckRig(Scene& s, Vec2 start, SAVEandLOAD* store,
                       const std::function<GameObject*(CarControlls* cars)>& canvasFor);

}  // namespace hh::truck
