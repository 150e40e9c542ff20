// A bare Box2D world copied from the physics layer's own at one moment: the same bodies in the same
// order, poses, velocities, drags, sleep states, the very shapes and filters the layer built, its mass
// data, its joints with the springs they have now, and its contacts' impulses. Stepping both from
// there runs the same simulation (the solver's contact order differs, so bodies in a pile drift apart
// by millimetres, but the counts of awake bodies and touching contacts stay alike). The copy is fresh:
// its allocations lie in order and its broad-phase tree is built in creation order, which makes it
// step faster than a world that has lived through play, whoever steps it.
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "platform/physics/Box2dDefs.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace bench {

// The world's state in numbers the two sides can be compared by after the same steps.
struct WorldState {
    int awake = 0;     // dynamic bodies awake
    int touching = 0;  // contacts in touch with an awake body on one side
};

inline WorldState stateOf(const b2World& world) {
    WorldState s;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->IsAwake()) s.awake += 1;
    // A copied contact between two sleeping bodies is not updated until one wakes: leave those out.
    for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext())
        if (c->IsTouching() &&
            (c->GetFixtureA()->GetBody()->IsAwake() || c->GetFixtureB()->GetBody()->IsAwake()))
            s.touching += 1;
    return s;
}

class BareCopy {
public:
    explicit BareCopy(hh::PhysicsWorld& layer) : BareCopy(layer.box2d()) {}

    explicit BareCopy(const b2World& from) : world(from.GetGravity()) {
        world.SetAllowSleeping(from.GetAllowSleeping());
        world.SetWarmStarting(from.GetWarmStarting());
        world.SetContinuousPhysics(from.GetContinuousPhysics());
        world.SetSubStepping(from.GetSubStepping());
        // Box2D keeps its lists newest first: walk them oldest first so the copy is made in the order
        // the original was.
        std::vector<const b2Body*> order;
        for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext())
            order.push_back(b);
        std::reverse(order.begin(), order.end());
        for (const b2Body* b : order)
            copyBody(*b);
        std::vector<const b2Joint*> joints;
        for (const b2Joint* j = from.GetJointList(); j; j = j->GetNext())
            joints.push_back(j);
        std::reverse(joints.begin(), joints.end());
        for (const b2Joint* j : joints)
            copyJoint(*j);
        copyContacts(from);
    }

    // The copy of a body of the original world (null for one it does not hold).
    b2Body* body(const b2Body* original) const {
        auto it = bodies_.find(original);
        return it == bodies_.end() ? nullptr : it->second;
    }

    // The copy of the body the layer made for `rigidbody` (the layer keeps it in the body's user data).
    b2Body* body(const hh::Rigidbody* rigidbody) const {
        for (const auto& [original, copy] : bodies_)
            if (const_cast<b2Body*>(original)->GetUserData().pointer ==
                reinterpret_cast<uintptr_t>(rigidbody))
                return copy;
        return nullptr;
    }

    b2World world;
    int skippedJoints = 0;

private:
    void copyBody(const b2Body& b) {
        const b2BodyDef d = hh::box2d::bodyDefOf(b);
        b2Body* copy = world.CreateBody(&d);
        std::vector<const b2Fixture*> fixtures;
        for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext())
            fixtures.push_back(f);
        std::reverse(fixtures.begin(), fixtures.end());
        for (const b2Fixture* f : fixtures) {
            const b2FixtureDef fd = hh::box2d::fixtureDefOf(*f);
            fixtures_[f] = copy->CreateFixture(&fd);
        }
        if (d.type == b2_dynamicBody) {
            b2MassData md;
            b.GetMassData(&md);
            copy->SetMassData(&md);
        }
        // Creating fixtures wakes the body; a sleeping original stays asleep in the copy.
        copy->SetAwake(d.awake);
        bodies_[&b] = copy;
    }

    void copyJoint(const b2Joint& j) {
        // b2Joint's accessors are not const; the original is only read.
        auto& src = const_cast<b2Joint&>(j);
        b2Body* a = body(src.GetBodyA());
        b2Body* b = body(src.GetBodyB());
        if (!a || !b) {
            skippedJoints += 1;
            return;
        }
        const bool known = hh::box2d::withJointDefOf(src, [&](auto& d, auto&) {
            d.bodyA = a;
            d.bodyB = b;
            world.CreateJoint(&d);
        });
        if (!known) {
            skippedJoints += 1;
            std::fprintf(stderr, "bare copy: joint type %d not copied\n", static_cast<int>(j.GetType()));
        }
    }

    // The contacts the original has, with their manifolds, so the solver starts warm from the same
    // impulses. (Box2D would otherwise find them in the first step and solve it cold.) A contact
    // between two sleeping bodies is found but stays untouched until one of them wakes.
    void copyContacts(const b2World& from) {
        const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
        struct Key {
            const b2Fixture* a;
            int ia;
            const b2Fixture* b;
            int ib;
            bool operator==(const Key&) const = default;
        };
        std::vector<std::pair<Key, const b2Manifold*>> found;
        for (const b2Contact* c = from.GetContactList(); c; c = c->GetNext()) {
            auto fa = fixtures_.find(c->GetFixtureA()), fb = fixtures_.find(c->GetFixtureB());
            if (fa == fixtures_.end() || fb == fixtures_.end()) continue;
            found.push_back(
                {{fa->second, c->GetChildIndexA(), fb->second, c->GetChildIndexB()}, c->GetManifold()});
        }
        std::unordered_map<const b2Fixture*, std::vector<size_t>> byFixture;
        for (size_t i = 0; i < found.size(); ++i)
            byFixture[found[i].first.a].push_back(i);
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            const Key k{c->GetFixtureA(), c->GetChildIndexA(), c->GetFixtureB(), c->GetChildIndexB()};
            auto it = byFixture.find(k.a);
            if (it == byFixture.end()) continue;
            for (size_t i : it->second)
                if (found[i].first == k) *c->GetManifold() = *found[i].second;
        }
    }

    std::unordered_map<const b2Body*, b2Body*> bodies_;
    std::unordered_map<const b2Fixture*, b2Fixture*> fixtures_;
};

}  // namespace bench
