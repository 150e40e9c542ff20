// Every truck's cargo can be seen when the drive starts: each item (or the load a truck without a
// cargo pile carries) is shown, lies inside the camera's view above the dashboard, and no sprite
// drawn after it covers it.
#include <algorithm>
#include <string>
#include <vector>

#include "../garage/MenuFixture.h"
#include "platform/Camera.h"
#include "platform/UiAutomation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"
#include "vehicle/CarControlls.h"

namespace {

using hh::GameObject;
using hh::SpriteRenderer;

// The items of a truck's cargo: the shown pile of a cargo truck ("LoadedCarNN"), or the load a
// truck without a pile carries on its body or trailer.
std::vector<SpriteRenderer*> cargoOf(GameObject* truck) {
    std::vector<SpriteRenderer*> out;
    if (GameObject* piles = GameObject::find("LoadedCar" + truck->name.substr(3), hh::FindInactive::yes))
        for (size_t i = 0; i < piles->childCount(); ++i)
            if (GameObject* load = piles->child(i); load->activeSelf())
                for (size_t k = 0; k < load->childCount(); ++k)
                    if (auto* art = load->child(k)->getComponent<SpriteRenderer>()) out.push_back(art);
    for (const char* path : {"body/cargoLoad", "body/body2/cargoLoad"})
        if (GameObject* o = truck->findChild(path))
            if (auto* art = o->getComponent<SpriteRenderer>()) out.push_back(art);
    return out;
}

bool drawnAfter(const SpriteRenderer& a, const SpriteRenderer& b) {
    return a.sortingLayer != b.sortingLayer ? a.sortingLayer > b.sortingLayer
                                            : a.sortingOrder > b.sortingOrder;
}

class CargoInView : public MenuTest {};

TEST_F(CargoInView, EveryTrucksCargoIsShownInsideTheViewAndUncovered) {
    struct Run {
        const char* truck;
        const char* level;
    } runs[] = {{"car01", "Level (01)"}, {"car02", "Level (05)"}, {"car03", "Level (01)"},
                {"car03", "Level (12)"}, {"car04", "Level (02)"}, {"car05", "Level (03)"},
                {"car06", "Level (07)"}, {"car07", "Level (04)"}, {"car08", "Level (06)"},
                {"car09", "Level (09)"}, {"car10", "Level (12)"}};
    for (const Run& r : runs) {
        SCOPED_TRACE(std::string(r.truck) + " " + r.level);
        seed([&](SAVEandLOAD& s) {
            s.carNameSelect = r.truck;
            s.levelSelected = std::string(r.truck) + r.level;
        });
        engine().system<hh::UiSystem>();
        open(5, 200);  // past the loading overlay
        GameObject* take = GameObject::find("starTransactions");
        ASSERT_NE(take, nullptr);
        ASSERT_EQ(engine().automation->click(*take), "");
        run(1);
        auto* cars = GameObject::findObjectOfType<CarControlls>();
        ASSERT_TRUE(cars && cars->carNameSelected);
        ASSERT_EQ(cars->carNameSelected->name, r.truck);
        std::vector<SpriteRenderer*> items = cargoOf(cars->carNameSelected);
        ASSERT_FALSE(items.empty());
        hh::Camera* cam = hh::Camera::main();
        ASSERT_NE(cam, nullptr);
        const hh::Vec2 screen = hh::Canvas::screenSize();
        const float halfH = cam->orthographicSize, halfW = halfH * screen.x / screen.y;
        const hh::Vec3 c = cam->gameObject->transform.position();
        // The dashboard takes the bottom 330 of the canvas's height.
        const float clearBottom = c.y - halfH + 2 * halfH * 330 / hh::Canvas::size().y;
        const std::vector<SpriteRenderer*> all = GameObject::findObjectsOfType<SpriteRenderer>();
        for (SpriteRenderer* item : items) {
            const std::string name = item->gameObject->name;
            EXPECT_TRUE(item->isActiveAndEnabled()) << name;
            const hh::Bounds b = item->bounds();
            EXPECT_GE(b.min.x, c.x - halfW) << name;
            EXPECT_LE(b.max.x, c.x + halfW) << name;
            EXPECT_GE(b.min.y, clearBottom) << name << " under the dashboard";
            EXPECT_LE(b.max.y, c.y + halfH) << name;
            for (SpriteRenderer* other : all) {
                if (other == item || !other->isActiveAndEnabled() || !drawnAfter(*other, *item)) continue;
                const hh::Bounds o = other->bounds();
                const bool covers =
                    o.min.x <= b.min.x && o.max.x >= b.max.x && o.min.y <= b.min.y && o.max.y >= b.max.y;
                EXPECT_FALSE(covers) << name << " is covered by " << other->gameObject->name;
            }
        }
    }
}

}  // namespace
