// Scene 103, the test road: the test road builder grows a fine-stepped road for car01 on Level (01)
// one point per frame; the button "Creat_1_Point" adds one more step, and the arrow keys move the
// camera along the road.
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/SplineGround.h"
#include "scenes/Build.h"
#include "terrain/TestCreatRoad.h"
#include "vehicle/CamerController.h"

namespace hh {
namespace {

using namespace build;

void buildTestRoad(Scene& s) {
    GameObject* cam = s.createObject("Main Camera");
    auto* camera = cam->addComponent<Camera>();
    camera->orthographicSize = 6;
    cam->transform.setLocalPosition({8, 2, -10});
    auto* keys = cam->addComponent<CamerController>();
    keys->speed = 20;
    keys->clampLeft = 0;
    keys->clampRight = 1300;

    GameObject* earth = s.createObject("earth");
    auto* ground = earth->addComponent<SplineGround>();
    earth->addComponent<EdgeCollider>();
    earth->addComponent<GroundRenderer>()->sortingOrder = 11;
    // The road start is point 2; the builder grows the road after it.
    ground->insertPoint(0, {-20, -150, 0});
    ground->insertPoint(1, {-20, 0, 0});
    ground->insertPoint(2, {0, 0, 0});
    ground->setProfile({{0.55f, 0.38f, 0.22f, 1}, {0.36f, 0.74f, 0.27f, 1}, 0.3f, "", ""});
    ground->refresh();

    GameObject* roadObj = s.createObject("TestCreatRoad");
    auto* road = roadObj->addComponent<TestCreatRoad>();
    road->spriteShapeCon = ground;
    road->trees = s.createObject("trees");
    GameObject* templates = s.createObject("decorationTemplates");
    const char* art[3] = {"level/grass.svg", "level/bush.svg", "level/rock.svg"};
    for (int k = 0; k < 10; ++k) {
        SpriteRenderer* r =
            sprite(s, templates, "decoration" + std::to_string(k + 1), art[k % 3], {0, 0}, 160, -2);
        r->pivot = {0.5f, 0.02f};
        r->gameObject->setActive(false);
        road->grassAndTree[static_cast<size_t>(k)] = r->gameObject;
    }
    templates->setActive(false);

    GameObject* ui = canvas(s, "Canvas");
    Button* step = button(s, ui, "Creat_1_Point", "One step", {0, 0}, {320, 110});
    step->gameObject->getComponent<RectTransform>()->set({1, 1}, {-200, -80}, {320, 110});
    step->onClick.addListener([road] { road->Creat_1_Point(); });
}

SceneCatalog::Entry testRoad(103, "testCreatRoad", buildTestRoad);

}  // namespace
}  // namespace hh
