// The driving controls and the take-mission panel of a level scene.
#pragma once

namespace hh {
class Scene;
class GameObject;
}  // namespace hh
class CarControlls;
class Movebutton;
class CameraController;

namespace hh::truck {

// The driving controls "moveButton" on `canvas`: ignition key, gear switch, accelerator, brake, tilt
// and zoom buttons (zoom buttons call `camera` once it exists: pass it to wireZoomButtons later).
Movebutton* buildMoveButton(Scene& s, GameObject* canvas, CarControlls* cars);

// Binds the zoom buttons of the driving controls to the camera controller.
void wireZoomButtons(GameObject* moveButton, CameraController* camera);

// The take-mission panel "takeMissionPanel" (with its take-mission button and the key bindings) on
// `canvas`.
GameObject* buildTakeMissionPanel(Scene& s, GameObject* canvas, CarControlls* cars);

}  // namespace hh::truck
