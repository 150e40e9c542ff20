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

// Reads the world poses of many bodies, working a parent's map out once for the bodies under it
// (a load of cargo shares one): the same numbers as Transform::position(), bit for bit.
class PoseReader {
public:
    BodyPose operator()(const Rigidbody& rb) {
        const Transform& t = rb.gameObject->transform;
        const GameObject* up = rb.gameObject->parent();
        Vec2 at = t.localPosition().xy();
        if (up) {
            if (up != parent_) {
                parent_ = up;
                map_ = up->transform.localToWorld();
            }
            at = map_.apply(at);
        }
        return {at, t.rotation()};
    }

private:
    const GameObject* parent_ = nullptr;
    Affine2 map_;
};

// Puts bodies at world poses, working a parent's map out once for the bodies under it. Valid while
// the parents placed under stay where they are.
class PosePlacer {
public:
    void operator()(Transform& t, const GameObject* up, const BodyPose& pose) {
        Vec3 p = t.localPosition(), e = t.localEulerAngles();
        if (!up) {
            t.restoreLocalPose({pose.position.x, pose.position.y, p.z}, {e.x, e.y, pose.rotation});
            return;
        }
        if (up != parent_) {
            parent_ = up;
            toLocal_ = up->transform.localToWorld().inverse();
            rotation_ = up->transform.rotation();
        }
        Vec2 local = toLocal_.apply(pose.position);
        t.restoreLocalPose({local.x, local.y, p.z}, {e.x, e.y, pose.rotation - rotation_});
    }

private:
    const GameObject* parent_ = nullptr;
    Affine2 toLocal_;
    float rotation_ = 0;
};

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
// that body is drawn. (So every body above a parent is placed before a body under it, and the
// placer's map of that parent stays good.)
void DrawnPoses::place(Drawn& d, PosePlacer& placer) {
    if (d.placed) return;
    d.placed = true;
    GameObject* self = d.body->gameObject;
    for (GameObject* o = self->parent(); o; o = o->parent())
        if (auto* up = o->getComponent<Rigidbody>(); up && up->simulated()) {
            if (int slot = up->poseTrack_.drawSlot; slot >= 0)
                place(drawing()[static_cast<size_t>(slot)], placer);
            break;
        }
    placer(self->transform, self->parent(), d.pose);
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
    PoseReader read;
    for (Rigidbody* rb : world->bodies()) {
        const PoseTrack& track = rb->poseTrack_;
        if (track.previous == track.current) continue;  // at rest, or just put somewhere: drawn where it is
        BodyPose exact = read(*rb);
        if (!tracked(*rb, *world, exact)) continue;
        BodyPose pose = interpolatePose(track.previous, track.current, t);
        if (pose == exact) continue;
        const Transform& tf = rb->gameObject->transform;
        rb->poseTrack_.drawSlot = static_cast<int>(list.size());
        list.push_back({rb, tf.localPosition(), tf.localEulerAngles(), pose});
    }
    PosePlacer placer;
    for (Drawn& d : list)
        place(d, placer);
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

void DrawnPoses::record(const std::vector<Rigidbody*>& bodies, uint64_t step) {
    PoseReader read;
    for (Rigidbody* rb : bodies) {
        PoseTrack& track = rb->poseTrack_;
        const bool following = track.step + 1 == step;
        // A static or sleeping body was not moved by the step.
        const bool moved = rb->bodyType() != RigidbodyType::Static && rb->isAwake();
        BodyPose now = moved || !following ? read(*rb) : track.current;
        track.previous = following ? track.current : now;
        track.current = now;
        track.step = step;
    }
}

void DrawnPoses::restart(Rigidbody& body, uint64_t step) {
    PoseTrack& track = body.poseTrack_;
    track.previous = track.current = exactPose(body);
    track.step = step;
}

}  // namespace hh
