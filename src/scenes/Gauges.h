// The gauge cluster of a level scene.
#pragma once

namespace hh {
class Scene;
class GameObject;
}  // namespace hh
class CarControlls;
class Movebutton;
class CunterSpeed;

namespace hh::truck {

// The gauge cluster "cunterSpeed01" on `canvas`: speed, fuel, health and revolution needles and texts,
// ignition toggle "contack", lamps and the headlight button.
CunterSpeed* buildGauges(Scene& s, GameObject* canvas, CarControlls* cars, Movebutton* controls);

}  // namespace hh::truck
