#include "terrain/TestCreatRoad.h"

#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/Random.h"
#include "platform/world/SplineGround.h"
#include "terrain/SpriteShapScript.h"

namespace {

// Shorter, finer steps than the level's road.
constexpr TruckRoad kTruckRoads[10] = {
    {"car01", 650, 2.5f, 1.4f, 2, 1, 0.3f, 0.3f, 2},
    {"car02", 750, 2.5f, 2.2f, 1.3f, 0.7f, 0.4f, 0.3f, 3.2f},
    {"car03", 750, 3, 2.4f, 1.7f, 0.7f, 0.3f, 0.3f, 3.2f},
    {"car04", 800, 3.7f, 2.8f, 1.4f, 0.7f, 0.6f, 0.3f, 3.2f},
    {"car05", 850, 4, 3.4f, 1.3f, 0.75f, 0.5f, 0.3f, 3.2f},
    {"car06", 950, 7, 5, 2, 1, 0.5f, 0.3f, 3.7f},
    {"car07", 1000, 8, 6, 1.7f, 1, 0.6f, 0.3f, 3.2f},
    {"car08", 1100, 8.5f, 6.5f, 1.8f, 1.1f, 0.6f, 0.3f, 3.4f},
    {"car09", 1100, 7, 4.5f, 1.3f, 0.7f, 0.6f, 0.3f, 5},
    {"car10", 1150, 6, 4, 1.3f, 1, 0.6f, 0.3f, 3.5f},
};

// By the step's length x: the height range (as multiples of low_Y and high_Y) and the range of the
// tangent's length. Short steps stay nearly flat with short tangents; long ones climb and curve.
struct Band {
    float below;            // the band holds x below this (the last band has no end)
    float lowMul, highMul;  // y from lowMul × low_Y to highMul × high_Y
    float tangentMin, tangentMax;
    bool highFromLow;  // the last band draws its top from low_Y too
};
constexpr Band kBands[7] = {
    {2, -1 / 5.0f, 1 / 5.0f, 0.5f, 1, false},
    {2.5f, -0.25f, 0.25f, 1, 1.4f, false},
    {3, -1 / 2.85f, 1 / 2.8f, 1.5f, 2.1f, false},
    {5, -1 / 1.7f, 1 / 1.7f, 1.5f, 2.4f, false},
    {6.5f, -1 / 1.5f, 1 / 1.3f, 1.8f, 2.8f, false},
    {8, -1, 1, 2, 3.2f, false},
    {0, -1.35f, 1.35f, 2, 3, true},
};

const Band& bandFor(float x) {
    for (const Band& b : kBands)
        if (b.below > 0 && x < b.below) return b;
    return kBands[6];
}

}  // namespace

void TestCreatRoad::onStart() {
    SetUp();
    startRoutine(CreatePointTest());
}

void TestCreatRoad::ApplyTruck(const std::string& carName) {
    TruckRoad::apply(kTruckRoads, carName, *this);
}

void TestCreatRoad::ApplyLevel(const std::string& levelName) {
    if (levelName == "Level (01)") {
        add_X = 0;
        add_Y = 0;
        return;
    }
    SpriteShapScript::ScaleForLevel(levelName, add_X, add_Y, allPoint);
}

void TestCreatRoad::Widen() {
    high_X += add_X * AddX;
    low_X += add_X / 3.2f * AddX;
    high_Y += add_Y * AddY;
    low_Y += add_Y / 2.5f * AddY;
}

void TestCreatRoad::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    ApplyTruck(car);
    ApplyLevel(level);
    Widen();
    if (spriteShapeCon) spriteShapeCon->setTangentsEnabled(true);
    AddPoint = 2;
}

void TestCreatRoad::Creat_1_Point() {
    SetUp();
    if (finished_) return;
    if (last > static_cast<float>(allPoint))
        finishRoad();
    else
        addOnePoint();
}

void TestCreatRoad::addOnePoint() {
    if (!spriteShapeCon || AddPoint < 0 || AddPoint >= spriteShapeCon->pointCount()) return;
    x = hh::Random::range(low_X, high_X);
    const Band& b = bandFor(x);
    y = hh::Random::range(b.lowMul * low_Y, b.highMul * (b.highFromLow ? low_Y : high_Y));
    tangent = hh::Random::range(b.tangentMin, b.tangentMax);
    if (lastPoint > 3) {
        x = hh::Random::range(lastPo_x, high_X);
        y = hh::Random::range(low_Y / -2.2f, high_Y * 0.5f);
    }
    if (lastPoint < 3) tangent = tangent / 1.5f;
    lastPoint = x;
    last = SpriteShapScript::AppendPoint(*spriteShapeCon, AddPoint, x, y, tangent);
    // A decoration beside every fourth point, just above it.
    const bool decorate = decorationCounter_ == 0;
    decorationCounter_ = (decorationCounter_ + 1) % 4;
    if (!decorate || !trees) return;
    hh::GameObject* templ = grassAndTree[static_cast<size_t>(hh::Random::range(0, 9))];
    if (!templ) return;
    hh::GameObject* copy = hh::Prefab::instantiate(*templ, trees);
    copy->setActive(true);
    copy->transform.setLocalPosition(spriteShapeCon->position(AddPoint) + hh::Vec3{0, 0.2f, 0});
    treeAndGrossObj = copy;
}

void TestCreatRoad::finishRoad() {
    if (!spriteShapeCon || finished_) return;
    finished_ = true;
    SpriteShapScript::CloseRoad(*spriteShapeCon, AddPoint, last, x);
    hh::Log::write("Earth Complate");
}

hh::Routine TestCreatRoad::CreatePointTest() {
    while (!(last > static_cast<float>(allPoint))) {
        co_await hh::wait(0);
        if (finished_) co_return;  // built step by step meanwhile
        const float before = last;
        addOnePoint();
        // A strip without its start points cannot grow; stop rather than wait forever.
        if (last == before) co_return;
    }
    finishRoad();
}

void TestCreatRoad::inspect(hh::Inspector& in) {
    in.field("car", car);
    in.field("level", level);
    inspectShape(in);
}
