// The test road builder: grows a ground strip like the level's road generator, but from its own
// truck and level fields and its own table, with finer steps whose heights and tangents follow the
// step's length. It touches no flag, collider copy, distance meter or game-over watch, and keeps the
// strip's ground style. Creat_1_Point() builds the road one step at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "terrain/RoadShape.h"

namespace hh {
class Inspector;
class GameObject;
class SplineGround;
}  // namespace hh

// The game's name for it (the spelling is the game's own).
class TestCreatRoad : public hh::Component, public RoadShape {
public:
    void inspect(hh::Inspector& in) override;

    // ---- Set by the scene author ----
    hh::SplineGround* spriteShapeCon = nullptr;
    // Decoration templates; entries 0 to 9 are used.
    std::vector<hh::GameObject*> grassAndTree = std::vector<hh::GameObject*>(15, nullptr);
    hh::GameObject* trees = nullptr;
    hh::GameObject* treeAndGrossObj = nullptr;
    // The truck and level whose road is built, and the multipliers of the widening.
    std::string car = "car01";
    std::string level = "Level (01)";
    float AddX = 1;
    float AddY = 1;

    // Applies the settings and starts building, one step per frame.
    void onStart() override;

    // ---- The rules, callable on their own ----
    // The truck's row of this builder's table; any other truck leaves the values as they are.
    void ApplyTruck(const std::string& carName);
    // The level's scaling as the level road has it, except that "Level (01)" clears the additions
    // and keeps the length.
    void ApplyLevel(const std::string& levelName);
    // Widens the step and height ranges by the additions times AddX and AddY.
    void Widen();
    // Applies the truck, the level and the widening, and readies the strip (road start at point 2).
    void SetUp();
    // One step: a road point while the road is shorter than allPoint, else the finishing (once).
    void Creat_1_Point();
    // True once the road has its run-out and drop.
    bool finished() const { return finished_; }

private:
    hh::Routine CreatePointTest();
    void addOnePoint();
    void finishRoad();
    bool setUp_ = false;
    bool finished_ = false;
    // Counts the points 0 to 3: every fourth one gets a decoration.
    int decorationCounter_ = 0;
};
