/*
 * Moves a virtual camera after its target and copies the result to the main camera. `drive` runs
 * each late frame with the frame time, easing towards the target plus a lead in the direction of
 * travel; `snap` jumps there and then calls `drive(0)`, which skips the easing and just does the
 * copy. Enabled cameras keep following, but the newest one alone writes to the main camera.
 */
#include "platform/world/FollowCamera.h"
#include "platform/Inspector.h"
#include "platform/Prefab.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Camera.h"
#include "platform/EnabledList.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/DrawnPose.h"
#include "platform/physics/Rigidbody.h"

namespace hh {
FollowCamera* FollowCamera::active() {
    return EnabledList<FollowCamera>::newest();
}

void FollowCamera::onEnable() {
    // Added to the list before `snap`, so that `active()` can already return this camera and the
    // main one jumps at once.
    EnabledList<FollowCamera>::add(this);
    snap();
}

void FollowCamera::onDisable() {
    EnabledList<FollowCamera>::remove(this);
}

void FollowCamera::snap() {
    // Forgetting the last position keeps a jump of the target from being read as speed.
    hasLast_ = false;
    lead_ = {};
    if (follow) {
        Vec3 p = gameObject->transform.position();
        Vec2 t = DrawnPoses::position(*follow) + offset + viewOffset * lens.orthographicSize;
        gameObject->transform.setPosition(Vec3(t, p.z));
    }
    drive(0);
}

void FollowCamera::onLateFrame() {
    drive(Time::deltaTime());
}

void FollowCamera::drive(float dt) {
    Transform& self = gameObject->transform;
    if (follow && dt > 0) {
        // The view follows the target where it is drawn, so it moves as smoothly as the target.
        Vec2 target = DrawnPoses::position(*follow);
        Vec2 velocity;
        if (auto* rb = follow->getComponent<Rigidbody>(); rb && rb->simulated())
            velocity = rb->velocity();
        else if (hasLast_)
            velocity = (target - lastTarget_) / dt;
        lastTarget_ = target;
        hasLast_ = true;
        Vec2 want = velocity * lookAhead;
        float len = want.length();
        // With `maxLookAhead` 3, a lead of length 5 is scaled by 3/5 and keeps its direction.
        if (len > maxLookAhead) want = want * (maxLookAhead / len);
        // The exponential makes the easing independent of frame rate: when `dt` equals `damping`,
        // about 63% of the gap closes. Zero damping closes it in one frame.
        float k = damping > 0 ? 1 - std::exp(-dt / damping) : 1.0f;
        lead_ += (want - lead_) * k;
        Vec3 p = self.position();
        Vec2 goal = target + offset + viewOffset * lens.orthographicSize + lead_;
        Vec2 now = p.xy() + (goal - p.xy()) * k;
        self.setPosition(Vec3(now, p.z));
    }
    if (active() != this) return;
    if (Camera* main = Camera::main()) {
        Vec3 mp = main->gameObject->transform.position();
        Vec2 p = self.position().xy();
        // The main camera keeps its own depth.
        main->gameObject->transform.setPosition(Vec3(p, mp.z));
        main->orthographicSize = lens.orthographicSize;
    }
}

void FollowCamera::remapReferences(const CopyMap& map) {
    follow = map(follow);
}

void FollowCamera::inspect(Inspector& in) {
    in.field("orthographicSize", lens.orthographicSize);
}

}  // namespace hh
