// One physics step of the test truck on a hilly road, alone and with cargo boxes in its bed, through
// our layer and through a bare Box2D world with the same bodies and shapes. Compare Layer/N with
// Bare/N: the layer's own cost is the difference.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelJoint.h"

namespace {

using hh::Vec2;

constexpr float kWheelTorque = -300;  // held throttle, the same in both worlds
constexpr int kSteps = 500;           // 10 s of driving per run

std::vector<Vec2> roadPoints() {
    std::vector<Vec2> p;
    for (int i = -50; i <= 1000; ++i)
        p.push_back({static_cast<float>(i), 2.0f * std::sin(i / 20.0f)});
    return p;
}

// Cargo grid over the bed: rows of 10 boxes of 0.3, 0.02 apart.
Vec2 cargoAt(int i, Vec2 bed) {
    int col = i % 10, row = i / 10;
    return {bed.x - 1.5f + col * 0.32f, bed.y + 0.3f + row * 0.32f};
}

const Vec2 kBody{0, 3.2f};
const Vec2 kFront{1.6f, 2.05f}, kBack{-1.6f, 2.05f};

// ---- Our layer ----

struct LayerWorld {
    hh::Engine engine{hh::EngineConfig{true}};
    hh::Rigidbody* front = nullptr;
    hh::Rigidbody* back = nullptr;

    hh::Rigidbody* body(const char* name, Vec2 at, float mass, hh::GameObject* parent = nullptr) {
        auto* o = hh::GameObject::create(name, parent);
        o->transform.setPosition(hh::Vec3(at, 0));
        auto* rb = o->addComponent<hh::Rigidbody>();
        rb->setMass(mass);
        return rb;
    }

    explicit LayerWorld(int cargo) {
        auto* ground = hh::GameObject::create("earth");
        ground->addComponent<hh::EdgeCollider>()->setPoints(roadPoints());
        auto* truck = hh::GameObject::create("car01");
        hh::Rigidbody* chassis = body("body", kBody, 250, truck);
        auto* box = chassis->gameObject->addComponent<hh::BoxCollider>();
        box->setSize({4.4f, 1.1f});
        box->setCollisionGroup(-1);
        for (float x : {-1.9f, 1.9f}) {  // thick bed walls
            auto* wall = hh::GameObject::create("wall", chassis->gameObject);
            wall->transform.setLocalPosition({x, 1.5f, 0});
            auto* w = wall->addComponent<hh::BoxCollider>();
            w->setSize({0.6f, 2.0f});
            w->setCollisionGroup(-1);
        }
        for (auto [at, slot] : {std::pair{kFront, &front}, std::pair{kBack, &back}}) {
            hh::Rigidbody* wheel = body("wheel", at, 40, truck);
            wheel->setGravityScale(1.2f);
            auto* c = wheel->gameObject->addComponent<hh::CircleCollider>();
            c->setRadius(0.9f);
            c->setFriction(1);
            c->setCollisionGroup(-1);
            auto* j = chassis->gameObject->addComponent<hh::WheelJoint>();
            j->setAnchor({at.x - kBody.x, at.y - kBody.y});
            j->setConnectedBody(wheel);
            j->setSuspension({0.7f, 4, 90});
            *slot = wheel;
        }
        auto* load = hh::GameObject::create("cargo");
        for (int i = 0; i < cargo; ++i) {
            hh::Rigidbody* item = body("item", cargoAt(i, kBody), 1, load);
            item->gameObject->addComponent<hh::BoxCollider>()->setSize({0.3f, 0.3f});
        }
    }

    void step() {
        front->addTorque(kWheelTorque);
        back->addTorque(kWheelTorque);
        hh::PhysicsWorld::current().fixedStep(0.02f);
    }
};

// ---- Bare Box2D ----

struct BareWorld {
    b2World world{b2Vec2(0, -9.81f)};
    b2Body* front = nullptr;
    b2Body* back = nullptr;

    static void setMass(b2Body* b, float m) {
        b->ResetMassData();
        b2MassData md;
        b->GetMassData(&md);
        float cc = b2Dot(md.center, md.center);
        md.I = (md.I - md.mass * cc) * m / md.mass + m * cc;
        md.mass = m;
        b->SetMassData(&md);
    }

    b2Body* body(Vec2 at, float gravityScale = 1) {
        b2BodyDef d;
        d.type = b2_dynamicBody;
        d.position.Set(at.x, at.y);
        d.angularDamping = 0.05f;
        d.gravityScale = gravityScale;
        return world.CreateBody(&d);
    }

    static void fixture(b2Body* b, const b2Shape& s, float friction, int16 group) {
        b2FixtureDef f;
        f.shape = &s;
        f.density = 1;
        f.friction = friction;
        f.filter.groupIndex = group;
        b->CreateFixture(&f);
    }

    explicit BareWorld(int cargo) {
        b2BodyDef gd;
        b2Body* ground = world.CreateBody(&gd);
        std::vector<Vec2> pts = roadPoints();
        std::vector<b2Vec2> v;
        for (auto it = pts.rbegin(); it != pts.rend(); ++it)
            v.push_back({it->x, it->y});
        b2ChainShape chain;
        chain.CreateChain(v.data(), static_cast<int32>(v.size()), 2.0f * v[0] - v[1],
                          2.0f * v.back() - v[v.size() - 2]);
        fixture(ground, chain, 0.4f, 0);
        b2Body* chassis = body(kBody);
        b2PolygonShape box;
        box.SetAsBox(2.2f, 0.55f);
        fixture(chassis, box, 0.4f, -1);
        for (float x : {-1.9f, 1.9f}) {
            b2PolygonShape wall;
            wall.SetAsBox(0.3f, 1.0f, b2Vec2(x, 1.5f), 0);
            fixture(chassis, wall, 0.4f, -1);
        }
        setMass(chassis, 250);
        for (auto [at, slot] : {std::pair{kFront, &front}, std::pair{kBack, &back}}) {
            b2Body* wheel = body(at, 1.2f);
            b2CircleShape c;
            c.m_radius = 0.9f;
            fixture(wheel, c, 1, -1);
            setMass(wheel, 40);
            b2WheelJointDef j;
            j.Initialize(chassis, wheel, b2Vec2(at.x, at.y), b2Vec2(0, 1));
            float k, damping;
            b2LinearStiffness(k, damping, 4, 0.7f, chassis, wheel);
            j.stiffness = k;
            j.damping = damping;
            world.CreateJoint(&j);
            *slot = wheel;
        }
        for (int i = 0; i < cargo; ++i) {
            b2Body* item = body(cargoAt(i, kBody));
            b2PolygonShape s;
            s.SetAsBox(0.15f, 0.15f);
            fixture(item, s, 0.4f, 0);
            setMass(item, 1);
        }
    }

    void step() {
        front->ApplyTorque(kWheelTorque, true);
        back->ApplyTorque(kWheelTorque, true);
        world.Step(0.02f, 8, 3);
    }
};

template <class World>
void runSteps(benchmark::State& state) {
    int cargo = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<World>(cargo);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            w->step();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSteps * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Layer(benchmark::State& state) {
    runSteps<LayerWorld>(state);
}
void Bare(benchmark::State& state) {
    runSteps<BareWorld>(state);
}

BENCHMARK(Layer)->Arg(0)->Arg(60)->Arg(250)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Bare)->Arg(0)->Arg(60)->Arg(250)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
