/*
 * Grows the level's ground strip point by point until it passes the target length, then closes it
 * and publishes where it ends. onStart() fixes the ranges in a set order (truck row, level
 * scaling, widening) and starts two routines: one adds a point per frame and ends in FinishRoad(),
 * the other writes length-based values after three seconds. The inherited shape fields carry the
 * state between steps, with AddPoint as the index of the newest road point and last as its x.
 * AppendPoint(), CloseRoad() and ScaleForLevel() are static so that another builder can use them
 * on its own fields.
 */
#include "terrain/SpriteShapScript.h"

#include "level/GameOver.h"
#include "level/LevelsEnvaroment.h"
#include "level/rangeKm.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/world/SplineGround.h"
#include "progress/SAVEandLOAD.h"
#include "vehicle/CameraController.h"

namespace {

constexpr TruckRoad kTruckRoads[10] = {
    {"car01", 1000, 17, 11, 5, 2, 5, 2, 10},       {"car02", 1000, 17, 10, 4, 2, 5, 2, 10},
    {"car03", 1000, 20, 10, 6, 2, 5, 3, 12},       {"car04", 1000, 20, 13, 4.5f, 2, 7, 3, 12},
    {"car05", 1000, 15, 7, 3, 1.2f, 7, 4, 11},     {"car06", 1000, 17, 12, 3.2f, 1.3f, 7, 4, 14},
    {"car07", 1150, 17, 12, 3.6f, 1.4f, 7, 4, 14}, {"car08", 1150, 18, 12, 2.8f, 1.3f, 8, 5, 14},
    {"car09", 1150, 23, 15, 3.6f, 1.5f, 8, 5, 14}, {"car10", 1150, 25, 15, 3.6f, 1.5f, 9, 5, 14},
};

}  // namespace

SpriteShapScript::SpriteShapScript() = default;

void SpriteShapScript::onCreate() {
    int r = hh::Random::range(0, 5);
    if (spriteShapeCon && r < static_cast<int>(spriteShapeConAll.size()) && spriteShapeConAll[r])
        spriteShapeCon->setProfile(spriteShapeConAll[r]->profile());
}

void SpriteShapScript::onStart() {
    gameOver_ = hh::GameObject::findObjectOfType<GameOver>(hh::FindInactive::yes);
    // The ninth sky has its own ground: style 0.
    CameraController* camera = levelsEnvaroment ? levelsEnvaroment->camcontroll : nullptr;
    if (camera && camera->parallaxSky.size() > 8 && camera->parallaxSky[8] &&
        camera->parallaxSky[8]->activeInHierarchy() && spriteShapeCon && spriteShapeConAll[0])
        spriteShapeCon->setProfile(spriteShapeConAll[0]->profile());
    SAVEandLOAD* store = levelsEnvaroment ? levelsEnvaroment->saveAndLoad : nullptr;
    // The truck comes first because the level scales the additions and the length that the truck's
    // row has just set. Without a store the fields keep their present values.
    if (store) {
        ApplyTruck(store->carNameSelect);
        ApplyLevel(LevelsEnvaroment::levelNameOf(store->levelSelected.value_or("")));
    }
    Widen();
    if (spriteShapeCon) spriteShapeCon->setTangentsEnabled(true);
    // Growth continues from point 2, so the strip must already hold at least three points;
    // AddOnePoint() does nothing otherwise.
    AddPoint = 2;
    startRoutine(CreatePointTest());
    startRoutine(aa());
}

void SpriteShapScript::ApplyTruck(const std::optional<std::string>& carName) {
    if (carName) TruckRoad::apply(kTruckRoads, *carName, *this);
}

namespace {

// One level's share of the truck's widening: the addition divided by `div`, or times `mul` where
// the table multiplies; and the road length grown by allPoint / `lengthDiv` (0: by one unit).
struct LevelScale {
    // A divisor of 0 selects the multiplier beside it, so a row gives one or the other for each
    // axis.
    float divX, mulX, divY, mulY;
    int32_t lengthDiv;
};
constexpr LevelScale kLevelScales[12] = {
    {20, 0, 20, 0, 0},       {12, 0, 11, 0, 10},      {11.5f, 0, 10, 0, 9},  {10.5f, 0, 9, 0, 9},
    {9.5f, 0, 0, 0.125f, 9}, {0, 0.125f, 6.7f, 0, 9}, {7.5f, 0, 5.3f, 0, 9}, {7.5f, 0, 3.8f, 0, 9},
    {7, 0, 2.3f, 0, 8},      {7, 0, 0.8f, 0, 8},      {6.5f, 0, 0, 1, 7},    {6, 0, 0, 1, 6},
};

}  // namespace

// For car01 on level 2, add_X goes from 5 to 5 + 5/12, about 5.42, add_Y from 2 to about 2.18, and
// allPoint from 1000 to 1100. The table lookup needs levelNumber() to stay at 12 or below.
bool SpriteShapScript::ScaleForLevel(const std::string& levelName, float& add_X, float& add_Y,
                                     int32_t& allPoint) {
    const int level = LevelsEnvaroment::levelNumber(levelName);
    if (level < 1) return false;
    const LevelScale& s = kLevelScales[level - 1];
    add_X += s.divX != 0 ? add_X / s.divX : add_X * s.mulX;
    add_Y += s.divY != 0 ? add_Y / s.divY : add_Y * s.mulY;
    allPoint += s.lengthDiv == 0 ? 1 : allPoint / s.lengthDiv;
    return true;
}

void SpriteShapScript::ApplyLevel(const std::string& levelName) {
    ScaleForLevel(levelName, add_X, add_Y, allPoint);
}

// Must run once, after the scaling, since each call adds again. For car01 on level 2 the step
// range 11 to 17 becomes about 12.8 to 22.4, and the height range 2 to 5 becomes about 2.8 to 7.2.
void SpriteShapScript::Widen() {
    high_X += add_X;
    low_X += add_X / 3;
    high_Y += add_Y;
    low_Y += add_Y / 2.7f;
}

void SpriteShapScript::AddOnePoint() {
    if (!spriteShapeCon || AddPoint < 0 || AddPoint >= spriteShapeCon->pointCount()) return;
    x = hh::Random::range(low_X, high_X);
    tangent = x / 3.5f;
    y = hh::Random::range(low_Y, high_Y);
    // After a step longer than 5, both step and height are drawn again, and the height may now
    // fall below zero: a range of 2 to 5 becomes about -0.9 to 2.5. The tangent keeps the length
    // taken from the first draw.
    if (lastPoint > 5) {
        x = hh::Random::range(lastPo_x, high_X);
        y = hh::Random::range(low_Y / -2.2f, high_Y * 0.5f);
    }
    // lastPoint is still 0 at the first point, so that one gets a shorter tangent.
    if (lastPoint < 5) tangent = tangent / 1.5f;
    lastPoint = x;
    last = AppendPoint(*spriteShapeCon, AddPoint, x, y, tangent);
    placeDecoration();
}

float SpriteShapScript::AppendPoint(hh::SplineGround& strip, int32_t& AddPoint, float x, float y,
                                    float tangent) {
    // The step is relative to the current point, while y is an absolute height. The x is read
    // before AddPoint moves on.
    const float at = strip.position(AddPoint).x + x;
    AddPoint += 1;
    strip.insertPoint(AddPoint, {at, y, 0});
    strip.setTangentMode(AddPoint, hh::TangentMode::Continuous);
    strip.setLeftTangent(AddPoint, {-tangent, 0, 0});
    strip.setRightTangent(AddPoint, {tangent / 1.3f, 0, 0});
    return at;
}

// With E at x 1005 and a step of 12, the run-out ends at 1075 and the drop lies at 1087. The step
// is added to the updated last, so the order of these lines matters.
hh::Vec3 SpriteShapScript::CloseRoad(hh::SplineGround& strip, int32_t& AddPoint, float& last, float x) {
    const hh::Vec3 e = strip.position(AddPoint);
    last = e.x;
    AddPoint += 1;
    strip.insertPoint(AddPoint, {last + 70, e.y, 0});
    last = last + 70;
    AddPoint += 1;
    strip.insertPoint(AddPoint, {last + x, -150, 0});
    strip.setTangentMode(AddPoint, hh::TangentMode::Broken);
    strip.setColliderFollowsSpline(true);
    strip.refresh();
    return e;
}

void SpriteShapScript::placeDecoration() {
    hh::GameObject* templ = grassAndTree[static_cast<size_t>(hh::Random::range(0, 9))];
    if (!templ || !trees) return;
    hh::GameObject* copy = hh::Prefab::instantiate(*templ, trees);
    copy->setActive(true);
    // AddPoint is already on the new point, so the copy stands 10 to the left of the point before
    // it.
    copy->transform.setLocalPosition(spriteShapeCon->position(AddPoint - 1) + hh::Vec3{-10, -0.1f, 0});
    treeAndGrossObj = copy;
}

hh::GameObject* SpriteShapScript::flagObject() const {
    if (levelsEnvaroment && levelsEnvaroment->flag) return levelsEnvaroment->flag->gameObject;
    // Before the level environment has taken it, the flag is the ground's first child.
    return spriteShapeCon ? spriteShapeCon->gameObject->child(0) : nullptr;
}

void SpriteShapScript::FinishRoad() {
    if (!spriteShapeCon || finished_) return;
    // Set before the work so that a second call can't close the road twice.
    finished_ = true;
    if (trees) trees->transform.setLocalPosition({-14.6f, -5.19f, 0});
    if (levelsEnvaroment) levelsEnvaroment->UpdateCollider();
    const hh::Vec3 e = CloseRoad(*spriteShapeCon, AddPoint, last, x);
    hh::GameObject* flag = flagObject();
    if (flag) flag->transform.setLocalPosition({e.x + 15, e.y + 1.4f, 0});
    if (levelsEnvaroment) levelsEnvaroment->UpdateCollider();
    const float flagX = flag ? flag->transform.localPosition().x : 0;
    if (rangeKm* range = meter()) {
        range->MaxRangeRoad = flagX;
        // With the road's last point at x 1005 the flag stands at 1020, and AddRange is 1/990.
        range->AddRange = 1 / (flagX - 30);
    }
    if (gameOver_) gameOver_->flagePositon_x = static_cast<float>(allPoint);
    hh::Log::write("Earth Complate");
}

hh::Routine SpriteShapScript::CreatePointTest() {
    // The road ends at the first point beyond allPoint, not on it: with a length of 1000, a step
    // of 12 from 995 gives 1007 and stops the loop.
    while (!(last > static_cast<float>(allPoint))) {
        co_await hh::wait(0);
        const float before = last;
        AddOnePoint();
        // A strip without its start points cannot grow; stop rather than wait forever.
        if (last == before && !spriteShapeCon) co_return;
    }
    FinishRoad();
}

// Every truck body carries a distance meter, and the hidden trucks keep theirs: the road's length
// goes to the one on the truck being driven, found when the value is set (the level's start-up
// shows the chosen truck and hides the others after this component starts).
rangeKm* SpriteShapScript::meter() const {
    if (rangeKm* shown = hh::GameObject::findObjectOfType<rangeKm>(hh::FindInactive::no)) return shown;
    return hh::GameObject::findObjectOfType<rangeKm>(hh::FindInactive::yes);
}

// Writes the same meter fields as FinishRoad(), but from the planned length: 1000 gives an
// AddRange of 1/985. Whichever of the two runs later decides the values.
hh::Routine SpriteShapScript::aa() {
    co_await hh::wait(3);
    if (rangeKm* range = meter()) {
        range->MaxRangeRoad = static_cast<float>(allPoint);
        range->AddRange = 1.0f / static_cast<float>(allPoint - 15);
    }
    if (gameOver_) gameOver_->flagePositon_x = static_cast<float>(allPoint);
}

void SpriteShapScript::inspect(hh::Inspector& in) {
    inspectShape(in);
}
