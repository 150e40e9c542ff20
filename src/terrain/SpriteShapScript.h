// The road generator: builds the level's ground strip one point per frame from the truck's and the
// level's settings, decorates the roadside, closes the road with a flat run-out and a drop, puts the
// finish flag at the end and tells the distance meter and the game-over watch where the road ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "terrain/RoadShape.h"

namespace hh {
class Inspector;
class GameObject;
class SplineGround;
}  // namespace hh
class LevelsEnvaroment;
class rangeKm;
class GameOver;

// One truck's row of a road table: the road's length, the step and height ranges, their widening and
// the lower bound of a step after a long one.
struct TruckRoad {
    const char* truck;
    int32_t allPoint;
    float high_X, low_X, high_Y, low_Y, add_X, add_Y, lastPo_x;

    // Copies the row of `carName` from `table` into a road builder's fields; false, changing
    // nothing, when the table has no such truck.
    template <class Road, size_t N>
    static bool apply(const TruckRoad (&table)[N], const std::string& carName, Road& road) {
        for (const TruckRoad& t : table) {
            if (carName != t.truck) continue;
            road.allPoint = t.allPoint;
            road.high_X = t.high_X;
            road.low_X = t.low_X;
            road.high_Y = t.high_Y;
            road.low_Y = t.low_Y;
            road.add_X = t.add_X;
            road.add_Y = t.add_Y;
            road.lastPo_x = t.lastPo_x;
            return true;
        }
        return false;
    }
};

// The game's name for its road generator (the spelling is the game's own).
class SpriteShapScript : public hh::Component, public RoadShape {
public:
    // The fields scenarios read.
    void inspect(hh::Inspector& in) override;

    SpriteShapScript();

    // ---- Set by the scene author ----
    LevelsEnvaroment* levelsEnvaroment = nullptr;
    hh::SplineGround* spriteShapeCon = nullptr;
    // Six strips whose shape profiles are the six ground styles.
    std::vector<hh::SplineGround*> spriteShapeConAll = std::vector<hh::SplineGround*>(6, nullptr);
    // Decoration templates; entries 0 to 9 are used.
    std::vector<hh::GameObject*> grassAndTree = std::vector<hh::GameObject*>(15, nullptr);
    hh::GameObject* trees = nullptr;
    hh::GameObject* treeAndGrossObj = nullptr;

    // The ground style drawn when the strip is created.
    void onCreate() override;
    // Applies the truck's and the level's settings and starts building.
    void onStart() override;

    // ---- The rules, callable on their own ----
    // The truck's row of the road table; any other truck leaves the values as they are.
    void ApplyTruck(const std::optional<std::string>& carName);
    // The level's scaling (by the ten characters of the level name); any other name changes nothing.
    void ApplyLevel(const std::string& levelName);
    // The level scaling table itself, applied to the given additions and length (shared with the
    // test road builder). False, changing nothing, for a name that is no level.
    static bool ScaleForLevel(const std::string& levelName, float& add_X, float& add_Y, int32_t& allPoint);
    // Inserts the road point `x` beyond point AddPoint at height `y`, continuous, with the tangents
    // (-tangent, 0) and (tangent / 1.3, 0); AddPoint moves onto it. Returns its x.
    static float AppendPoint(hh::SplineGround& strip, int32_t& AddPoint, float x, float y, float tangent);
    // Closes the road after point AddPoint (E, returned): a flat run-out of 70 and a drop to -150 a
    // step `x` beyond it with a broken tangent; the collider follows the refreshed spline. `last`
    // ends at the run-out's end and AddPoint on the drop.
    static hh::Vec3 CloseRoad(hh::SplineGround& strip, int32_t& AddPoint, float& last, float x);
    // Widens the step and height ranges by the per-truck additions.
    void Widen();
    // One road point after the one at AddPoint, with its tangents and its decoration.
    void AddOnePoint();
    // The run-out, the drop, the flag, the collider copies and the road-end values.
    void FinishRoad();
    // True once FinishRoad has run.
    bool finished() const { return finished_; }

private:
    hh::Routine CreatePointTest();
    hh::Routine aa();
    void placeDecoration();
    hh::GameObject* flagObject() const;
    rangeKm* meter() const;
    GameOver* gameOver_ = nullptr;
    bool finished_ = false;
};
