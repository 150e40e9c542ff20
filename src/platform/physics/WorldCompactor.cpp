#include "platform/physics/WorldCompactor.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/Log.h"
#include "platform/physics/Box2dDefs.h"
#include "platform/physics/Box2dGlue.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixtureBuilder.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelJoint.h"

namespace hh {
namespace {

// Box2D keeps a few pieces of running state to itself: the last step's rate (which scales the
// impulses a step starts from), a body's sleep timer and pending forces, a joint's impulses, the
// broadphase's list of shapes waiting to look for pairs and its tree's node store; and a contact's own update
// (its narrowphase), which only Box2D's step may run. Moving a world into a fresh one must carry them, or the
// first step after it solves cold. An explicit instantiation may name a member whatever its access; each tag
// below gets a pointer to one. The members named here, their names and types, are those of Box2D 2.4.1
// exactly, as tools/box2d builds it from Debian's source package (box2d 2.4.1). Another version may rename,
// retype or drop any of them: CMake refuses any other version, and this checks the one the physics library
// was configured with.
#if !defined(HILLHAUL_BOX2D_VERSION_2_4_1)
#error "The world's rebuild reads Box2D 2.4.1's private members; build it against tools/box2d's Box2D 2.4.1"
#endif
template <class Tag, typename Tag::type M>
struct Expose {
    friend typename Tag::type member(Tag) { return M; }
};
#define HH_EXPOSE(Tag, Class, Type, Field) \
    struct Tag {                           \
        using type = Type Class::*;        \
        friend type member(Tag);           \
    };                                     \
    template struct Expose<Tag, &Class::Field>;
HH_EXPOSE(WorldInvDt0, b2World, float, m_inv_dt0)
HH_EXPOSE(BodySleepTime, b2Body, float, m_sleepTime)
HH_EXPOSE(BodyForce, b2Body, b2Vec2, m_force)
HH_EXPOSE(BodyTorque, b2Body, float, m_torque)
HH_EXPOSE(WheelImpulse, b2WheelJoint, float, m_impulse)
HH_EXPOSE(WheelMotorImpulse, b2WheelJoint, float, m_motorImpulse)
HH_EXPOSE(WheelSpringImpulse, b2WheelJoint, float, m_springImpulse)
HH_EXPOSE(WheelLowerImpulse, b2WheelJoint, float, m_lowerImpulse)
HH_EXPOSE(WheelUpperImpulse, b2WheelJoint, float, m_upperImpulse)
HH_EXPOSE(RevoluteImpulse, b2RevoluteJoint, b2Vec2, m_impulse)
HH_EXPOSE(RevoluteMotorImpulse, b2RevoluteJoint, float, m_motorImpulse)
HH_EXPOSE(RevoluteLowerImpulse, b2RevoluteJoint, float, m_lowerImpulse)
HH_EXPOSE(RevoluteUpperImpulse, b2RevoluteJoint, float, m_upperImpulse)
HH_EXPOSE(PrismaticImpulse, b2PrismaticJoint, b2Vec2, m_impulse)
HH_EXPOSE(PrismaticMotorImpulse, b2PrismaticJoint, float, m_motorImpulse)
HH_EXPOSE(PrismaticLowerImpulse, b2PrismaticJoint, float, m_lowerImpulse)
HH_EXPOSE(PrismaticUpperImpulse, b2PrismaticJoint, float, m_upperImpulse)
HH_EXPOSE(BroadPhaseTree, b2BroadPhase, b2DynamicTree, m_tree)
HH_EXPOSE(BroadPhaseMoveBuffer, b2BroadPhase, int32*, m_moveBuffer)
HH_EXPOSE(BroadPhaseMoveCount, b2BroadPhase, int32, m_moveCount)
HH_EXPOSE(TreeNodes, b2DynamicTree, b2TreeNode*, m_nodes)
HH_EXPOSE(TreeNodeCapacity, b2DynamicTree, int32, m_nodeCapacity)
HH_EXPOSE(TreeFreeList, b2DynamicTree, int32, m_freeList)
using ContactUpdateFn = void(b2ContactListener*);
HH_EXPOSE(ContactUpdate, b2Contact, ContactUpdateFn, Update)
#undef HH_EXPOSE

// Copies the hidden fields named by `tags` from one object to another of the same class.
template <class... Tags, class T>
void copyHidden(const T& from, T& to) {
    ((to.*member(Tags{}) = from.*member(Tags{})), ...);
}

// A joint's running impulses, which Box2D keeps to itself, carried to its copy.
void copyImpulses(const b2WheelJoint& from, b2Joint& to) {
    copyHidden<WheelImpulse, WheelMotorImpulse, WheelSpringImpulse, WheelLowerImpulse, WheelUpperImpulse>(
        from, static_cast<b2WheelJoint&>(to));
}
void copyImpulses(const b2RevoluteJoint& from, b2Joint& to) {
    copyHidden<RevoluteImpulse, RevoluteMotorImpulse, RevoluteLowerImpulse, RevoluteUpperImpulse>(
        from, static_cast<b2RevoluteJoint&>(to));
}
void copyImpulses(const b2PrismaticJoint& from, b2Joint& to) {
    copyHidden<PrismaticImpulse, PrismaticMotorImpulse, PrismaticLowerImpulse, PrismaticUpperImpulse>(
        from, static_cast<b2PrismaticJoint&>(to));
}

// A contact point's feature as seen with the two shapes the other way round.
b2ContactFeature swapped(b2ContactFeature f) {
    return {f.indexB, f.indexA, f.typeB, f.typeA};
}

}  // namespace

// ---- The statics made ahead ----

// A fresh world with the settings of `old` (its listeners are set when it takes over).
std::unique_ptr<b2World> PhysicsWorld::WorldCompactor::freshWorldLike(const b2World& old) {
    auto fresh = std::make_unique<b2World>(old.GetGravity());
    fresh->SetAllowSleeping(old.GetAllowSleeping());
    fresh->SetWarmStarting(old.GetWarmStarting());
    fresh->SetContinuousPhysics(old.GetContinuousPhysics());
    fresh->SetSubStepping(old.GetSubStepping());
    fresh->SetAutoClearForces(old.GetAutoClearForces());
    return fresh;
}

// Box2D keeps its lists newest first: the ground (made first) leads the statics, then the rest.
std::vector<b2Body*> PhysicsWorld::WorldCompactor::bodiesInOrder(const b2World& world, bool statics) {
    std::vector<b2Body*> newestFirst;
    newestFirst.reserve(static_cast<size_t>(world.GetBodyCount()));
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if ((b->GetType() == b2_staticBody) == statics) newestFirst.push_back(const_cast<b2Body*>(b));
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}

// A copy of body `b` in `to` with its shapes in their order; the pairs (original, copy) of the
// shapes go to `made`.
b2Body* PhysicsWorld::WorldCompactor::copyBody(b2Body& b, b2World& to, FixturePairs& made) {
    const b2BodyDef d = box2d::bodyDefOf(b);
    b2Body* copy = to.CreateBody(&d);
    const size_t first = made.size();
    for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext())
        made.emplace_back(f, nullptr);
    std::reverse(made.begin() + static_cast<std::ptrdiff_t>(first), made.end());
    for (size_t i = first; i < made.size(); ++i) {
        const b2FixtureDef fd = box2d::fixtureDefOf(*made[i].first);
        made[i].second = copy->CreateFixture(&fd);
    }
    return copy;
}

// Starts the next rebuild's world: its static bodies, still without shapes; prepareMore() adds
// them one a step (the road's chains are thousands of pieces each).
void PhysicsWorld::WorldCompactor::startPreparing(const b2World& world) {
    nextStatics_.clear();
    nextWorld_ = freshWorldLike(world);
    for (b2Body* b : bodiesInOrder(world, true)) {
        b2BodyDef d = box2d::bodyDefOf(*b);
        StaticCopy c{b, nextWorld_->CreateBody(&d), b->GetPosition(), b->GetAngle(), b->IsEnabled(), {}, {}};
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            c.fixtures.push_back(f);
        std::reverse(c.fixtures.begin(), c.fixtures.end());
        nextStatics_.push_back(std::move(c));
    }
}

// Copies the next shape still missing; false when all are there. Shapes are made in the order a
// rebuild at once makes them, so the broadphase numbers them alike.
bool PhysicsWorld::WorldCompactor::prepareMore() {
    for (StaticCopy& c : nextStatics_)
        if (c.made.size() < c.fixtures.size()) {
            b2Fixture* f = c.fixtures[c.made.size()];
            const b2FixtureDef fd = box2d::fixtureDefOf(*f);
            c.made.emplace_back(f, c.copy->CreateFixture(&fd));
            return true;
        }
    return false;
}

void PhysicsWorld::WorldCompactor::prepareStep(const b2World& world) {
    if (!nextWorld_) {
        startPreparing(world);
    } else if (!staticsKeepTheirShapes(world)) {
        nextWorld_.reset();  // something static came or went: start again next step
        nextStatics_.clear();
        room_ = TreeRoom{};
    } else if (growTreeAhead(world)) {
        prepareMore();
    }
}

PhysicsWorld::WorldCompactor::TreeRoom::~TreeRoom() {
    if (nodes) b2Free(nodes);
}

// The fresh world's broadphase tree takes the road's shapes and, at the rebuild, the moving bodies'.
// Box2D grows a full tree by doubling its node store, and the store's new pages (hundreds, for a
// tree of thousands) fault in within the one step that makes the shape. So before any shape is
// made, a store of the size the rebuild will need is taken, its pages touched a share a step, and
// then it takes the old store's place with the new nodes queued last on the free list: the nodes
// come out in the very order Box2D's own growing would give them. True once the tree has the room.
bool PhysicsWorld::WorldCompactor::growTreeAhead(const b2World& world) {
    b2DynamicTree& tree =
        const_cast<b2ContactManager&>(nextWorld_->GetContactManager()).m_broadPhase.*member(BroadPhaseTree{});
    b2TreeNode*& nodes = tree.*member(TreeNodes{});
    int32& capacity = tree.*member(TreeNodeCapacity{});
    if (!room_.nodes) {
        // A tree of n shapes has 2n - 1 nodes; the spare is for what the game adds meanwhile.
        const int32 needed = 2 * (world.GetProxyCount() + kSpareShapes);
        if (capacity >= needed) return true;
        int32 want = capacity;
        while (want < needed)
            want *= 2;
        room_.nodes = static_cast<b2TreeNode*>(b2Alloc(want * static_cast<int32>(sizeof(b2TreeNode))));
        room_.capacity = want;
        room_.forCapacity = capacity;
        room_.touched = 0;
        return false;
    }
    if (room_.forCapacity != capacity) {  // the tree grew by itself meanwhile
        room_ = TreeRoom{};
        return false;
    }
    const size_t bytes = static_cast<size_t>(room_.capacity) * sizeof(b2TreeNode);
    if (room_.touched < bytes) {
        auto* raw = reinterpret_cast<unsigned char*>(room_.nodes);
        const size_t end = std::min(bytes, room_.touched + kTouchPerStep);
        for (size_t at = room_.touched; at < end; at += kPage)
            raw[at] = 0;
        room_.touched = end;
        return false;
    }
    std::memcpy(room_.nodes, nodes, static_cast<size_t>(capacity) * sizeof(b2TreeNode));
    for (int32 i = capacity; i < room_.capacity; ++i) {
        room_.nodes[i].next = i + 1 < room_.capacity ? i + 1 : b2_nullNode;
        room_.nodes[i].height = -1;
    }
    int32& freeList = tree.*member(TreeFreeList{});
    if (freeList == b2_nullNode) {
        freeList = capacity;
    } else {
        int32 last = freeList;
        while (room_.nodes[last].next != b2_nullNode)
            last = room_.nodes[last].next;
        room_.nodes[last].next = capacity;
    }
    b2Free(nodes);
    nodes = std::exchange(room_.nodes, nullptr);
    capacity = room_.capacity;
    room_ = TreeRoom{};
    return true;
}

// Whether two shapes are the same figures (a shape given back and another made in its place may
// come at the same address).
bool PhysicsWorld::WorldCompactor::sameShape(const b2Shape& x, const b2Shape& y) {
    if (x.GetType() != y.GetType() || x.m_radius != y.m_radius) return false;
    auto same = [](const b2Vec2* p, const b2Vec2* q, int32 n) {
        return n == 0 || std::memcmp(p, q, sizeof(b2Vec2) * static_cast<size_t>(n)) == 0;
    };
    switch (x.GetType()) {
        case b2Shape::e_circle:
            return static_cast<const b2CircleShape&>(x).m_p == static_cast<const b2CircleShape&>(y).m_p;
        case b2Shape::e_edge: {
            const auto& a = static_cast<const b2EdgeShape&>(x);
            const auto& b = static_cast<const b2EdgeShape&>(y);
            return a.m_vertex0 == b.m_vertex0 && a.m_vertex1 == b.m_vertex1 && a.m_vertex2 == b.m_vertex2 &&
                   a.m_vertex3 == b.m_vertex3 && a.m_oneSided == b.m_oneSided;
        }
        case b2Shape::e_polygon: {
            const auto& a = static_cast<const b2PolygonShape&>(x);
            const auto& b = static_cast<const b2PolygonShape&>(y);
            return a.m_count == b.m_count && same(a.m_vertices, b.m_vertices, a.m_count);
        }
        case b2Shape::e_chain: {
            const auto& a = static_cast<const b2ChainShape&>(x);
            const auto& b = static_cast<const b2ChainShape&>(y);
            return a.m_count == b.m_count && same(a.m_vertices, b.m_vertices, a.m_count) &&
                   a.m_prevVertex == b.m_prevVertex && a.m_nextVertex == b.m_nextVertex;
        }
        default:
            return false;
    }
}

// Whether the static bodies being made ahead are still those of the world: the same bodies in
// the same places with the same shapes in the same order, none of them a different kind, no chain
// (the road itself) changed.
bool PhysicsWorld::WorldCompactor::staticsKeepTheirShapes(const b2World& world) const {
    if (!nextWorld_) return false;
    const std::vector<b2Body*> now = bodiesInOrder(world, true);
    if (now.size() != nextStatics_.size()) return false;
    for (size_t i = 0; i < now.size(); ++i) {
        const StaticCopy& c = nextStatics_[i];
        const b2Body& b = *now[i];
        if (&b != c.from || !(b.GetPosition() == c.position) || b.GetAngle() != c.angle ||
            b.IsEnabled() != c.enabled || b.GetType() != b2_staticBody)
            return false;
        size_t k = c.fixtures.size();
        for (b2Fixture* f = now[i]->GetFixtureList(); f; f = f->GetNext()) {
            if (k == 0 || c.fixtures[k - 1] != f) return false;
            if (k - 1 < c.made.size()) {
                const b2Shape& copy = *c.made[k - 1].second->GetShape();
                if (f->GetShape()->GetType() != copy.GetType()) return false;
                if (copy.GetType() == b2Shape::e_chain && !sameShape(*f->GetShape(), copy)) return false;
            }
            --k;
        }
        if (k != 0) return false;
    }
    return true;
}

// Whether the static bodies made ahead can serve the rebuild: they are finished, and shapes that
// only changed their figures or settings since (the distance markers move along the road as the
// truck passes them) are brought up to date in the copy.
bool PhysicsWorld::WorldCompactor::bringStaticsUpToDate(const b2World& world) {
    if (!staticsKeepTheirShapes(world)) return false;
    while (prepareMore()) {
    }
    for (StaticCopy& c : nextStatics_) {
        bool moved = false;
        for (auto& [f, copy] : c.made) {
            if (!sameShape(*f->GetShape(), *copy->GetShape())) {
                b2Shape& to = *copy->GetShape();
                switch (to.GetType()) {
                    case b2Shape::e_circle:
                        static_cast<b2CircleShape&>(to) = static_cast<const b2CircleShape&>(*f->GetShape());
                        break;
                    case b2Shape::e_edge:
                        static_cast<b2EdgeShape&>(to) = static_cast<const b2EdgeShape&>(*f->GetShape());
                        break;
                    case b2Shape::e_polygon:
                        static_cast<b2PolygonShape&>(to) = static_cast<const b2PolygonShape&>(*f->GetShape());
                        break;
                    default:
                        break;
                }
                moved = true;
            }
            if (f->IsSensor() != copy->IsSensor()) copy->SetSensor(f->IsSensor());
            if (f->GetFriction() != copy->GetFriction()) copy->SetFriction(f->GetFriction());
            if (f->GetRestitution() != copy->GetRestitution()) copy->SetRestitution(f->GetRestitution());
            if (f->GetRestitutionThreshold() != copy->GetRestitutionThreshold())
                copy->SetRestitutionThreshold(f->GetRestitutionThreshold());
            if (f->GetDensity() != copy->GetDensity()) copy->SetDensity(f->GetDensity());
            copy->GetUserData().pointer = f->GetUserData().pointer;
            const b2Filter& a = f->GetFilterData();
            const b2Filter& b = copy->GetFilterData();
            if (a.categoryBits != b.categoryBits || a.maskBits != b.maskBits || a.groupIndex != b.groupIndex)
                copy->SetFilterData(a);
        }
        // Setting the pose it has brings the broadphase boxes of its changed shapes up to date.
        if (moved) c.copy->SetTransform(c.copy->GetPosition(), c.copy->GetAngle());
    }
    return true;
}

// ---- The rebuild ----

void PhysicsWorld::WorldCompactor::copyWorld(std::unique_ptr<b2World>& world, b2Body*& ground,
                                             const Listeners& listeners) {
    b2World& old = *world;
    // The static bodies made ahead serve when nothing about them changed; else all is made now.
    std::vector<StaticCopy> statics;
    std::unique_ptr<b2World> fresh;
    if (bringStaticsUpToDate(old)) {
        fresh = std::move(nextWorld_);
        statics = std::move(nextStatics_);
    } else {
        fresh = freshWorldLike(old);
        for (b2Body* b : bodiesInOrder(old, true)) {
            StaticCopy c{b, nullptr, {}, 0, false, {}, {}};
            c.copy = copyBody(*b, *fresh, c.made);
            statics.push_back(std::move(c));
        }
    }
    nextWorld_.reset();
    nextStatics_.clear();
    room_ = TreeRoom{};
    fresh->SetContactListener(listeners.contacts);
    fresh->SetDestructionListener(listeners.destruction);
    fresh->SetContactFilter(listeners.filter);
    copyHidden<WorldInvDt0>(old, *fresh);

    copies_ = copyBodies(old, *fresh, std::move(statics), ground);
    copyJoints(old, *fresh, copies_);
    // Shapes made from here on, static or not, look for their pairs as usual.
    forgetStaticMoves(const_cast<b2ContactManager&>(fresh->GetContactManager()).m_broadPhase);
    // Every handle points into the fresh world now; the old one stays until its contacts are read.
    oldWorld_ = std::exchange(world, std::move(fresh));
    shapesGone_ = false;
    contactsPending_ = true;
}

void PhysicsWorld::WorldCompactor::makeContacts(b2World& world, bool all) {
    if (!contactsPending_) return;
    contactsPending_ = false;
    if (!shapesGone_) noteContactsInTouch(*oldWorld_, copies_);
    // The old world goes before the fresh contacts are made, which take its memory over.
    oldWorld_.reset();
    copies_ = BodyCopies{};
    auto& contacts = const_cast<b2ContactManager&>(world.GetContactManager());
    contacts.FindNewContacts();
    copyContactImpulses(world);
    inTouch_.clear();
    // Box2D's step brings a contact up to date only while one of its sides is awake and moves, and
    // wakes both sides of one that comes into touch. The contacts of bodies at rest are brought up
    // to date here, with those bodies left at rest, so that the step neither skips nor wakes them.
    sleeping_.clear();
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsEnabled() && !b->IsAwake()) sleeping_.push_back(b);
    auto resting = [](const b2Body* b) { return b->GetType() != b2_staticBody && !b->IsAwake(); };
    updates_.clear();
    for (b2Contact* c = contacts.m_contactList; c; c = c->GetNext())
        if (all || resting(c->GetFixtureA()->GetBody()) || resting(c->GetFixtureB()->GetBody()))
            updates_.push_back(c);
    for (b2Contact* c : updates_)
        (c->*member(ContactUpdate{}))(contacts.m_contactListener);
    for (b2Body* b : sleeping_)
        b->SetAwake(false);  // they were at rest: nothing else changes
}

// The moving bodies come after the statics, in the order they were made; each copy takes the
// original's mass, sleep and pending forces, and its owner (a rigidbody, the ground, a collider's
// shapes) is handed the copy.
PhysicsWorld::WorldCompactor::BodyCopies PhysicsWorld::WorldCompactor::copyBodies(
    b2World& old, b2World& fresh, std::vector<StaticCopy> statics, b2Body*& ground) {
    std::vector<std::pair<b2Body*, b2Body*>> order;
    order.reserve(static_cast<size_t>(old.GetBodyCount()));
    FixturePairs made;
    for (StaticCopy& c : statics) {
        order.emplace_back(c.from, c.copy);
        made.insert(made.end(), c.made.begin(), c.made.end());
    }
    for (b2Body* b : bodiesInOrder(old, false))
        order.emplace_back(b, copyBody(*b, fresh, made));

    BodyCopies copies;
    copies.bodies.reserve(order.size());
    copies.fixtures.reserve(made.size());
    std::vector<Collider*> colliders;
    for (auto& [from, to] : made) {
        copies.fixtures.emplace(from, to);
        if (Collider* c = colliderOf(from)) colliders.push_back(c);
    }
    for (auto& [b, copy] : order) {
        copies.bodies.emplace(b, copy);
        auto* rb = reinterpret_cast<Rigidbody*>(b->GetUserData().pointer);
        if (b == ground) {
            ground = copy;
        } else if (rb) {
            rb->body_ = copy;
        }
        if (b->GetType() == b2_dynamicBody) {
            if (rb) {
                FixtureBuilder::applyMass(rb);  // the same sums as the original's, so the very same figures
            } else {
                b2MassData md;
                b->GetMassData(&md);
                copy->SetMassData(&md);
            }
        }
        copy->SetAwake(b->IsAwake());
        copyHidden<BodySleepTime, BodyForce, BodyTorque>(*b, *copy);
    }
    std::sort(colliders.begin(), colliders.end());
    colliders.erase(std::unique(colliders.begin(), colliders.end()), colliders.end());
    for (Collider* c : colliders)
        for (b2Fixture*& f : c->fixtures_)
            f = copies.fixtures.at(f);
    return copies;
}

// The joints in the order they were made, each between the copies of its bodies.
void PhysicsWorld::WorldCompactor::copyJoints(b2World& old, b2World& fresh, const BodyCopies& copies) {
    std::vector<b2Joint*> jointOrder;
    for (b2Joint* j = old.GetJointList(); j; j = j->GetNext())
        jointOrder.push_back(j);
    std::reverse(jointOrder.begin(), jointOrder.end());
    for (b2Joint* j : jointOrder)
        copyJoint(*j, fresh, copies.bodies.at(j->GetBodyA()), copies.bodies.at(j->GetBodyB()));
}

// A joint in the fresh world with the settings, impulses and owner the old one had.
void PhysicsWorld::WorldCompactor::copyJoint(b2Joint& j, b2World& to, b2Body* a, b2Body* b) {
    b2Joint* copy = nullptr;
    const bool known = box2d::withJointDefOf(j, [&](auto& d, auto& original) {
        d.bodyA = a;
        d.bodyB = b;
        copy = to.CreateJoint(&d);
        copyImpulses(original, *copy);
    });
    if (!known)
        Log::write("physics: a joint of Box2D type " + std::to_string(static_cast<int>(j.GetType())) +
                   " cannot be moved to the compacted world; its owner builds it again");
    uintptr_t u = j.GetUserData().pointer;
    if (!u) return;
    if (u & 1u) {
        reinterpret_cast<Rigidbody*>(u & ~uintptr_t(1))->constraintJoint_ = copy;
    } else {
        auto* w = reinterpret_cast<WheelJoint*>(u);
        w->joint_ = copy;
        if (!copy) w->dirty_ = true;
    }
}

PhysicsWorld::WorldCompactor::ContactKey PhysicsWorld::WorldCompactor::keyOf(const b2Fixture* a, int32 ia,
                                                                             const b2Fixture* b, int32 ib,
                                                                             bool& aIsLo) {
    const auto pa = reinterpret_cast<uintptr_t>(a);
    const auto pb = reinterpret_cast<uintptr_t>(b);
    aIsLo = pa < pb;
    return aIsLo ? ContactKey{pa, ia, pb, ib} : ContactKey{pb, ib, pa, ia};
}

// The contacts in touch as they were, keyed by the fresh world's shapes, with their impulses.
void PhysicsWorld::WorldCompactor::noteContactsInTouch(b2World& old, const BodyCopies& copies) {
    inTouch_.clear();
    for (b2Contact* c = old.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        OldContact o{};
        o.key = keyOf(copies.fixtures.at(c->GetFixtureA()), c->GetChildIndexA(),
                      copies.fixtures.at(c->GetFixtureB()), c->GetChildIndexB(), o.aIsLo);
        o.manifold = *c->GetManifold();
        inTouch_.push_back(o);
    }
    std::sort(inTouch_.begin(), inTouch_.end(),
              [](const OldContact& x, const OldContact& y) { return x.key < y.key; });
}

// Each fresh contact that was in touch starts from the impulses it had: its manifold holds the old
// points' features and impulses, which the contact's update hands on to the points it finds with
// the same features, as from one step to the next.
void PhysicsWorld::WorldCompactor::copyContactImpulses(b2World& fresh) {
    if (inTouch_.empty()) return;
    for (b2Contact* c = fresh.GetContactList(); c; c = c->GetNext()) {
        bool aIsLo = false;
        const ContactKey key =
            keyOf(c->GetFixtureA(), c->GetChildIndexA(), c->GetFixtureB(), c->GetChildIndexB(), aIsLo);
        auto it = std::lower_bound(inTouch_.begin(), inTouch_.end(), key,
                                   [](const OldContact& o, const ContactKey& k) { return o.key < k; });
        if (it == inTouch_.end() || it->key != key) continue;
        // Seen the other way round, a point's features swap sides and its tangent runs the other way.
        const bool same = it->aIsLo == aIsLo;
        b2Manifold& m = *c->GetManifold();
        m.pointCount = it->manifold.pointCount;
        for (int i = 0; i < m.pointCount; ++i) {
            const b2ManifoldPoint& q = it->manifold.points[i];
            b2ManifoldPoint& p = m.points[i];
            p.id.cf = same ? q.id.cf : swapped(q.id.cf);
            p.normalImpulse = q.normalImpulse;
            p.tangentImpulse = same ? q.tangentImpulse : -q.tangentImpulse;
        }
    }
}

// Every shape just made waits in the broadphase's move buffer to look for its pairs, the road's
// thousands of edges too. A static shape's search can only find shapes made before it (each pair
// is found once, from its newer side), and in the fresh world those are static too: pairs that
// never make a contact. So the static shapes leave the buffer unsearched, and the pairs found, in
// their order, are the very same.
void PhysicsWorld::WorldCompactor::forgetStaticMoves(b2BroadPhase& broadPhase) {
    int32* moves = broadPhase.*member(BroadPhaseMoveBuffer{});
    int32& count = broadPhase.*member(BroadPhaseMoveCount{});
    b2DynamicTree& tree = broadPhase.*member(BroadPhaseTree{});
    int32 kept = 0;
    for (int32 i = 0; i < count; ++i) {
        const int32 id = moves[i];
        if (id == b2BroadPhase::e_nullProxy) continue;
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(id));
        if (proxy->fixture->GetBody()->GetType() == b2_staticBody) {
            tree.ClearMoved(id);  // as the search would have left it
            continue;
        }
        moves[kept++] = id;
    }
    count = kept;
}

}  // namespace hh
