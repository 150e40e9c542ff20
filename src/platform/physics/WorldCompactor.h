// Builds the physics world's Box2D world anew from what it holds. After bodies, shapes and the
// contacts between them have come and gone (a loaded truck on a long road makes thousands of
// contacts a second), Box2D's memory for them lies scattered and every step is slower than in the
// same world built anew. The rebuild copies the bodies (statics first, the ground leading, the rest
// in the order they were made, each with its shapes in their order), then the joints, then the
// contacts' impulses, so what was resting keeps resting and pairs in touch stay in touch. The
// static bodies, most of the road, are copied a few steps ahead so that no one step pays for all.
#pragma once

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorld.h"

namespace hh {

class PhysicsWorld::WorldCompactor {
public:
    // The callbacks the fresh world takes over from the old one.
    struct Listeners {
        b2ContactListener* contacts;
        b2DestructionListener* destruction;
        b2ContactFilter* filter;
    };

    // One step's share of preparing the next rebuild of `world`, once it is near.
    void prepareStep(const b2World& world);

    // Replaces `world` with a fresh copy, `ground` with its copy. The components' handles (bodies,
    // shapes, joints) point into the fresh world after it. Each contact in touch reports itself
    // to the listener again, as a contact that begins.
    void compact(std::unique_ptr<b2World>& world, b2Body*& ground, const Listeners& listeners);

private:
    using FixturePairs = std::vector<std::pair<b2Fixture*, b2Fixture*>>;  // original, copy
    // A static body of the next rebuild's world, made ahead.
    struct StaticCopy {
        b2Body* from;
        b2Body* copy;
        b2Vec2 position;
        float angle;
        bool enabled;
        std::vector<b2Fixture*> fixtures;  // the original's, in the order copied
        FixturePairs made;
    };
    // The copies of the bodies and their shapes, original to copy.
    struct BodyCopies {
        std::unordered_map<const b2Body*, b2Body*> bodies;
        std::unordered_map<const b2Fixture*, b2Fixture*> fixtures;
    };
    // A contact in touch before the rebuild, keyed by the fresh world's shapes.
    struct OldContact {
        b2Fixture* a;
        int32 ia;
        b2Fixture* b;
        int32 ib;
        b2Manifold manifold;
    };

    static std::unique_ptr<b2World> freshWorldLike(const b2World& old);
    static std::vector<b2Body*> bodiesInOrder(const b2World& world, bool statics);
    static b2Body* copyBody(b2Body& b, b2World& to, FixturePairs& made);
    static bool sameShape(const b2Shape& x, const b2Shape& y);

    void startPreparing(const b2World& world);
    bool prepareMore();
    bool staticsKeepTheirShapes(const b2World& world) const;
    bool bringStaticsUpToDate(const b2World& world);

    // The three copies of a rebuild.
    static BodyCopies copyBodies(b2World& old, b2World& fresh, std::vector<StaticCopy> statics,
                                 b2Body*& ground);
    static void copyJoints(b2World& old, b2World& fresh, const BodyCopies& copies);
    static std::vector<OldContact> contactsInTouch(b2World& old, const BodyCopies& copies);
    static void copyContactImpulses(b2World& fresh, const std::vector<OldContact>& before);

    static void copyJoint(b2Joint& j, b2World& to, b2Body* a, b2Body* b);
    static void forgetStaticMoves(b2BroadPhase& broadPhase);

    std::unique_ptr<b2World> nextWorld_;
    std::vector<StaticCopy> nextStatics_;
};

}  // namespace hh
