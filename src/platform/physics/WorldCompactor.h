// Builds the physics world's Box2D world anew from what it holds. After bodies, shapes and the
// contacts between them have come and gone (a loaded truck on a long road makes thousands of
// contacts a second), Box2D's memory for them lies scattered and every step is slower than in the
// same world built anew. The rebuild copies the bodies (statics first, the ground leading, the rest
// in the order they were made, each with its shapes in their order), then the joints, then the
// contacts' impulses, so what was resting keeps resting and pairs in touch stay in touch. So that no
// one step pays for all of it, the broadphase's room and the static bodies (most of the road) are
// made a few steps ahead, and a rebuild the world does by itself copies the moving
// bodies after one step and makes their contacts with the next.
#pragma once

#include <compare>
#include <cstdint>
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

    // The first half of a rebuild: replaces `world` with a fresh copy of its bodies and joints,
    // `ground` with its copy. The components' handles (bodies, shapes, joints) point into the fresh
    // world after it, which has no contacts until makeContacts(); the old one is kept till then.
    void copyWorld(std::unique_ptr<b2World>& world, b2Body*& ground, const Listeners& listeners);
    // The second half: the fresh world's contacts, each starting from the impulses it had. With
    // `all`, every contact is brought up to date now and each one in touch reports itself to the
    // listener as a contact that begins; else only those of bodies at rest are, and the step that
    // follows does the rest without a second narrowphase.
    void makeContacts(b2World& world, bool all);
    // Whether a rebuild waits for its second half.
    bool contactsPending() const { return contactsPending_; }
    // Shapes went away between the halves: the fresh world may have given their memory to others,
    // so the contacts are made without their impulses (they still come back, starting cold).
    void shapesGone() { shapesGone_ = true; }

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
    // Two shapes' children in contact, the lower address first, whichever side Box2D put it on.
    struct ContactKey {
        uintptr_t lo;
        int32 loChild;
        uintptr_t hi;
        int32 hiChild;
        auto operator<=>(const ContactKey&) const = default;
    };
    // A contact in touch before the rebuild, keyed by the fresh world's shapes, with its impulses.
    struct OldContact {
        ContactKey key;
        bool aIsLo;  // its shape A was the key's lower one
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
    void noteContactsInTouch(b2World& old, const BodyCopies& copies);
    void copyContactImpulses(b2World& fresh);

    static ContactKey keyOf(const b2Fixture* a, int32 ia, const b2Fixture* b, int32 ib, bool& aIsLo);

    static void copyJoint(b2Joint& j, b2World& to, b2Body* a, b2Body* b);
    static void forgetStaticMoves(b2BroadPhase& broadPhase);

    std::unique_ptr<b2World> nextWorld_;
    std::vector<StaticCopy> nextStatics_;
    // A node store for the fresh world's broadphase tree, made ready a step at a time.
    struct TreeRoom {
        b2TreeNode* nodes = nullptr;
        int32 capacity = 0;
        int32 forCapacity = 0;  // the tree's capacity when it was taken
        size_t touched = 0;     // bytes whose pages are in
        TreeRoom() = default;
        TreeRoom(const TreeRoom&) = delete;
        TreeRoom& operator=(TreeRoom&& other) noexcept {
            std::swap(nodes, other.nodes);
            capacity = other.capacity;
            forCapacity = other.forCapacity;
            touched = other.touched;
            return *this;
        }
        ~TreeRoom();
    };
    static constexpr int32 kSpareShapes = 64;
    static constexpr size_t kPage = 4096;
    static constexpr size_t kTouchPerStep = 32 * kPage;

    bool growTreeAhead(const b2World& world);

    TreeRoom room_;
    std::unique_ptr<b2World> oldWorld_;
    BodyCopies copies_;
    bool shapesGone_ = false;
    std::vector<OldContact> inTouch_;  // sorted by key
    bool contactsPending_ = false;
    std::vector<b2Body*> sleeping_;
    std::vector<b2Contact*> updates_;
};

}  // namespace hh
