// The test truck scene: a random road built like the game's, a truck with two sprung wheels, a
// follow camera, and the driver that turns keys into wheel torque and tilt.
#include "scenes/Sandbox.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelJoint.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/FollowCamera.h"
#include "platform/world/SplineGround.h"

namespace hh {
namespace {

// The first truck's road settings.
constexpr int kAllPoint = 1000;
// After the first added point, spacing is drawn from kLastPoX to kHighX, so neighbouring points
// stay 10 to 17 apart.
constexpr float kHighX = 17, kLowX = 11, kHighY = 5, kLowY = 2, kLastPoX = 10;

// Extends the strip point by point from its road start (point 2) past kAllPoint, then closes it with
// a flat run-out of 70 and a drop. Returns the finish flag's x.
float buildRoad(SplineGround& g) {
    g.setTangentsEnabled(true);
    int addPoint = 2;
    float last = 0, lastPoint = 0, x = 0;
    // Starts from point 2, which the caller must already have inserted at x = 0. Steps of 10 to 17
    // take 59 to 100 points to get past 1000.
    while (!(last > kAllPoint)) {
        x = Random::range(kLowX, kHighX);
        float tangent = x / 3.5f;
        float y = Random::range(kLowY, kHighY);
        // lastPoint is the previous spacing, so it is 0 only on the first pass. That pass keeps
        // the higher hill of 2 to 5 with shorter handles; later ones redraw spacing and height,
        // with y between about -0.9 and 2.5. The tangent keeps the length taken from the first
        // draw.
        if (lastPoint > 5) {
            x = Random::range(kLastPoX, kHighX);
            y = Random::range(kLowY / -2.2f, kHighY * 0.5f);
        }
        if (lastPoint < 5) tangent /= 1.5f;
        // Read before addPoint moves on: this is the previous point, and the new one is placed
        // relative to its x.
        Vec3 p = g.position(addPoint);
        addPoint += 1;
        lastPoint = x;
        last = p.x + x;
        g.insertPoint(addPoint, {last, y, 0});
        g.setTangentMode(addPoint, TangentMode::Continuous);
        // Level handles make every added point a local flat. The longest pair facing each other is
        // 17 / 3.5 / 1.3 + 17 / 3.5, about 8.6, which is under the smallest spacing of 10, so the
        // curve between added points does not fold back on itself.
        g.setLeftTangent(addPoint, {-tangent, 0, 0});
        g.setRightTangent(addPoint, {tangent / 1.3f, 0, 0});
    }
    Vec3 e = g.position(addPoint);
    // The flag stands on the flat run-out, which leaves 55 units of road behind it for the truck
    // to roll out.
    float flag = e.x + 15;
    g.insertPoint(addPoint + 1, {e.x + 70, e.y, 0});
    last = e.x + 70;
    // x still holds the last spacing from the loop, so the final edge falls to -150 within 10 to
    // 17 units.
    g.insertPoint(addPoint + 2, {last + x, -150, 0});
    g.setTangentMode(addPoint + 2, TangentMode::Broken);
    g.setColliderFollowsSpline(true);
    g.refresh();
    return flag;
}

GameObject* makeWheel(Scene& scene, GameObject* truck, const char* name, Vec2 at, float radius) {
    GameObject* w = scene.createObject(name, truck);
    w->transform.setLocalPosition({at.x, at.y, 0});
    auto* rb = w->addComponent<Rigidbody>();
    rb->setMass(40);
    rb->setGravityScale(1.2f);
    auto* c = w->addComponent<CircleCollider>();
    c->setRadius(radius);
    c->setFriction(1.0f);
    c->setCollisionGroup(-1);  // the truck's own parts never touch each other
    auto* art = w->addComponent<SpriteRenderer>();
    art->sprite = "sandbox/wheel.svg";
    // With radius 0.9 this gives 100 pixels per unit, so 180 pixels span 1.8 units, the collider's
    // diameter.
    art->pixelsPerUnit = 90 / radius;  // the art's tyre is 180 across
    art->sortingOrder = 2;
    return w;
}

void buildSandbox(Scene& scene) {
    GameObject* earth = scene.createObject("earth");
    auto* ground = earth->addComponent<SplineGround>();
    // The road's fixed beginning: a slope behind the truck and level ground around its start at x
    // = -10. buildRoad continues from point 2, so all three must exist before it is called.
    ground->insertPoint(0, {-45, 14, 0});
    ground->insertPoint(1, {-28, 0, 0});
    ground->insertPoint(2, {0, 0, 0});
    ground->setTangentMode(2, TangentMode::Continuous);
    earth->addComponent<EdgeCollider>();
    earth->addComponent<GroundRenderer>()->sortingOrder = 5;
    float finish = buildRoad(*ground);

    GameObject* truck = scene.createObject("car01");
    const float radius = 0.9f;
    const Vec2 start{-10, 0};
    GameObject* bodyObj = scene.createObject("body", truck);
    bodyObj->transform.setLocalPosition({start.x, start.y + 2.2f, 0});
    auto* body = bodyObj->addComponent<Rigidbody>();
    body->setMass(250);
    auto* box = bodyObj->addComponent<BoxCollider>();
    // Twice SandboxDriver's default bodyHalfSize, which measure() uses for the body's corners;
    // change both together.
    box->setSize({4.4f, 1.1f});
    box->setCollisionGroup(-1);
    auto* paint = bodyObj->addComponent<SpriteRenderer>();
    paint->sprite = "sandbox/truck_body.svg";
    paint->pixelsPerUnit = 100;
    paint->pivot = {0.5f, 0.42f};  // the collider covers the chassis; the cab rises above it
    paint->color = Color(0.94f, 0.13f, 0.13f, 1);
    paint->sortingOrder = 1;
    // Wheel centres start 1.05 above the level ground, so with radius 0.9 the tyres begin 0.15
    // clear of it.
    GameObject* front = makeWheel(scene, truck, "front_wheel", {start.x + 1.6f, start.y + 1.05f}, radius);
    GameObject* back = makeWheel(scene, truck, "back_wheel", {start.x - 1.6f, start.y + 1.05f}, radius);
    for (auto [wheel, ax] : {std::pair{front, 1.6f}, std::pair{back, -1.6f}}) {
        auto* j = bodyObj->addComponent<WheelJoint>();
        // In the body's own space. The body starts at height 2.2 and 2.2 - 1.15 = 1.05, the
        // wheels' height, so anchors and wheel centres coincide at the start. Moving a wheel means
        // moving its anchor too.
        j->setAnchor({ax, -1.15f});
        j->setConnectedBody(wheel->getComponent<Rigidbody>());
        j->setSuspension({0.7f, 4.0f, 90});
    }

    GameObject* cam = scene.createObject("Main Camera");
    cam->transform.setPosition(Vec3(start.x, start.y, -10));
    cam->addComponent<Camera>()->orthographicSize = 10;
    GameObject* follow = scene.createObject("cameraCar01");
    auto* fc = follow->addComponent<FollowCamera>();
    fc->follow = bodyObj;
    fc->lens.orthographicSize = 12;

    GameObject* cars = scene.createObject("Cars");
    auto* driver = cars->addComponent<SandboxDriver>();
    driver->body = body;
    driver->frontWheel = front->getComponent<Rigidbody>();
    driver->backWheel = back->getComponent<Rigidbody>();
    driver->ground = ground;
    driver->wheelRadius = radius;
    driver->startX = start.x;
    driver->finishX = finish;

    // The dashboard: what the truck is doing, and how to drive it.
    GameObject* canvas = scene.createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* status = scene.createObject("status", canvas);
    status->addComponent<RectTransform>()->set({0, 1}, {40, -40}, {900, 80}, {0, 1});
    Text* statusText = status->addComponent<Text>();
    statusText->fontSize = 48;
    statusText->outline = 4;
    statusText->align = TextAlign::Left;
    driver->statusText = statusText;
    GameObject* hint = scene.createObject("hint", canvas);
    hint->addComponent<RectTransform>()->set({0.5f, 0}, {0, 50}, {1600, 60}, {0.5f, 0});
    Text* hintText = hint->addComponent<Text>();
    hintText->text = "Right / Left: drive and reverse      Up / Down: tilt      F11: fullscreen";
    hintText->fontSize = 34;
    hintText->outline = 3;
}

SceneCatalog::Entry sandboxScene(kSandboxSceneIndex, "sandbox", buildSandbox);

// False for infinity as well as for NaN, so figures_.nan is set by either.
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

// Needs startX and finishX filled in beforehand. Measuring here gives the figures a starting pose
// before the first step.
void SandboxDriver::onStart() {
    figures_.roadLength = finishX - startX;
    measure();
}

void SandboxDriver::onFrame() {
    if (!statusText) return;
    // The text changes only when the whole numbers do, so the cached text is drawn most frames.
    int speed = static_cast<int>(5 * body->velocity().length());
    // Whole units, cut toward zero and held at 0 beyond the flag: 0.9 left shows as 0.
    int left = std::max(0, static_cast<int>(finishX - body->position().x));
    // Both shown values begin at -1, which neither number can be, so the first frame always writes
    // the text.
    if (speed == shownSpeed_ && left == shownLeft_) return;
    shownSpeed_ = speed;
    shownLeft_ = left;
    statusText->text = figures_.reachedEnd
                           ? "<color=#FFD23F>Finish!</color>  " + std::to_string(speed) + " km/h"
                           : std::to_string(speed) + " km/h   <color=#FFD23F>" + std::to_string(left) +
                                 " m</color> to the flag";
}

// Measuring first means the step that finds the body past the flag already gets no drive. From
// then on the truck coasts with the last drag set, while the figures keep updating.
void SandboxDriver::onFixedStep() {
    measure();
    if (!figures_.reachedEnd) drive();
}

void SandboxDriver::measure() {
    if (!body || !ground) return;
    Vec2 p = body->position();
    float v = body->velocity().length();
    figures_.seconds = static_cast<float>(Time::time());
    for (Rigidbody* rb : {body, frontWheel, backWheel})
        if (!finite(rb->position()) || !finite(rb->velocity()) || !std::isfinite(rb->angularVelocity()))
            figures_.nan = true;
    // The flag is never cleared. From here on only the seconds advance, and the other figures keep
    // their last finite values.
    if (figures_.nan) return;
    figures_.distance = p.x - startX;
    figures_.topSpeed = std::max(figures_.topSpeed, v);
    if (p.x >= finishX) figures_.reachedEnd = true;
    float r = body->rotation() * kDegToRad;
    bool down = std::cos(r) < 0;
    // Counts the change to upside down, not the time spent there. Turning from 80 to 100 degrees
    // makes the cosine negative and adds one; the body must come back upright before another can
    // count.
    if (down && !upsideDown_) figures_.flips += 1;
    upsideDown_ = down;

    // Clearance above the ground line: wheel bottoms and the body's corners.
    float lowest = 1e9f;
    // Points where the ground reports no height are skipped. The gap is measured straight down: a
    // wheel centre at 1.05 with lift 0.9 over ground at 0 gives 0.15.
    auto check = [&](Vec2 at, float lift) {
        float h;
        if (ground->surfaceHeight(at.x, h)) lowest = std::min(lowest, at.y - lift - h);
    };
    check(frontWheel->position(), wheelRadius);
    check(backWheel->position(), wheelRadius);
    float cs = std::cos(r), sn = std::sin(r);
    for (Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
        Vec2 l{c.x * bodyHalfSize.x, c.y * bodyHalfSize.y};
        // Turns the corner by the body's angle before adding its position: at 90 degrees (2.2,
        // 0.55) becomes (-0.55, 2.2).
        check(p + Vec2{cs * l.x - sn * l.y, sn * l.x + cs * l.y}, 0);
    }
    if (lowest < 1e9f) {
        // The first reading replaces the default 0, which would otherwise beat every positive
        // clearance.
        figures_.minClearance = measured_ ? std::min(figures_.minClearance, lowest) : lowest;
        measured_ = true;
    }
}

// The game's drive model: throttle bands on the wheel-torque factor, torque on both wheel bodies,
// body drag by state, tilt torque plus a small lift on the body.
void SandboxDriver::drive() {
    const float dt = Time::fixedDeltaTime();
    // Right wins when both keys are held, and autoThrottle shuts out Left in the same way.
    bool forward = autoThrottle || Input::key(Key::Right);
    bool back = !forward && Input::key(Key::Left);
    float movement = forward ? speedforward : (back ? -speedback : 0);
    Vec2 vel = body->velocity();
    float v = 5 * vel.length();
    // Gauge speed signed by horizontal direction and cut to a whole number, so rolling back at
    // less than 1 still counts as 0 for the test below.
    int speedDirection = static_cast<int>(vel.x >= 0 ? v : -v);
    const float M = maxCarSpeed;
    // With the default M = 120 and maxAddForce = 60 the factor is 50 up to 60, 24 up to 100 and
    // 7.5 up to about 114.3. The empty band up to about 115.4 keeps the previous factor, and the
    // last one gives 5. Whenever no band assigns, addForceX_ carries over from an earlier step.
    if (forward && speedDirection >= 0) {
        if (v <= 0.5f * M)
            addForceX_ = maxAddForce / 1.2f;
        else if (v <= M / 1.2f)
            addForceX_ = maxAddForce / 2.5f;
        else if (v <= M / 1.05f)
            addForceX_ = maxAddForce * 0.125f;
        else if (v <= M / 1.04f) {
        } else if (v < M)
            addForceX_ = maxAddForce / 12;
    } else if (back) {
        // Reverse uses weaker bands, about 35.3 and then 18.75, whichever way the truck is moving,
        // so Left also slows a truck rolling forward.
        if (v <= 0.5f * M)
            addForceX_ = maxAddForce / 1.7f;
        else if (v <= M / 1.2f)
            addForceX_ = maxAddForce / 3.2f;
    }
    if (movement != 0) {
        float scale = (v >= M && forward) ? 0.5f : 1.0f;
        // Drag stays on the body until it is set again, so each branch sets it. At top speed,
        // forward throttle meets drag 2 and half torque, which holds the truck near the limit.
        body->setDrag(v >= M && forward ? 2.0f : 0.0f);
        // Negative torque turns the wheels clockwise and drives the truck to the right. From rest
        // with the defaults it is -650 * 50 * dt on each wheel.
        float torque = -scale * movement * addForceX_ * dt;
        frontWheel->addTorque(torque);
        backWheel->addTorque(torque);
    } else {
        body->setDrag(carDrag);
    }
    bool tiltForward = Input::key(Key::Down);
    bool tiltBack = Input::key(Key::Up);
    if (tiltForward) {
        // Down turns the nose down, since the truck faces right, and takes precedence over Up
        // here. The lift is an impulse not scaled by dt, so its strength per second depends on the
        // step length.
        body->addTorque(rotationSpeed * -190 * dt);
        body->addForce({0, 35}, ForceMode::Impulse);
    } else if (tiltBack) {
        body->addForce({0, 35}, ForceMode::Impulse);
        body->addTorque(rotationSpeed * 190 * dt);
    }
    // A small push while the gauge is below 3 or the truck rolls backward, to help it get going.
    if (forward && speedDirection <= 2) body->addForce({5, 0}, ForceMode::Impulse);
    if (tiltBack) body->addTorque(20, ForceMode::Impulse);
}

}  // namespace hh
