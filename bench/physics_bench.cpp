// One physics step of the test truck on a hilly road, alone and with cargo boxes in its bed, through
// our layer and through a bare Box2D copy of the same world made after its first step. Compare Layer/N with
// Bare/N: the layer's own cost is the difference.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BareBox2d.h"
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
    hh::Rigidbody* chassis = nullptr;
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
        chassis = body("body", kBody, 250, truck);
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
        // One step before the clock starts: the layer makes its wheel joints at its first step, and
        // the bare copy is taken after it.
        hh::PhysicsWorld::current().fixedStep(0.02f);
    }

    void step() {
        front->addTorque(kWheelTorque);
        back->addTorque(kWheelTorque);
        hh::PhysicsWorld::current().fixedStep(0.02f);
    }
    const b2World& box2d() const { return hh::PhysicsWorld::current().box2d(); }
    float chassisX() const { return chassis->position().x; }
};

// ---- Bare Box2D ----

// The same world as the layer builds it, copied into a bare Box2D world after its first step: the
// same shapes, masses, joints and springs, so both sides drive the same way.
struct BareWorld {
    LayerWorld layer;
    bench::BareCopy copy{hh::PhysicsWorld::current()};
    b2Body* front = copy.body(layer.front);
    b2Body* back = copy.body(layer.back);

    explicit BareWorld(int cargo) : layer(cargo) {}

    void step() {
        front->ApplyTorque(kWheelTorque, true);
        back->ApplyTorque(kWheelTorque, true);
        copy.world.Step(0.02f, 8, 3);
    }
    const b2World& box2d() const { return copy.world; }
    float chassisX() const { return copy.body(layer.chassis)->GetPosition().x; }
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
        // Where the truck got to and what touched at the end: the two sides drive alike.
        state.counters["x_end"] = w->chassisX();
        state.counters["touching"] = bench::stateOf(w->box2d()).touching;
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
