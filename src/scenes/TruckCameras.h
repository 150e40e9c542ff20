// The main camera, the trucks' follow cameras and the parallax skies of a level scene.
#pragma once

namespace hh {
class Scene;
class GameObject;
}  // namespace hh
class CarControlls;
class CameraController;

namespace hh::truck {

// The main camera, one follow camera per truck ("cameraCar01".."cameraCar10") and the camera
// controller on "CameraController", with the ten parallax skies.
CameraController* buildCameras(Scene& s, CarControlls* cars);

}  // namespace hh::truck
