// The cargo loads of the four cargo trucks: for each, a parent whose children 0 to 11 are the loads
// of levels 1 to 12 (hidden until the level environment shows one), each a pile of items with
// distinct names, stacked over the truck's bed.
#pragma once

#include <vector>

namespace hh {
class Scene;
class GameObject;
}  // namespace hh
class CarControlls;
class CarBodycollisioHit;
class LevelsEnvaroment;
class SAVEandLOAD;

namespace hh::cargo {

// How many items a load for this requirement carries: the requirement and a fifth more (at least
// one), so a few may fall and the delivery still counts.
int itemsFor(int required);
// The truck bodies' trigger components, car01..car10 in order (inactive trucks included).
std::vector<CarBodycollisioHit*> truckBodies(CarControlls* cars);
// Builds LoadedCar03, LoadedCar06, LoadedCar09 and LoadedCar10 on the environment.
void buildLoads(Scene& s, CarControlls* cars, LevelsEnvaroment* env, SAVEandLOAD* store);

}  // namespace hh::cargo
