// The drive scene: a seeded road built by the road rules, the ten trucks (the selected one shown),
// the driving controls, gauges, take-mission panel, follow cameras and sky, and the driver that keeps
// the figures (and drives by itself when asked).
#include "scenes/Drive.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "level/CunterSpeed.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/DrawnPose.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/GroundRenderer.h"
#include "platform/world/SplineGround.h"
#include "progress/SAVEandLOAD.h"
#include "scenes/Build.h"
#include "scenes/TruckPrefab.h"
#include "scenes/TruckRig.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Movebutton.h"

namespace hh {
namespace {

// The first truck's road settings.
constexpr int kAllPoint = 1000;
constexpr float kHighX = 17, kLowX = 11, kHighY = 5, kLowY = 2, kLastPoX = 10;

// Extends the strip point by point from its road start (point 2) past kAllPoint, then closes it with
// a flat run-out of 70 and a drop. Returns the finish flag's x.
float buildRoad(SplineGround& g) {
    g.setTangentsEnabled(true);
    int addPoint = 2;
    float last = 0, lastPoint = 0, x = 0;
    while (!(last > kAllPoint)) {
        x = Random::range(kLowX, kHighX);
        float tangent = x / 3.5f;
        float y = Random::range(kLowY, kHighY);
        if (lastPoint > 5) {
            x = Random::range(kLastPoX, kHighX);
            y = Random::range(kLowY / -2.2f, kHighY * 0.5f);
        }
        if (lastPoint < 5) tangent /= 1.5f;
        Vec3 p = g.position(addPoint);
        addPoint += 1;
        lastPoint = x;
        last = p.x + x;
        g.insertPoint(addPoint, {last, y, 0});
        g.setTangentMode(addPoint, TangentMode::Continuous);
        g.setLeftTangent(addPoint, {-tangent, 0, 0});
        g.setRightTangent(addPoint, {tangent / 1.3f, 0, 0});
    }
    Vec3 e = g.position(addPoint);
    float flag = e.x + 15;
    g.insertPoint(addPoint + 1, {e.x + 70, e.y, 0});
    last = e.x + 70;
    g.insertPoint(addPoint + 2, {last + x, -150, 0});
    g.setTangentMode(addPoint + 2, TangentMode::Broken);
    g.setColliderFollowsSpline(true);
    g.refresh();
    return flag;
}

// A trigger edge that follows the road surface at `lift` above it (negative: below).
EdgeCollider* surfaceEdge(Scene& s, const char* name, const SplineGround& g, float from, float to,
                          float lift) {
    GameObject* o = s.createObject(name);
    auto* edge = o->addComponent<EdgeCollider>();
    std::vector<Vec2> points;
    for (float x = from; x <= to; x += 1.0f) {
        float y;
        if (g.surfaceHeight(x, y)) points.push_back({x, y + lift});
    }
    edge->setPoints(std::move(points));
    edge->setTrigger(true);
    return edge;
}

void buildDrive(Scene& scene) {
    GameObject* storeObj = scene.createObject("SAVEandLoadScript");
    auto* store = storeObj->addComponent<SAVEandLOAD>();

    GameObject* earth = scene.createObject("earth");
    auto* ground = earth->addComponent<SplineGround>();
    ground->insertPoint(0, {-45, 14, 0});
    ground->insertPoint(1, {-28, 0, 0});
    ground->insertPoint(2, {0, 0, 0});
    ground->setTangentMode(2, TangentMode::Continuous);
    earth->addComponent<EdgeCollider>();
    earth->addComponent<GroundRenderer>()->sortingOrder = 11;
    const float finish = buildRoad(*ground);
    // The body-hit edge a little above the road and the wheel-hit edge a little below it.
    EdgeCollider* bodyHit = surfaceEdge(scene, "bodyCollisionColl", *ground, -27, finish + 50, 0.25f);
    EdgeCollider* wheelHit = surfaceEdge(scene, "wheelCollisionColl", *ground, -27, finish + 50, -0.12f);

    const Vec2 start{-10, 2.2f};
    truck::TruckRig rig = truck::buildTruckRig(scene, start, store, [&](CarControlls* cars) {
        truck::setDamageEdges(cars, bodyHit, wheelHit);
        return build::canvas(scene, "Canvas");
    });

    GameObject* driveObj = scene.createObject("drive");
    auto* driver = driveObj->addComponent<DriveDriver>();
    driver->store = store;
    driver->cars = rig.cars;
    driver->controls = rig.controls;
    driver->gauges = rig.gauges;
    driver->ground = ground;
    driver->startX = start.x;
    driver->finishX = finish;
}

SceneCatalog::Entry driveScene(kDriveSceneIndex, "drive", buildDrive);

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void chooseTruck(SAVEandLOAD& store, const DriveChoice& choice) {
    if (!choice.truck.empty()) {
        store.carNameSelect = choice.truck;
        store.GetRefrance();
    }
    StringList& list = store.CarSelected_Save_Load;
    if (!list || list->size() < 5) return;
    const std::string truck = store.carNameSelect.value_or("");
    if (!choice.colour.empty()) (*list)[0] = choice.colour + truck;
    if (!choice.tyre.empty()) (*list)[1] = choice.tyre + truck;
    for (int k = 0; k < 3; ++k)
        if (!choice.steps[k].empty()) (*list)[2 + k] = choice.steps[k];
}

void DriveDriver::onStart() {
    // The controller's start-up has reloaded the save; the run's choice stands.
    if (store) chooseTruck(*store, choice);
    figures_.roadLength = finishX - startX;
    measure();
}

void DriveDriver::onFrame() {
    if (autopilot) pilot();
}

// The body where it is drawn this frame, once the accelerator has been down for 3 s.
void DriveDriver::onLateFrame() {
    constexpr double kSettle = 3;
    if (!cars || !cars->rb || !cars->rb->simulated() || figures_.nan) return;
    if (gasSince_ < 0 && gas_) gasSince_ = Time::time();
    if (gasSince_ < 0 || Time::time() < gasSince_ + kSettle || figures_.reachedEnd || figures_.exploded)
        return;
    const float x = DrawnPoses::of(*cars->rb).position.x;
    if (drawnBefore_) {
        const double dx = x - lastDrawnX_;
        stepCount_ += 1;
        stepSum_ += dx;
        stepSquares_ += dx * dx;
        const double mean = stepSum_ / stepCount_;
        const double variance = std::max(0.0, stepSquares_ / stepCount_ - mean * mean);
        figures_.drawnStepCv =
            stepCount_ >= 2 && mean != 0 ? static_cast<float>(std::sqrt(variance) / std::abs(mean)) : NAN;
    }
    lastDrawnX_ = x;
    drawnBefore_ = true;
}

void DriveDriver::onFixedStep() {
    measure();
}

void DriveDriver::hold(bool& held, bool want, void (Movebutton::*down)(), void (Movebutton::*up)()) {
    if (held == want || !controls) return;
    held = want;
    (controls->*(want ? down : up))();
}

// Takes the mission, then holds the accelerator once the engine runs, tilting against a steep body.
void DriveDriver::pilot() {
    if (!cars || !controls || !cars->rb) return;
    if (!tookMission_) {
        tookMission_ = true;
        cars->starTransactions();
    }
    const bool done = figures_.reachedEnd || figures_.exploded;
    hold(gas_, controls->engineon && !done, &Movebutton::MoveForwardEnable, &Movebutton::MoveForwardDisable);
    // Nose up past 20° (or climbing a wheelie): tilt forward; nose down past 25°: tilt back.
    const float angle = std::remainder(cars->rb->rotation(), 360.0f);
    const float spin = cars->rb->angularVelocity();
    hold(tiltForward_, !done && (angle > 20 || (angle > 8 && spin > 40)), &Movebutton::DownArrowEnable,
         &Movebutton::DownArrowDisable);
    hold(tiltBack_, !done && (angle < -25 || (angle < -10 && spin < -40)), &Movebutton::UpArrowEnable,
         &Movebutton::UpArrowDisable);
}

void DriveDriver::measure() {
    if (!cars || !cars->rb || !ground || !cars->carNameSelected) return;
    Rigidbody* body = cars->rb;
    figures_.seconds = static_cast<float>(Time::time());
    if (gauges) {
        figures_.health = gauges->health;
        if (gauges->health <= 0) figures_.exploded = true;
    }
    if (bodies_.empty())
        cars->carNameSelected->getComponentsInChildren<Rigidbody>(bodies_, FindInactive::yes);
    const std::vector<Rigidbody*>& bodies = bodies_;
    figures_.wheels = static_cast<int>(bodies.size()) - 1;
    for (Rigidbody* rb : bodies)
        if (!finite(rb->position()) || !finite(rb->velocity()) || !std::isfinite(rb->angularVelocity()))
            figures_.nan = true;
    if (figures_.nan || !body->simulated()) return;
    const Vec2 p = body->position();
    figures_.distance = p.x - startX;
    figures_.topSpeed = std::max(figures_.topSpeed, body->velocity().length());
    if (p.x >= finishX) figures_.reachedEnd = true;
    const bool down = std::cos(body->rotation() * kDegToRad) < 0;
    if (down && !upsideDown_) figures_.flips += 1;
    upsideDown_ = down;

    // Clearance above the ground line: wheel bottoms and the body's outline.
    float lowest = 1e9f;
    auto check = [&](Vec2 at, float lift) {
        float h;
        if (ground->surfaceHeight(at.x, h)) lowest = std::min(lowest, at.y - lift - h);
    };
    for (Rigidbody* rb : bodies) {
        if (rb == body) continue;
        if (auto* c = rb->gameObject->getComponent<CircleCollider>())
            check(rb->position(), c->radius() * std::abs(rb->gameObject->transform.lossyScale().x));
    }
    if (auto* hull = body->gameObject->getComponent<PolygonCollider>())
        for (Vec2 v : hull->points())
            check(body->gameObject->transform.transformPoint(v), 0);
    if (lowest < 1e9f) {
        figures_.minClearance = measured_ ? std::min(figures_.minClearance, lowest) : lowest;
        measured_ = true;
    }
}

}  // namespace hh
