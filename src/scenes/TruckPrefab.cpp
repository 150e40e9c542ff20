// The truck prefabs: the ten trucks under "Cars" with their physics, art, lights, effects, loose
// parts and blast.
//
// Scale: the trucks' tables are in design units (tyre radius 5, axles about 10 to 17 from the body's
// centre). Each truck root carries kTruckScale, so car01's tyres are 0.65 across their radius and
// its axles 4.5 apart: the size at which the tables' masses, torques and tilt impulses climb and tilt
// the way the early test drives found playable, and at which the zoom table frames the truck with
// the road well ahead. The wheel objects carry a per-truck scale (0.5 for the small-wheeled flatbed,
// 0.9 for the tow truck), so tandem axles do not overlap; the long trucks' second body part "body2"
// carries its own scale, which spreads the extra axles of their tables into tandems.
#include "scenes/TruckPrefab.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelJoint.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/Build.h"
#include "vehicle/ADDWheel.h"
#include "vehicle/CarBodycollisioHit.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Car_part_explosion.h"
#include "vehicle/Explosion.h"
#include "vehicle/TuningTables.h"
#include "vehicle/WheelBackCollisionHit.h"
#include "vehicle/driver_colision.h"
#include "vehicle/wheeloncollision.h"

namespace hh::truck {
namespace {

using namespace hh::build;

// What a truck carries when it takes no cargo pile of its own, and where (carriedLoad).
enum class Carried {
    OwnPile,   // one of the four cargo trucks: its piles are built with the level (CargoLoads.cpp)
    Bed,       // a stack on the bed between the tailgate and the cab
    RoofRack,  // the van: a flat stack on its roof
    Trailer,   // the box trailer: a stack in its open side
};

// Where each truck's parts sit, in its body's design units (the art was drawn to the same numbers).
struct TruckShape {
    const char* name;
    // Front, back, then the third axle or the extra axles.
    int wheels;
    float wheelScale;
    Vec2 pivot;              // the body's origin in its art (0..1 from bottom left)
    std::vector<Vec2> hull;  // the body collider, convex
    Vec2 head;               // the driver's head
    float headRadius;
    Vec2 rearLamp, headLamp, skidBack, skidFront, smoke, exhaust;
    bool second = false;  // the long trucks' "body2"
    Vec2 secondAt;        // its position on the body
    float secondScale = 1;
    Vec2 secondPivot;
    bool secondBox = false;  // a trailer box collider (x0, y0, x1, y1) in its own frame
    float box[4] = {0, 0, 0, 0};
    Vec2 secondLamp;
    // The axles on "body2" beyond the front and back ones (a truck with a second body part has them).
    const tuning::ExtraAxleRow* extraAxles = nullptr;
    Carried load = Carried::Bed;
};

const TruckShape kShapes[10] = {
    {.name = "car01",
     .wheels = 2,
     .wheelScale = 0.72f,
     .pivot = {0.529f, 0.591f},
     .hull = {{-17.160f, -3.730f},
              {15.200f, -3.730f},
              {15.200f, -0.130f},
              {8.728f, 0.950f},
              {7.648f, 3.110f},
              {-4.863f, 3.110f},
              {-17.160f, 0.050f}},
     .head = {2.612f, 1.130f},
     .headRadius = 1.620f,
     .rearLamp = {-16.800f, -1.390f},
     .headLamp = {15.200f, -0.850f},
     .skidBack = {-12.300f, -8.050f},
     .skidFront = {9.980f, -8.050f},
     .smoke = {9.808f, 1.310f},
     .exhaust = {-17.880f, -3.010f}},
    {.name = "car02",
     .wheels = 2,
     .wheelScale = 0.85f,
     .pivot = {0.463f, 0.631f},
     .hull = {{-16.488f, -5.350f},
              {19.262f, -5.350f},
              {19.262f, 0.600f},
              {13.562f, 3.150f},
              {-14.788f, 3.150f},
              {-16.488f, 1.450f}},
     .head = {9.738f, 0.600f},
     .headRadius = 1.913f,
     .rearLamp = {-16.062f, -1.737f},
     .headLamp = {19.262f, -1.100f},
     .skidBack = {-10.750f, -10.550f},
     .skidFront = {13.100f, -10.550f},
     .smoke = {16.962f, 1.450f},
     .exhaust = {-17.338f, -4.500f},
     .load = Carried::RoofRack},
    {.name = "car03",
     .wheels = 2,
     .wheelScale = 0.75f,
     .pivot = {0.460f, 0.629f},
     .hull = {{-18.663f, -5.550f},
              {22.038f, -5.550f},
              {22.038f, 0.638f},
              {17.721f, 3.263f},
              {-17.163f, 3.263f},
              {-18.663f, 1.763f}},
     .head = {14.346f, 1.013f},
     .headRadius = 1.688f,
     .rearLamp = {-18.288f, -1.425f},
     .headLamp = {22.038f, -0.862f},
     .skidBack = {-13.600f, -10.050f},
     .skidFront = {16.600f, -10.050f},
     .smoke = {20.721f, 1.388f},
     .exhaust = {-19.413f, -4.800f},
     .load = Carried::OwnPile},
    {.name = "car04",
     .wheels = 2,
     .wheelScale = 0.9f,
     .pivot = {0.490f, 0.764f},
     .hull = {{-18.525f, -8.100f},
              {19.325f, -8.100f},
              {19.325f, -3.600f},
              {11.755f, -2.250f},
              {10.405f, 0.225f},
              {-2.628f, 0.225f},
              {-18.525f, -3.375f}},
     .head = {5.283f, -2.250f},
     .headRadius = 2.025f,
     .rearLamp = {-18.075f, -5.175f},
     .headLamp = {19.325f, -4.500f},
     .skidBack = {-12.450f, -13.500f},
     .skidFront = {12.800f, -13.500f},
     .smoke = {13.105f, -1.800f},
     .exhaust = {-19.425f, -7.200f}},
    {.name = "car05",
     .wheels = 2,
     .wheelScale = 0.8f,
     .pivot = {0.497f, 0.702f},
     .hull = {{-17.900f, -6.000f},
              {18.150f, -6.000f},
              {18.150f, -1.800f},
              {10.219f, -0.600f},
              {9.019f, 1.600f},
              {-4.201f, 1.600f},
              {-17.900f, 1.200f}},
     .head = {3.730f, -0.600f},
     .headRadius = 1.800f,
     .rearLamp = {-17.500f, -3.200f},
     .headLamp = {18.150f, -2.600f},
     .skidBack = {-12.500f, -10.800f},
     .skidFront = {12.350f, -10.800f},
     .smoke = {11.419f, -0.200f},
     .exhaust = {-18.700f, -5.200f}},
    {.name = "car06",
     .wheels = 3,
     .wheelScale = 0.56f,
     .pivot = {0.501f, 0.669f},
     .hull = {{-15.990f, -4.100f},
              {15.930f, -4.100f},
              {15.930f, -0.600f},
              {12.738f, 0.240f},
              {11.898f, 1.500f},
              {2.204f, 1.500f},
              {-15.990f, 0.940f}},
     .head = {7.998f, -0.040f},
     .headRadius = 1.260f,
     .rearLamp = {-15.710f, -1.580f},
     .headLamp = {15.930f, -1.160f},
     .skidBack = {-6.430f, -8.300f},
     .skidFront = {11.870f, -8.300f},
     .smoke = {13.578f, 0.520f},
     .exhaust = {-16.550f, -3.540f},
     .load = Carried::OwnPile},
    {.name = "car07",
     .wheels = 3,
     .wheelScale = 0.5f,
     .pivot = {0.497f, 0.684f},
     .hull = {{-15.365f, -3.700f},
              {15.595f, -3.700f},
              {15.595f, -1.075f},
              {11.880f, -0.325f},
              {11.130f, 1.050f},
              {1.663f, 1.050f},
              {-15.365f, -0.950f}},
     .head = {7.282f, -0.325f},
     .headRadius = 1.125f,
     .rearLamp = {-15.115f, -1.950f},
     .headLamp = {15.595f, -1.575f},
     .skidBack = {-8.000f, -9.100f},
     .skidFront = {11.970f, -9.100f},
     .smoke = {12.630f, -0.075f},
     .exhaust = {-15.865f, -3.200f}},
    {.name = "car08",
     .wheels = 5,
     .wheelScale = 0.8f,
     .pivot = {0.521f, 0.595f},
     .hull = {{-10.950f, -5.150f},
              {9.980f, -5.150f},
              {9.980f, -0.350f},
              {7.050f, 0.850f},
              {5.850f, 4.050f},
              {-5.927f, 4.050f},
              {-10.950f, -0.150f}},
     .head = {1.210f, 1.850f},
     .headRadius = 1.800f,
     .rearLamp = {-10.550f, -1.750f},
     .headLamp = {9.980f, -1.150f},
     .skidBack = {-5.550f, -9.950f},
     .skidFront = {4.180f, -9.950f},
     .smoke = {8.250f, 1.250f},
     .exhaust = {-11.750f, -4.350f},
     .second = true,
     .secondAt = {-4.17f, 6.09f},
     .secondScale = 2.8f,
     .secondPivot = {1.030f, 0.950f},
     .secondBox = true,
     .box = {-11.569f, -3.871f, -0.747f, -0.157f},
     .secondLamp = {-11.519f, -3.157f},
     .extraAxles = &tuning::kExtraAxles[0],
     .load = Carried::Trailer},
    {.name = "car09",
     .wheels = 5,
     .wheelScale = 0.8f,
     .pivot = {0.537f, 0.603f},
     .hull = {{-11.190f, -5.050f},
              {9.520f, -5.050f},
              {9.520f, -0.450f},
              {6.621f, 0.750f},
              {5.421f, 3.750f},
              {-6.220f, 3.750f},
              {-11.190f, -0.250f}},
     .head = {0.843f, 1.550f},
     .headRadius = 1.800f,
     .rearLamp = {-10.790f, -1.850f},
     .headLamp = {9.520f, -1.250f},
     .skidBack = {-5.790f, -9.850f},
     .skidFront = {3.720f, -9.850f},
     .smoke = {7.821f, 1.150f},
     .exhaust = {-11.990f, -4.250f},
     .second = true,
     .secondAt = {1.34f, 7.8f},
     .secondScale = 3.0f,
     .secondPivot = {1.207f, 1.146f},
     .secondBox = true,
     .box = {-12.670f, -4.150f, -2.640f, -1.350f},
     .secondLamp = {-12.620f, -3.483f},
     .extraAxles = &tuning::kExtraAxles[1],
     .load = Carried::OwnPile},
    {.name = "car10",
     .wheels = 6,
     .wheelScale = 0.65f,
     .pivot = {0.516f, 0.576f},
     .hull = {{-29.584f, -3.650f},
              {27.675f, -3.650f},
              {27.675f, 0.413f},
              {21.949f, 1.388f},
              {20.974f, 3.338f},
              {3.626f, 3.338f},
              {-29.584f, 0.575f}},
     .head = {13.704f, 1.550f},
     .headRadius = 1.463f,
     .rearLamp = {-29.259f, -0.725f},
     .headLamp = {27.675f, -0.237f},
     .skidBack = {-10.480f, -10.050f},
     .skidFront = {8.900f, -10.050f},
     .smoke = {22.924f, 1.713f},
     .exhaust = {-30.233f, -3.000f},
     .second = true,
     .secondAt = {-5.0f, 0.9f},
     .secondScale = 2.2f,
     .secondPivot = {0.433f, 2.474f},
     .secondLamp = {-9.180f, -3.500f},
     .extraAxles = &tuning::kExtraAxles[2],
     .load = Carried::OwnPile},
};

constexpr Color kPaintDefault{0.94f, 0.13f, 0.13f, 1};

SpriteRenderer* art(GameObject* o, const std::string& sprite, float ppu, Vec2 pivot, int order,
                    Color color = Color::white()) {
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->pixelsPerUnit = ppu;
    r->pivot = pivot;
    r->sortingOrder = order;
    r->color = color;
    return r;
}

GameObject* marker(Scene& s, GameObject* parent, const char* name, Vec2 at) {
    GameObject* o = s.createObject(name, parent);
    o->transform.setLocalPosition({at.x, at.y, 0});
    return o;
}

// A light or effect sprite that starts hidden.
GameObject* effect(Scene& s, GameObject* parent, const char* name, const char* sprite, Vec2 at, float ppu,
                   Vec2 pivot, int order) {
    GameObject* o = marker(s, parent, name, at);
    art(o, std::string("trucks/") + sprite, ppu, pivot, order);
    o->setActive(false);
    return o;
}

// How one of the truck's particle effects looks; fields left out keep the emitter's defaults.
struct ParticleLook {
    const char* sprite;
    float rate, lifetime, lifetimeSpread, speed, speedSpread, spread;
    Vec2 area;
    float startSize, endSize;
    Color startColor, endColor;
    Vec2 gravity;
    float spinSpeed = 0;
    bool additive = false;
    int sortingOrder = 0;
};

ParticleEmitter* particles(GameObject* o, const ParticleLook& look) {
    auto* e = o->addComponent<ParticleEmitter>();
    e->sprite = look.sprite;
    e->rate = look.rate;
    e->lifetime = look.lifetime;
    e->lifetimeSpread = look.lifetimeSpread;
    e->speed = look.speed;
    e->speedSpread = look.speedSpread;
    e->spread = look.spread;
    e->area = look.area;
    e->startSize = look.startSize;
    e->endSize = look.endSize;
    e->startColor = look.startColor;
    e->endColor = look.endColor;
    e->gravity = look.gravity;
    e->spinSpeed = look.spinSpeed;
    e->additive = look.additive;
    e->sortingOrder = look.sortingOrder;
    return e;
}

// Grey puffs rising from the engine of a damaged truck.
void smokeParticles(GameObject* o) {
    particles(o, {.sprite = "fx/smoke.svg",
                  .rate = 9,
                  .lifetime = 1.6f,
                  .lifetimeSpread = 0.4f,
                  .speed = 0.7f,
                  .speedSpread = 0.3f,
                  .spread = 40,
                  .area = {0, 0},
                  .startSize = 0.35f,
                  .endSize = 1.3f,
                  .startColor = Color(0.55f, 0.55f, 0.6f, 0.8f),
                  .endColor = Color(0.8f, 0.8f, 0.85f, 0),
                  .gravity = {0.2f, 0.6f},
                  .spinSpeed = 60,
                  .sortingOrder = 8});
}

// Flames licking up from a burning truck.
void flameParticles(GameObject* o, float rate, float size) {
    particles(o, {.sprite = "fx/flame.svg",
                  .rate = rate,
                  .lifetime = 0.55f,
                  .lifetimeSpread = 0.15f,
                  .speed = 1.2f,
                  .speedSpread = 0.4f,
                  .spread = 35,
                  .area = {size, 0.1f},
                  .startSize = size,
                  .endSize = size * 0.25f,
                  .startColor = Color(1, 0.85f, 0.3f, 1),
                  .endColor = Color(1, 0.25f, 0.05f, 0),
                  .gravity = {0, 1.5f},
                  .additive = true,
                  .sortingOrder = 10});
}

WheelJoint* joint(GameObject* owner, float frequency) {
    auto* j = owner->addComponent<WheelJoint>();
    // The wheel's centre rides on the anchor; the spring holds it there at rest.
    j->setAutoConfigureConnectedAnchor(false);
    j->setConnectedAnchor({0, 0});
    j->setSuspension({0.7f, frequency, 90});
    return j;
}

GameObject* wheel(Scene& s, GameObject* truck, const char* name, Vec2 at, float scale, const char* tyre) {
    GameObject* w = s.createObject(name, truck);
    w->transform.setLocalPosition({at.x, at.y, 0});
    w->transform.setLocalScale({scale, scale});
    auto* rb = w->addComponent<Rigidbody>();
    rb->setMass(40);
    auto* c = w->addComponent<CircleCollider>();
    c->setRadius(5);
    c->setFriction(1.0f);
    c->setCollisionGroup(-1);  // the truck's own parts never touch each other
    art(w, std::string("trucks/") + tyre + ".svg", 20, {0.5f, 0.5f}, 6);
    return w;
}

struct BuiltTruck {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
};

// How far below the body's start point a truck's tyres may reach: the scenes put the start 2.2
// above the road, so every truck's tyres start clear of it and it settles onto its springs.
constexpr float kLowestTyreBelowStart = 2.0f;

// How much higher than `start` truck t stands, so that its lowest tyre (as built) is no further
// than kLowestTyreBelowStart below it: the tall tow truck would otherwise start with its wheels
// sunk in the road and be thrown out of it, hurt, before it moves.
float startLift(int t) {
    float lowest = 0;
    for (int i = 0; i < wheelCount(t); ++i)
        lowest = std::min(lowest, (axle(t, i).y - 5 * kShapes[t].wheelScale) * kTruckScale);
    return std::max(0.0f, -kLowestTyreBelowStart - lowest);
}

// The load a truck without a cargo pile carries (its count is drawn at random for the run): a stack
// of crates and a sack riding on its bed, drawn over the body and its trim, so the player
// sees what the cargo panel counts. The pickups carry it on the bed between the tailgate and the
// cab, the van on its roof rack, the box trailer in its open side. The four cargo trucks carry
// their own piles (CargoLoads.cpp).
void carriedLoad(Scene& s, GameObject* body, int t) {
    const Carried where = kShapes[t].load;
    if (where == Carried::OwnPile) return;
    const std::vector<Vec2>& hull = kShapes[t].hull;
    GameObject* carrier = body;
    float x0, x1, bottom, height;
    auto world = [&](Vec2 design) { return body->transform.transformPoint(design); };
    if (where == Carried::Trailer) {
        carrier = body->findChild("body2");
        auto* art = carrier ? carrier->getComponent<SpriteRenderer>() : nullptr;
        if (!art) return;
        const Bounds b = art->bounds();
        const Vec2 size = b.size();
        x0 = b.min.x + 0.08f * size.x;
        x1 = b.max.x - 0.08f * size.x;
        bottom = b.min.y + 0.42f * size.y;
        height = 0.48f * size.y;
    } else if (where == Carried::RoofRack) {
        const Vec2 a = world({hull[hull.size() - 2].x + 1.5f, hull[3].y - 0.3f}),
                   z = world({hull[3].x - 5, 0});
        x0 = a.x, x1 = z.x, bottom = a.y;
        height = (x1 - x0) * 0.16f;
    } else {
        const Vec2 rear = world(hull.back()), cab = world(hull[hull.size() - 2]);
        x0 = rear.x + 0.6f * kTruckScale;
        x1 = cab.x - 0.6f * kTruckScale;
        bottom = rear.y - 1.2f * kTruckScale;
        height = std::min((x1 - x0) * 0.5f, (cab.y - rear.y) * 1.5f + 1.2f * kTruckScale);
    }
    if (x1 <= x0 || height <= 0) return;
    GameObject* load = s.createObject("cargoLoad", carrier);
    load->transform.setPosition(Vec3{(x0 + x1) / 2, bottom + height / 2, 0});
    const Vec2 ls = carrier->transform.lossyScale();
    // The art is 2 units by 1 at 100 pixels a unit; the object's scale stretches it to the bed.
    load->transform.setLocalScale({(x1 - x0) / 2 / std::abs(ls.x), height / std::abs(ls.y)});
    art(load, "trucks/load_stack.svg", 100, {0.5f, 0.5f}, 5);
}

BuiltTruck buildTruck(Scene& s, GameObject* cars, CarControlls* car, int t, Vec2 start) {
    const TruckShape& sh = kShapes[t];
    const tuning::TruckRow& row = tuning::kTrucks[t];
    char name[16];
    std::snprintf(name, sizeof name, "car%02d", t + 1);
    const std::string id = name;
    start.y += startLift(t);

    GameObject* root = s.createObject(id, cars);
    root->transform.setLocalPosition({start.x, start.y, 0});
    root->transform.setLocalScale({kTruckScale, kTruckScale});

    // Child 0: the body, painted, with its joints, trigger and loose-parts component.
    GameObject* body = s.createObject("body", root);
    auto* rb = body->addComponent<Rigidbody>();
    rb->setMass(row.bodyMass);
    rb->setAngularDrag(0.05f);
    auto* hull = body->addComponent<PolygonCollider>();
    hull->setPoints(sh.hull);
    hull->setCollisionGroup(-1);
    art(body, "trucks/" + id + "_body.svg", kArtPerUnit, sh.pivot, 3, kPaintDefault);
    art(body, "trucks/" + id + "_trim.svg", kArtPerUnit, sh.pivot, 5);
    WheelJoint* third = nullptr;
    joint(body, row.frequency[0]);
    joint(body, row.frequency[1]);
    third = joint(body, row.frequency[2]);
    // A truck without a third axle carries the joint switched off, tied to nothing.
    if (!tuning::kAnchors[t].third) third->setEnabled(false);
    auto* trigger = body->addComponent<CarBodycollisioHit>();
    auto* parts = body->addComponent<Car_part_explosion>();

    // The body's children by index: 0 driver, 1 reversing light, 2 and 3 skid markers, 4 crash edge,
    // 5 exhaust, 6 headlight, 7 engine smoke, then fire and the second body part.
    GameObject* driver = marker(s, body, "driver", sh.head);
    art(driver, "trucks/driver.svg", 120 / (sh.headRadius * 2.6f), {0.5f, 0.42f}, 4);
    GameObject* head = marker(s, driver, "driverHead", {0, 0});
    auto* headTrigger = head->addComponent<CircleCollider>();
    headTrigger->setRadius(sh.headRadius);
    headTrigger->setTrigger(true);
    headTrigger->setCollisionGroup(-1);
    auto* neck = head->addComponent<driver_colision>();
    effect(s, body, "ledBackLight0", "lamp_glow.svg", sh.rearLamp, 100 / 4.0f, {0.5f, 0.5f}, 7);
    marker(s, body, "hardSkidPoint", sh.skidBack);
    marker(s, body, "smallSkidPoint", sh.skidFront);
    GameObject* edgeObj = s.createObject("bodyCarExident", body);
    auto* edge = edgeObj->addComponent<EdgeCollider>();
    std::vector<Vec2> roof(sh.hull.begin() + 2, sh.hull.end());
    edge->setPoints(roof);
    edge->setTrigger(true);
    edge->setCollisionGroup(-1);
    marker(s, body, "exhaust", sh.exhaust);
    effect(s, body, "ledLightfront", "headlight.svg", sh.headLamp, 400 / 22.0f, {0, 0.5f}, 2);
    GameObject* smoke = effect(s, body, "smokeIngine", "smoke.svg", sh.smoke, 160 / 7.0f, {0.3f, 0.2f}, 8);
    GameObject* fire = effect(s, body, "carfire", "fire.svg", sh.smoke, 160 / 7.0f, {0.5f, 0.1f}, 9);
    GameObject* bigFire =
        effect(s, body, "bigFire", "bigfire.svg", {sh.head.x, sh.head.y - 2}, 260 / 14.0f, {0.5f, 0.1f}, 9);
    // Living smoke and flames over the drawn ones; they cost nothing while their object is hidden.
    smokeParticles(smoke);
    flameParticles(fire, 22, 0.35f);
    flameParticles(bigFire, 45, 0.7f);
    ADDWheel* extra = nullptr;
    GameObject* second = nullptr;
    if (sh.second) {
        second = s.createObject("body2", body);
        second->transform.setLocalPosition({sh.secondAt.x, sh.secondAt.y, 0});
        second->transform.setLocalScale({sh.secondScale, sh.secondScale});
        art(second, "trucks/" + id + "_body2.svg", kArtPerUnit, sh.secondPivot, 2, kPaintDefault);
        if (sh.secondBox) {
            art(second, "trucks/" + id + "_body2_trim.svg", kArtPerUnit, sh.secondPivot, 5);
            auto* box = second->addComponent<BoxCollider>();
            box->setSize({sh.box[2] - sh.box[0], sh.box[3] - sh.box[1]});
            box->setOffset({(sh.box[0] + sh.box[2]) / 2, (sh.box[1] + sh.box[3]) / 2});
            box->setCollisionGroup(-1);
        }
        extra = second->addComponent<ADDWheel>();
        // One joint for each extra axle. Until the start-up hangs a wheel on each, they are
        // switched off: a joint with no wheel would pin the truck to a fixed point in the world.
        WheelJoint** slots[4] = {&extra->backWheelJoint2, &extra->backWheelJoint3, &extra->backWheelJoint4,
                                 &extra->backWheelJoint5};
        for (int k = 0; k < (sh.extraAxles ? sh.extraAxles->count : 0); ++k)
            *slots[k] = joint(second, row.frequency[1]);
        for (WheelJoint** j : slots)
            if (*j) (*j)->setEnabled(false);
        extra->ledBackLight2 = effect(s, second, "ledBackLight2", "lamp_glow.svg", sh.secondLamp,
                                      100 / (4.0f / sh.secondScale), {0.5f, 0.5f}, 7);
    }

    // Children 1.. : the wheels, front first.
    const char* names[6] = {"front_wheel", "back_wheel",  "back_wheel2",
                            "back_wheel3", "back_wheel4", "back_wheel5"};
    std::vector<GameObject*> wheels;
    for (int i = 0; i < wheelCount(t); ++i)
        wheels.push_back(wheel(s, root, names[i], axle(t, i), sh.wheelScale, "tire01"));
    for (int i = 0; i < 2; ++i)
        wheels[i]->getComponent<Rigidbody>()->setMass(tuning::kEngine[t].wheelMass[0]);

    // The take-mission effect over the truck.
    GameObject* take = marker(s, root, "takeMissionAnim", {sh.head.x, sh.head.y + 6});
    effect(s, take, "takeMissionSparkle", "take_mission.svg", {0, 0}, 200 / 16.0f, {0.5f, 0.5f}, 10);

    // Damage on the wheels.
    auto* front = wheels[0]->addComponent<wheeloncollision>();
    auto* back = wheels[1]->addComponent<WheelBackCollisionHit>();
    front->carControll = car;
    front->carBodycollisio = trigger;
    front->wheelBackCollision = back;
    front->car_Part_Explosion = parts;
    front->carfire = fire;
    front->bigFire = bigFire;
    back->carControll = car;
    back->wheeloncollision = front;
    trigger->carControll = car;
    trigger->wheeloncollision = front;
    trigger->saveAndLoad = car->saveAndLoad;
    neck->carControll = car;
    neck->wheeloncollision = front;
    parts->carControll = car;
    parts->saveAndLoad = car->saveAndLoad;

    // The loose parts, beside the truck under "Cars" so they stay when the truck is hidden.
    GameObject* holder = s.createObject(id + "Parts", cars);
    holder->transform.setLocalPosition({start.x, start.y, 0});
    holder->transform.setLocalScale({kTruckScale, kTruckScale});
    GameObject* loose = s.createObject("car_part_ex", holder);
    GameObject* looseBody = s.createObject("looseBody", loose);
    looseBody->addComponent<Rigidbody>()->setMass(row.bodyMass * 0.6f);
    auto* looseHull = looseBody->addComponent<PolygonCollider>();
    looseHull->setPoints(sh.hull);
    parts->bodyCarColor =
        art(looseBody, "trucks/" + id + "_body.svg", kArtPerUnit, sh.pivot, 3, kPaintDefault);
    art(looseBody, "trucks/" + id + "_trim.svg", kArtPerUnit, sh.pivot, 5, Color(0.6f, 0.6f, 0.6f, 1));
    SpriteRenderer** looseWheels[6] = {&parts->frontWheel, &parts->backWheel,  &parts->backWheel2,
                                       &parts->backWheel3, &parts->backWheel4, &parts->backWheel5};
    for (int i = 0; i < wheelCount(t); ++i) {
        GameObject* lw = wheel(s, loose, names[i], axle(t, i) + Vec2{0, -1.5f * static_cast<float>(i % 2)},
                               sh.wheelScale, "tire01");
        lw->name = std::string("loose_") + names[i];
        lw->getComponent<CircleCollider>()->setCollisionGroup(0);
        *looseWheels[i] = lw->getComponent<SpriteRenderer>();
    }
    loose->setActive(false);
    parts->car_part_ex = loose;

    // The blast, outside the truck so its sequence outlives the hidden truck.
    GameObject* blastObj = s.createObject(id + "Explosion", cars);
    auto* blast = blastObj->addComponent<Explosion>();
    GameObject* blastArt = s.createObject("explosion_pref", blastObj);
    art(blastArt, "trucks/blast.svg", 400 / 7.0f, {0.5f, 0.5f}, 12);
    {
        // The blast flashes and fades; sparks fly out when it goes off.
        auto* fade = blastArt->addComponent<Animator>();
        fade->addState("blast", false)
            .tracks.push_back({Animator::Property::Alpha,
                               blastArt,
                               {Animator::key(0, 1), Animator::key(0.5f, 1), Animator::key(1.4f, 0)}});
        particles(blastArt, {.sprite = "fx/spark.svg",
                             .rate = 0,
                             .lifetime = 0.9f,
                             .lifetimeSpread = 0.3f,
                             .speed = 7,
                             .speedSpread = 3,
                             .spread = 360,
                             .area = {0, 0},
                             .startSize = 0.35f,
                             .endSize = 0.1f,
                             .startColor = Color(1, 0.9f, 0.4f, 1),
                             .endColor = Color(1, 0.3f, 0.1f, 0),
                             .gravity = {0, -9.81f},
                             .additive = true,
                             .sortingOrder = 13});
    }
    blastArt->setActive(false);
    blast->CarControll = car;
    blast->car = root;
    blast->explosionpos = body;
    blast->explosion_pref = blastArt;
    front->explosion_script = blast;
    carriedLoad(s, body, t);
    return {root, body};
}

}  // namespace

TruckPicture picture(int t) {
    const TruckShape& sh = kShapes[t];
    return {sh.wheelScale,  sh.pivot,       sh.second, sh.secondAt,
            sh.secondScale, sh.secondPivot, sh.head,   sh.headRadius};
}

int wheelCount(int t) {
    return kShapes[t].wheels;
}

// The main axles and the third axle come from the anchor table; the extra axles sit in body2's frame.
Vec2 axle(int t, int i) {
    const tuning::AnchorRow& a = tuning::kAnchors[t];
    if (i == 0) return {a.frontX, a.frontY[1]};
    if (i == 1) return {a.backX, a.backY[1]};
    if (a.third) return {a.thirdX, a.thirdY[1]};
    const TruckShape& sh = kShapes[t];
    const tuning::ExtraAxleRow& x = *sh.extraAxles;
    Vec2 local{x.x[1][i - 2], x.y[1]};
    return sh.secondAt + local * sh.secondScale;
}

CarControlls* buildCars(Scene& s, Vec2 start, SAVEandLOAD* store) {
    GameObject* cars = s.createObject("Cars");
    auto* car = cars->addComponent<CarControlls>();
    car->saveAndLoad = store;
    car->maxHealthCar = 10;
    car->engineHot = false;

    // The sounds, one source per field, and the clip arrays by engine class.
    GameObject* sounds = s.createObject("carSounds", cars);
    car->carStarEngineSound = sound(s, sounds, "carStarEngineSound", "engineStart1");
    car->carIdelSound = sound(s, sounds, "carIdelSound", "engineIdle1", true);
    car->carMoveSound = sound(s, sounds, "carMoveSound", "engineMove1", true);
    car->carMoveBackSound = sound(s, sounds, "carMoveBackSound", "engineReverse2", true);
    car->carEndMoveSound = sound(s, sounds, "carEndMoveSound", "engineRelease1");
    car->skeedSound = sound(s, sounds, "skeedSound", "skidSpin");
    car->hotEngineSound = sound(s, sounds, "hotEngineSound", "engineHot", true);
    car->hornSound = sound(s, sounds, "hornSound", "horn");
    car->fireWorkSound = sound(s, sounds, "fireWorkSound", "fireworks");
    car->buttonSound = sound(s, sounds, "buttonSound", "buttonClick");
    car->fuelIsOutSound = sound(s, sounds, "fuelIsOutSound", "fuelOut");
    car->crashCarBigSound = sound(s, sounds, "crashCarBigSound", "crashBig");
    car->crashWheelSmall = sound(s, sounds, "crashWheelSmall", "crashSmall");
    car->driverNeakBroken = sound(s, sounds, "driverNeakBroken", "neckBreak");
    car->gameOverSound = sound(s, sounds, "gameOverSound", "gameOver");
    car->fuelSound = sound(s, sounds, "fuelSound", "fuelPump");
    car->cunterSound = sound(s, sounds, "cunterSound", "counter");
    car->faillingItemSound = sound(s, sounds, "faillingItemSound", "cargoFall");
    car->WheelEatingitemSound = sound(s, sounds, "WheelEatingitemSound", "cargoSquash");
    for (int c = 0; c < 3; ++c) {
        const std::string n = std::to_string(c + 1);
        car->starEngineClip[c] = SoundBank::get("engineStart" + n);
        car->moveClip[c] = SoundBank::get("engineMove" + n);
        car->endMoveClip[c] = SoundBank::get("engineRelease" + n);
        car->carIdileClip[c] = SoundBank::get("engineIdle" + n);
    }
    car->hardSkid[0] = SoundBank::get("skidSpin");
    car->hardSkid[1] = SoundBank::get("skidBrake");

    // The ten tyres the garage sells, one sprite each.
    GameObject* tyres = s.createObject("carTiresTires", cars);
    for (int i = 0; i < 10; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "tire%02d", i + 1);
        GameObject* o = s.createObject(n, tyres);
        car->carTiresTires[i] = art(o, std::string("trucks/") + n + ".svg", 20, {0.5f, 0.5f}, 6);
    }
    tyres->setActive(false);

    // Skid and wheel-dust effects follow the skid markers.
    car->hardSkeedAll = effect(s, cars, "hardSkeedAll", "dust.svg", {0, 0}, 200 / 2.0f, {0.5f, 0.3f}, 7);
    car->smallSkeedAll = effect(s, cars, "smallSkeedAll", "dust.svg", {0, 0}, 200 / 1.4f, {0.5f, 0.3f}, 7);
    car->smallSkeed2All = effect(s, cars, "smallSkeed2All", "dust.svg", {0, 0}, 200 / 1.4f, {0.5f, 0.3f}, 7);
    car->wheelSmokeBackAll =
        effect(s, cars, "wheelSmokeBackAll", "smoke.svg", {0, 0}, 160 / 1.5f, {0.5f, 0.2f}, 7);
    car->wheelSmokeForwardAll =
        effect(s, cars, "wheelSmokeForwardAll", "smoke.svg", {0, 0}, 160 / 1.5f, {0.5f, 0.2f}, 7);

    for (int t = 0; t < 10; ++t) {
        BuiltTruck b = buildTruck(s, cars, car, t, start);
        car->activeCar[t] = b.root;
    }
    // "car00": an empty slot that is never selected.
    GameObject* none = s.createObject("car00", cars);
    none->setActive(false);
    car->activeCar.push_back(none);
    return car;
}

void setDamageEdges(CarControlls* cars, EdgeCollider* bodyHit, EdgeCollider* wheelHit) {
    if (!cars) return;
    for (int t = 0; t < 10; ++t) {
        GameObject* truck = cars->activeCar[t];
        if (!truck) continue;
        if (auto* trigger = truck->findChild("body")->getComponent<CarBodycollisioHit>())
            trigger->carbodyhit = bodyHit;
        if (auto* front = truck->findChild("front_wheel")->getComponent<wheeloncollision>())
            front->carwheelhit = wheelHit;
        if (auto* back = truck->findChild("back_wheel")->getComponent<WheelBackCollisionHit>())
            if (wheelHit) back->wheelCollisionName = wheelHit->gameObject->name;
    }
}

}  // namespace hh::truck
