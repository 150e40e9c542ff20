#include "scenes/CargoLoads.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/LevelsEnvaroment.h"
#include "level/VegetablesScripts.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/SAVEandLOAD.h"
#include "vehicle/CarBodycollisioHit.h"
#include "vehicle/CarControlls.h"

namespace hh::cargo {
namespace {

// One kind of item: its art, whether it rolls, its mass (the throw bands of the explosion).
struct Kind {
    const char* name;
    const char* art;
    bool round;
    float mass;
};
constexpr Kind kCrate{"crate", "level/crate.svg", false, 6};
constexpr Kind kBarrel{"barrel", "level/barrel.svg", false, 3};
constexpr Kind kSack{"sack", "level/sack.svg", false, 2.5f};
constexpr Kind kPumpkin{"pumpkin", "level/pumpkin.svg", true, 1.5f};
constexpr Kind kTomato{"tomato", "level/tomato.svg", true, 0.4f};
constexpr Kind kCabbage{"cabbage", "level/cabbage.svg", true, 0.8f};

constexpr float kSmallestItem = 0.17f;
constexpr float kBiggestItem = 0.7f;
constexpr float kLowPile = 1.4f;  // world units: as high as a pile stands when its items allow
constexpr float kRowGap = 1.02f;  // rows start a hair apart so they settle without a jolt
constexpr float kMinRailHeight = 1.6f;
constexpr float kRailWidth = 0.12f;

// Few items are big and heavy, many are small vegetables.
const Kind& kindFor(int count, int index) {
    if (count <= 6) return kCrate;
    if (count <= 12) return index % 2 ? kBarrel : kCrate;
    if (count <= 40) return index % 3 == 0 ? kSack : kPumpkin;
    return index % 2 ? kCabbage : kTomato;
}

// How a load is laid out on a bed: items of one size in rows of `columns`.
struct Pile {
    float size = 0.7f;
    int columns = 1;
    int rows = 1;
    float height() const { return static_cast<float>(rows) * size * kRowGap; }
};

// The items are as big as the bed allows for a pile about half as tall as wide, and smaller when
// that pile would stand taller than kLowPile (a tall column of small items tips over on the first
// slope), but never smaller than can be seen.
Pile pileFor(int count, float width) {
    const float n = static_cast<float>(std::max(1, count));
    const float wanted = std::ceil(std::sqrt(n * 2.0f));
    const float low = std::sqrt(kLowPile * width / n);
    Pile p;
    p.size = std::clamp(std::min(width / wanted, low), kSmallestItem, kBiggestItem);
    p.columns = std::max(1, static_cast<int>(width / p.size));
    p.rows = (std::max(1, count) + p.columns - 1) / p.columns;
    return p;
}

// The bed of truck k: the rear part of its body, in world units (left, right, top).
struct Bed {
    float left, right, top;
};
Bed bedOf(GameObject* body, bool onSecondBody) {
    Bed b{-1.5f, 0.5f, 1};
    if (!body) return b;
    Vec3 p = body->transform.position();
    b = {p.x - 1.6f, p.x + 0.2f, p.y + 0.6f};
    // The tanker carries its load on the tank, its second body.
    if (GameObject* second = onSecondBody ? body->findChild("body2") : nullptr)
        if (auto* art = second->getComponent<SpriteRenderer>()) {
            Bounds bounds = art->bounds();
            const float w = bounds.size().x;
            return {bounds.min.x + 0.06f * w, bounds.max.x - 0.06f * w,
                    bounds.max.y - 0.08f * bounds.size().y};
        }
    if (auto* art = body->getComponent<SpriteRenderer>()) {
        Bounds bounds = art->bounds();
        const float w = bounds.size().x;
        b = {bounds.min.x + 0.06f * w, bounds.min.x + 0.52f * w, bounds.max.y - 0.1f * bounds.size().y};
    }
    return b;
}

}  // namespace

int itemsFor(int required) {
    return required + std::max(1, required / 5);
}

std::vector<CarBodycollisioHit*> truckBodies(CarControlls* cars) {
    std::vector<CarBodycollisioHit*> out;
    if (!cars) return out;
    for (GameObject* truck : cars->activeCar) {
        if (!truck) continue;
        if (auto* b = truck->getComponentInChildren<CarBodycollisioHit>(FindInactive::yes)) out.push_back(b);
    }
    return out;
}

void buildLoads(Scene& s, CarControlls* cars, LevelsEnvaroment* env, SAVEandLOAD* store) {
    struct Truck {
        const char* id;
        int index;
        GameObject** slot;
        bool onSecondBody;
    } trucks[4] = {{"car03", 2, &env->LoadedCar03, false},
                   {"car06", 5, &env->LoadedCar06, false},
                   {"car09", 8, &env->LoadedCar09, true},
                   {"car10", 9, &env->LoadedCar10, false}};
    GameObject* holder = s.createObject("cargoLoads");
    for (const Truck& t : trucks) {
        GameObject* root = cars && static_cast<size_t>(t.index) < cars->activeCar.size()
                               ? cars->activeCar[t.index]
                               : nullptr;
        CarBodycollisioHit* trigger =
            root ? root->getComponentInChildren<CarBodycollisioHit>(FindInactive::yes) : nullptr;
        const Bed bed = bedOf(trigger ? trigger->gameObject : nullptr, t.onSecondBody);
        // Not under the truck: the truck roots carry the trucks' scale, the cargo keeps its own.
        GameObject* parent = s.createObject(std::string("LoadedCar") + (t.id + 3), holder);
        *t.slot = parent;
        const float width = bed.right - bed.left;
        Pile piles[12];
        float railHeight = kMinRailHeight;
        for (int level = 1; level <= 12; ++level) {
            piles[level - 1] = pileFor(itemsFor(LevelsEnvaroment::requiredCargo(t.id, level)), width);
            railHeight = std::max(railHeight, piles[level - 1].height() + piles[level - 1].size * 0.6f);
        }
        // Rails at both ends of the bed, a little taller than the tallest of the truck's piles, keep
        // the load on over bumps and slopes; they ride on the body (colliders without a body of
        // their own) and cancel its scale so their size is in world units.
        if (trigger) {
            GameObject* bodyObj = trigger->gameObject;
            const Vec3 at = bodyObj->transform.position();
            const Vec2 scale = bodyObj->transform.lossyScale();
            const float sx = std::abs(scale.x) > 1e-4f ? std::abs(scale.x) : 1,
                        sy = std::abs(scale.y) > 1e-4f ? std::abs(scale.y) : 1;
            for (int end = 0; end < 2; ++end) {
                GameObject* rail = s.createObject(end ? "cargoRailFront" : "cargoRailBack", bodyObj);
                const float x = end ? bed.right + kRailWidth * 0.5f : bed.left - kRailWidth * 0.5f;
                rail->transform.setLocalPosition(
                    {(x - at.x) / sx, (bed.top + railHeight * 0.5f - at.y) / sy, 0});
                rail->transform.setLocalScale({1 / sx, railHeight / sy});
                auto* c = rail->addComponent<BoxCollider>();
                c->setSize({kRailWidth, 1});
                c->setFriction(0.6f);
                // In the truck's own group, so the rails never catch its wheels.
                if (auto* own = bodyObj->getComponent<Collider>())
                    c->setCollisionGroup(own->collisionGroup());
                SpriteRenderer* art = rail->addComponent<SpriteRenderer>();
                art->sprite = "level/cargo_rail.svg";
                art->pixelsPerUnit = 100;
                art->sortingOrder = 15;
            }
        }
        for (int level = 1; level <= 12; ++level) {
            GameObject* load = s.createObject("load" + std::to_string(level), parent);
            load->setActive(false);
            const int count = itemsFor(LevelsEnvaroment::requiredCargo(t.id, level));
            const Pile& pile = piles[level - 1];
            const float size = pile.size;
            const int columns = pile.columns;
            for (int k = 0; k < count; ++k) {
                const Kind& kind = kindFor(count, k);
                const int col = k % columns, row = k / columns;
                GameObject* item = s.createObject(std::string(kind.name) + std::to_string(k + 1), load);
                // Odd rows sit a quarter item to the side, over the gaps of the row below, where the bed
                // has the room.
                const bool room = (static_cast<float>(columns) + 0.25f) * size <= width;
                const float shift = row % 2 && room ? size * 0.25f : 0;
                const float x = bed.left + size * (static_cast<float>(col) + 0.5f) + shift;
                const float y = bed.top + size * (static_cast<float>(row) + 0.5f) * kRowGap;
                item->transform.setPosition(Vec3{x, y, 0});
                SpriteRenderer* art = item->addComponent<SpriteRenderer>();
                art->sprite = kind.art;
                art->pixelsPerUnit = 100 / (size * 0.98f);
                art->sortingOrder = 14;
                Rigidbody* rb = item->addComponent<Rigidbody>();
                rb->setMass(kind.mass);
                // Round vegetables get a rounded-off box: a pile of circles rolls off any bed.
                auto* c = item->addComponent<BoxCollider>();
                c->setSize(kind.round ? Vec2{size * 0.86f, size * 0.86f} : Vec2{size * 0.95f, size * 0.95f});
                c->setFriction(1);
                c->setBounciness(0);
                rb->setAngularDrag(2);
                auto* v = item->addComponent<VegetablesScripts>();
                v->saveAndLoad = store;
                v->levelsEnvaroment = env;
            }
        }
    }
}

}  // namespace hh::cargo
