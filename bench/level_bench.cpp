// The level scene headless with car06 and its largest load (Level (04), 216 items): the whole frame
// (every component, no rendering), our physics step, and a bare Box2D world holding the same bodies,
// shapes and wheel joints, stepped from the same moment of the mission.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelJoint.h"
#include "platform/ui/Button.h"
#include "progress/PlayerData.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveSystem.h"
#include "vehicle/Movebutton.h"

namespace {

using hh::Vec2;

// A level scene of car06 on Level (04), the mission taken and the accelerator held.
struct Mission {
    std::unique_ptr<hh::Engine> engine;

    Mission() {
        const std::string dir = (std::filesystem::temp_directory_path() / ("hillhaul-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        hh::DataFolder::set(dir);
        hh::Log::setEcho(false);
        SAVEandLOAD store;
        store.carNameSelect = "car06";
        store.RestAllPrice();
        store.Add_Tires_Color_Tank_Engine_Trans();
        store.StorgeBuyCar->push_back(std::string("car06"));
        store.levelSelected = "car06Level (04)";
        SaveSystem::writeRecord(SaveSystem::savePath(), PlayerData(store));
        hh::Random::seed(4);
        engine = std::make_unique<hh::Engine>(hh::EngineConfig{true});
        engine->loadScene(5);
        run(3.5);
        if (auto* go = hh::GameObject::find("starTransactions"))
            if (auto* b = go->getComponent<hh::Button>()) b->click();
        run(2);
        if (auto* controls = hh::GameObject::findObjectOfType<Movebutton>()) controls->MoveForwardEnable();
    }
    void run(double seconds) {
        const double end = engine->clock.gameTime + seconds;
        while (engine->clock.gameTime < end) engine->runHeadlessFrame();
    }
};

Mission& mission() {
    static Mission m;
    return m;
}

// The same bodies in a bare Box2D world, from the scene as it stands.
struct Mirror {
    b2World world{b2Vec2(0, -9.81f)};

    static b2Vec2 local(const hh::Rigidbody* rb, Vec2 worldPoint) {
        const Vec2 p = rb ? rb->position() : Vec2{};
        const float a = rb ? rb->rotation() * 3.14159265f / 180 : 0;
        const Vec2 d = worldPoint - p;
        return {d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a)};
    }

    Mirror() {
        std::unordered_map<const hh::Rigidbody*, b2Body*> bodies;
        b2BodyDef gd;
        b2Body* ground = world.CreateBody(&gd);
        for (hh::Rigidbody* rb : hh::GameObject::findObjectsOfType<hh::Rigidbody>()) {
            if (!rb->simulated()) continue;
            b2BodyDef d;
            d.type = rb->bodyType() == hh::RigidbodyType::Dynamic ? b2_dynamicBody
                     : rb->bodyType() == hh::RigidbodyType::Kinematic ? b2_kinematicBody
                                                                        : b2_staticBody;
            d.position.Set(rb->position().x, rb->position().y);
            d.angle = rb->rotation() * 3.14159265f / 180;
            d.linearVelocity.Set(rb->velocity().x, rb->velocity().y);
            d.angularVelocity = rb->angularVelocity() * 3.14159265f / 180;
            d.linearDamping = std::max(rb->drag(), 0.0f);
            d.angularDamping = std::max(rb->angularDrag(), 0.0f);
            d.gravityScale = rb->gravityScale();
            bodies[rb] = world.CreateBody(&d);
        }
        for (hh::Collider* c : hh::GameObject::findObjectsOfType<hh::Collider>()) {
            if (!c->inWorld()) continue;
            hh::Rigidbody* rb = c->attachedRigidbody();
            b2Body* body = rb && bodies.count(rb) ? bodies[rb] : ground;
            if (body == ground) rb = nullptr;
            const hh::Transform& t = c->gameObject->transform;
            b2FixtureDef f;
            f.density = 1;
            f.friction = c->friction();
            f.restitution = c->bounciness();
            f.isSensor = c->isTrigger();
            f.filter.groupIndex = static_cast<int16>(c->collisionGroup());
            if (auto* box = dynamic_cast<hh::BoxCollider*>(c)) {
                b2Vec2 v[4];
                const Vec2 h = box->size() * 0.5f, o = box->offset();
                const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
                for (int k = 0; k < 4; ++k) v[k] = local(rb, t.transformPoint(o + corners[k]));
                b2PolygonShape s;
                s.Set(v, 4);
                f.shape = &s;
                body->CreateFixture(&f);
            } else if (auto* circle = dynamic_cast<hh::CircleCollider*>(c)) {
                b2CircleShape s;
                s.m_p = local(rb, t.transformPoint(circle->offset()));
                s.m_radius = circle->radius() * std::abs(t.lossyScale().x);
                f.shape = &s;
                body->CreateFixture(&f);
            } else if (auto* edge = dynamic_cast<hh::EdgeCollider*>(c)) {
                std::vector<b2Vec2> v;
                for (Vec2 p : edge->points()) {
                    b2Vec2 q = local(rb, t.transformPoint(p + edge->offset()));
                    if (v.empty() || b2DistanceSquared(v.back(), q) > 0.005f * 0.005f) v.push_back(q);
                }
                if (v.size() < 2) continue;
                b2ChainShape s;
                s.CreateChain(v.data(), static_cast<int32>(v.size()), v.front(), v.back());
                f.shape = &s;
                body->CreateFixture(&f);
            }
        }
        for (auto& [rb, body] : bodies) {
            if (body->GetType() != b2_dynamicBody) continue;
            body->ResetMassData();
            b2MassData md;
            body->GetMassData(&md);
            if (md.mass <= 0) continue;
            const float cc = b2Dot(md.center, md.center);
            md.I = (md.I - md.mass * cc) * rb->mass() / md.mass + rb->mass() * cc;
            md.mass = rb->mass();
            body->SetMassData(&md);
        }
        for (hh::WheelJoint* j : hh::GameObject::findObjectsOfType<hh::WheelJoint>()) {
            if (!j->built() || !j->connectedBody() || !bodies.count(j->attachedRigidbody()) || !bodies.count(j->connectedBody()))
                continue;
            b2Body* a = bodies[j->attachedRigidbody()];
            b2Body* b = bodies[j->connectedBody()];
            const Vec2 anchor = j->gameObject->transform.transformPoint(j->anchor());
            const float angle = j->suspension().angle * 3.14159265f / 180;
            b2WheelJointDef d;
            d.Initialize(a, b, b2Vec2(anchor.x, anchor.y), b2Vec2(std::cos(angle), std::sin(angle)));
            b2LinearStiffness(d.stiffness, d.damping, j->suspension().frequency, j->suspension().dampingRatio, a, b);
            world.CreateJoint(&d);
        }
    }
};

// The moment both physics benchmarks start from: 20 s into the drive, the truck moving with its load.
Mirror& snapshot() {
    static Mirror* m = [] {
        mission().run(20);
        return new Mirror();
    }();
    return *m;
}

void OurPhysicsStep(benchmark::State& state) {
    snapshot();
    for (auto _ : state) hh::PhysicsWorld::current().fixedStep(0.02f);
    state.counters["bodies"] = static_cast<double>(hh::PhysicsWorld::current().bodyCount());
}

void BareBox2dStep(benchmark::State& state) {
    Mirror& mirror = snapshot();
    for (auto _ : state) mirror.world.Step(0.02f, 8, 3);
    state.counters["bodies"] = mirror.world.GetBodyCount();
}

// The whole mission's frames (180 s at 60 frames a second) after the physics benchmarks' snapshot.
void WholeFrame(benchmark::State& state) {
    Mission& m = mission();
    for (auto _ : state) m.engine->runHeadlessFrame();
    state.counters["bodies"] = static_cast<double>(hh::PhysicsWorld::current().bodyCount());
}

// 10 s of steps each, from the same moment; the sanitizer build (the benchmark's test run) does less.
#ifdef NDEBUG
constexpr int kSteps = 500, kFrames = 60 * 150;
#else
constexpr int kSteps = 50, kFrames = 120;
#endif
BENCHMARK(OurPhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);
BENCHMARK(BareBox2dStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);
BENCHMARK(WholeFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace
