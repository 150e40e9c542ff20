// The ten trucks' physics step, default tuning, in our physics layer against a bare Box2D world of
// the same bodies, shapes and joints on the same road; and the frame cost of the heaviest truck
// driving with its effects and the parallax sky on screen.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelJoint.h"
#include "progress/SAVEandLOAD.h"
#include "scenes/Drive.h"
#include "vehicle/CarControlls.h"

namespace {

using hh::Vec2;

constexpr int kSteps = 500;  // 10 s of driving per run

// A drive scene with truck `t` set up and standing on its road, in a scratch data folder.
struct DriveScene {
    std::filesystem::path dir;
    std::unique_ptr<hh::Engine> engine;
    CarControlls* car = nullptr;
    std::vector<hh::Rigidbody*> bodies;  // body first, then the wheels

    explicit DriveScene(int t) {
        hh::Log::setEcho(false);
        dir = std::filesystem::temp_directory_path() / ("hillhaul-truck-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        hh::DataFolder::set(dir.string());
        hh::Random::seed(3);
        engine = std::make_unique<hh::Engine>(hh::EngineConfig{true});
        engine->loadScene(hh::kDriveSceneIndex);
        auto* driver = hh::GameObject::findObjectOfType<hh::DriveDriver>();
        char name[16];
        std::snprintf(name, sizeof name, "car%02d", t + 1);
        driver->choice.truck = name;
        hh::chooseTruck(*hh::GameObject::findObjectOfType<SAVEandLOAD>(), driver->choice);
        for (int i = 0; i < 3; ++i)
            engine->runHeadlessFrame();
        car = driver->cars;
        car->carNameSelected->getComponentsInChildren<hh::Rigidbody>(bodies);
    }
    ~DriveScene() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The throttle torque the controller gives at a standstill in gear D.
    float torque() const { return -car->speedforward * car->maxAddForce / 1.2f * 0.02f; }
};

// The same truck and road, built straight in Box2D.
struct BareTruck {
    b2World world{b2Vec2(0, -9.81f)};
    b2Body* front = nullptr;
    b2Body* back = nullptr;

    static void setMass(b2Body* b, float m) {
        b->ResetMassData();
        b2MassData md;
        b->GetMassData(&md);
        if (md.mass <= 0) return;
        float cc = b2Dot(md.center, md.center);
        md.I = (md.I - md.mass * cc) * m / md.mass + m * cc;
        md.mass = m;
        b->SetMassData(&md);
    }
    static void fixture(b2Body* b, const b2Shape& s, float friction, int16 group, bool sensor = false) {
        b2FixtureDef f;
        f.shape = &s;
        f.density = 1;
        f.friction = friction;
        f.filter.groupIndex = group;
        f.isSensor = sensor;
        b->CreateFixture(&f);
    }

    explicit BareTruck(const DriveScene& scene) {
        b2BodyDef gd;
        b2Body* ground = world.CreateBody(&gd);
        auto* earth = hh::GameObject::find("earth")->getComponent<hh::EdgeCollider>();
        std::vector<b2Vec2> v;
        for (auto it = earth->points().rbegin(); it != earth->points().rend(); ++it)
            if (v.empty() || b2Distance(v.back(), b2Vec2(it->x, it->y)) > 0.01f) v.push_back({it->x, it->y});
        b2ChainShape chain;
        chain.CreateChain(v.data(), static_cast<int32>(v.size()), 2.0f * v[0] - v[1], 2.0f * v.back() - v[v.size() - 2]);
        fixture(ground, chain, 0.4f, 0);
        // The road's body-hit and wheel-hit trigger edges.
        for (const char* name : {"bodyCollisionColl", "wheelCollisionColl"}) {
            auto* e = hh::GameObject::find(name)->getComponent<hh::EdgeCollider>();
            std::vector<b2Vec2> t;
            for (auto it = e->points().rbegin(); it != e->points().rend(); ++it)
                if (t.empty() || b2Distance(t.back(), b2Vec2(it->x, it->y)) > 0.01f) t.push_back({it->x, it->y});
            b2ChainShape c;
            c.CreateChain(t.data(), static_cast<int32>(t.size()), 2.0f * t[0] - t[1], 2.0f * t.back() - t[t.size() - 2]);
            fixture(ground, c, 0.4f, 0, true);
        }
        std::vector<b2Body*> made;
        for (hh::Rigidbody* rb : scene.bodies) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.position.Set(rb->position().x, rb->position().y);
            d.angle = rb->rotation() * hh::kDegToRad;
            d.angularDamping = rb->angularDrag();
            d.linearDamping = rb->drag();
            d.gravityScale = rb->gravityScale();
            b2Body* b = world.CreateBody(&d);
            // Every collider on the body's object and on its children without a body of their own.
            std::vector<hh::Collider*> colliders;
            rb->gameObject->getComponentsInChildren<hh::Collider>(colliders);
            for (hh::Collider* c : colliders) {
                if (c->attachedRigidbody() != rb) continue;
                const hh::Transform& tr = c->gameObject->transform;
                auto local = [&](Vec2 p) { return b->GetLocalPoint(b2Vec2(tr.transformPoint(p).x, tr.transformPoint(p).y)); };
                if (auto* poly = dynamic_cast<hh::PolygonCollider*>(c)) {
                    std::vector<b2Vec2> pts;
                    for (Vec2 p : poly->points())
                        pts.push_back(local(p));
                    b2PolygonShape s;
                    s.Set(pts.data(), static_cast<int32>(pts.size()));
                    fixture(b, s, c->friction(), -1);
                } else if (auto* circle = dynamic_cast<hh::CircleCollider*>(c)) {
                    b2CircleShape s;
                    s.m_p = local(c->offset());
                    s.m_radius = circle->radius() * std::abs(tr.lossyScale().x);
                    fixture(b, s, c->friction(), -1, c->isTrigger());
                } else if (auto* box = dynamic_cast<hh::BoxCollider*>(c)) {
                    Vec2 h = box->size() * 0.5f, o = box->offset();
                    b2Vec2 pts[4] = {local(o + Vec2{-h.x, -h.y}), local(o + Vec2{h.x, -h.y}), local(o + Vec2{h.x, h.y}),
                                     local(o + Vec2{-h.x, h.y})};
                    b2PolygonShape s;
                    s.Set(pts, 4);
                    fixture(b, s, c->friction(), -1);
                } else if (auto* edge = dynamic_cast<hh::EdgeCollider*>(c); edge && edge->pointCount() >= 2) {
                    for (size_t i = 0; i + 1 < edge->pointCount(); ++i) {
                        b2EdgeShape s;
                        s.SetTwoSided(local(edge->points()[i]), local(edge->points()[i + 1]));
                        fixture(b, s, c->friction(), -1, c->isTrigger());
                    }
                }
            }
            setMass(b, rb->mass());
            made.push_back(b);
        }
        // The wheel joints the truck has built, from the same anchors and springs.
        std::vector<hh::WheelJoint*> joints;
        scene.car->bodyCar->getComponentsInChildren<hh::WheelJoint>(joints);
        for (hh::WheelJoint* j : joints) {
            if (!j->built() || !j->connectedBody()) continue;
            b2Body* a = made[0];
            b2Body* w = nullptr;
            for (size_t i = 0; i < scene.bodies.size(); ++i)
                if (scene.bodies[i] == j->connectedBody()) w = made[i];
            if (!w) continue;
            Vec2 anchor = j->gameObject->transform.transformPoint(j->anchor());
            b2WheelJointDef d;
            d.bodyA = a;
            d.bodyB = w;
            d.localAnchorA = a->GetLocalPoint(b2Vec2(anchor.x, anchor.y));
            d.localAnchorB.SetZero();
            d.localAxisA = a->GetLocalVector(b2Vec2(0, 1));
            b2LinearStiffness(d.stiffness, d.damping, j->suspension().frequency, j->suspension().dampingRatio, a, w);
            world.CreateJoint(&d);
        }
        front = made[1];
        back = made[2];
    }
};

void LayerStep(benchmark::State& state) {
    const int t = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<DriveScene>(t);
        const float torque = scene->torque();
        hh::Rigidbody* front = scene->bodies[1];
        hh::Rigidbody* back = scene->bodies[2];
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            front->addTorque(torque);
            back->addTorque(torque);
            hh::PhysicsWorld::current().fixedStep(0.02f);
        }
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSteps * 1e-6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BareStep(benchmark::State& state) {
    const int t = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<DriveScene>(t);
        const float torque = scene->torque();
        auto bare = std::make_unique<BareTruck>(*scene);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            bare->front->ApplyTorque(torque, true);
            bare->back->ApplyTorque(torque, true);
            bare->world.Step(0.02f, 8, 3);
        }
        state.PauseTiming();
        bare.reset();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSteps * 1e-6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The game's own CPU for one frame (engine frame and the renderer's draw calls, not the driver's
// flush) with car10 driving: its wheels, lights, dust and smoke, gauges and the parallax sky. Needs a
// display (xvfb-run -a build/release/bench/truck_bench --benchmark_filter=DriveFrame).
void DriveFrame(benchmark::State& state) {
    hh::Log::setEcho(false);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hillhaul-truck-frame-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    hh::DataFolder::set(dir.string());
    hh::Random::seed(3);
    hh::Engine engine{hh::EngineConfig{true}};
    engine.system<hh::UiSystem>();
    auto& renderer = engine.system<hh::Renderer>();
    std::unique_ptr<hh::Window> window = hh::Window::open("Hillhaul truck bench");
    if (!window || !renderer.attachWindow(window->nativeWindow(), false) ||
        renderer.backend() != hh::RenderBackend::OpenGL) {
        state.SkipWithError("no display with OpenGL (run under xvfb-run -a)");
        return;
    }
    engine.loadScene(hh::kDriveSceneIndex);
    auto* driver = hh::GameObject::findObjectOfType<hh::DriveDriver>();
    driver->choice.truck = "car10";
    hh::chooseTruck(*hh::GameObject::findObjectOfType<SAVEandLOAD>(), driver->choice);
    driver->autopilot = true;
    for (int i = 0; i < 240; ++i) {  // the mission taken, the engine running, the truck moving
        engine.runFrame(1.0 / 60);
        renderer.present();
    }
    driver->cars->ledLightBool = true;
    driver->cars->ledColorChinge();  // headlight on
    for (auto _ : state) {
        engine.runFrame(1.0 / 60);
        state.PauseTiming();
        renderer.present();
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

BENCHMARK(DriveFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LayerStep)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BareStep)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
