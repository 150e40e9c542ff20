#include "platform/physics/DrawnPose.h"

#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hh {
namespace {

BodyPose exactPose(const Rigidbody& rb) {
    const Transform& t = rb.gameObject->transform;
    return {t.position().xy(), t.rotation()};
}

Affine2 poseFrame(const BodyPose& p) {
    float r = p.rotation * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    Affine2 m;
    m.a = cs;
    m.b = sn;
    m.c = -sn;
    m.d = cs;
    m.t = p.position;
    return m;
}

bool g_drawing = false;

// The world whose bodies are drawn between steps, if the current engine has one and does so.
PhysicsWorld* interpolatingWorld() {
    if (!Engine::hasCurrent() || !Engine::current().config().interpolate) return nullptr;
    return PhysicsWorld::find();
}

}  // namespace

BodyPose interpolatePose(const BodyPose& from, const BodyPose& to, float t) {
    float turn = std::remainder(to.rotation - from.rotation, 360.0f);
    return {from.position + (to.position - from.position) * t, from.rotation + turn * t};
}

// A body being drawn: where it stands and where it is drawn.
struct DrawnPoses::Drawn {
    Rigidbody* body;
    Vec3 localPosition, localEuler;
    BodyPose pose;
    bool placed = false;
};

// The bodies of the draw under way (kept between frames, so drawing allocates nothing).
std::vector<DrawnPoses::Drawn>& DrawnPoses::drawing() {
    static std::vector<Drawn> list;
    return list;
}

// Whether the body's track holds the last step's pose and the body is still there.
bool DrawnPoses::tracked(const Rigidbody& rb, const PhysicsWorld& world, const BodyPose& exact) {
    return rb.simulated() && rb.gameObject && rb.poseTrack_.step == world.stepCount() &&
           exact == rb.poseTrack_.current;
}

// Puts a drawn body in place, the body it sits on first: its local pose is worked out against where
// that body is drawn.
void DrawnPoses::place(Drawn& d) {
    if (d.placed) return;
    d.placed = true;
    for (GameObject* o = d.body->gameObject->parent(); o; o = o->parent())
        if (auto* up = o->getComponent<Rigidbody>(); up && up->simulated()) {
            if (int slot = up->poseTrack_.drawSlot; slot >= 0) place(drawing()[static_cast<size_t>(slot)]);
            break;
        }
    d.body->gameObject->transform.setPoseFromPhysics(d.pose.position, d.pose.rotation);
}

float DrawnPoses::phase(const Clock& clock) {
    double into = (clock.gameTime - clock.fixedTime) / Clock::kFixedStep;
    return into <= 0 ? 0.0f : into >= 1 ? 1.0f : static_cast<float>(into);
}

BodyPose DrawnPoses::of(const Rigidbody& body) {
    BodyPose exact = exactPose(body);
    PhysicsWorld* world = interpolatingWorld();
    if (!world || !tracked(body, *world, exact)) return exact;
    return interpolatePose(body.poseTrack_.previous, body.poseTrack_.current, phase(Engine::current().clock));
}

Affine2 DrawnPoses::localToWorld(const GameObject& object) {
    Affine2 exact = object.transform.localToWorld();
    if (!interpolatingWorld()) return exact;
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->simulated()) {
            BodyPose drawn = of(*rb);
            BodyPose at = exactPose(*rb);
            if (drawn == at) return exact;
            // Carried along: the body's move from where it is to where it is drawn.
            return poseFrame(drawn) * poseFrame(at).inverse() * exact;
        }
    return exact;
}

DrawnPoses::Scope::Scope() {
    PhysicsWorld* world = interpolatingWorld();
    if (!world || g_drawing) return;
    std::vector<Drawn>& list = drawing();
    list.clear();
    const float t = phase(Engine::current().clock);
    // Every pose is read while all bodies still stand where the physics left them.
    for (Rigidbody* rb : world->bodies()) {
        BodyPose exact = exactPose(*rb);
        if (!tracked(*rb, *world, exact)) continue;
        BodyPose pose = interpolatePose(rb->poseTrack_.previous, rb->poseTrack_.current, t);
        if (pose == exact) continue;
        const Transform& tf = rb->gameObject->transform;
        rb->poseTrack_.drawSlot = static_cast<int>(list.size());
        list.push_back({rb, tf.localPosition(), tf.localEulerAngles(), pose});
    }
    for (Drawn& d : list)
        place(d);
    g_drawing = active_ = true;
}

DrawnPoses::Scope::~Scope() {
    if (!active_) return;
    for (Drawn& d : drawing()) {
        d.body->gameObject->transform.restoreLocalPose(d.localPosition, d.localEuler);
        d.body->poseTrack_.drawSlot = -1;
    }
    drawing().clear();
    g_drawing = false;
}

void DrawnPoses::record(Rigidbody& body, uint64_t step, bool moved) {
    PoseTrack& track = body.poseTrack_;
    const bool following = track.step + 1 == step;
    BodyPose now = moved || !following ? exactPose(body) : track.current;
    track.previous = following ? track.current : now;
    track.current = now;
    track.step = step;
}

void DrawnPoses::restart(Rigidbody& body, uint64_t step) {
    PoseTrack& track = body.poseTrack_;
    track.previous = track.current = exactPose(body);
    track.step = step;
}

}  // namespace hh
