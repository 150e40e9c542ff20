// The cameras of a level scene: the main camera, one follow camera per truck under the camera
// controller, and the ten parallax skies behind the road.
#include "scenes/TruckCameras.h"

#include <cstdio>
#include <string>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/world/FollowCamera.h"
#include "scenes/Build.h"
#include "vehicle/CameraController.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Parallax.h"

namespace hh::truck {
namespace {

constexpr float kTileOverlap = 0.06f;  // world units

SpriteRenderer* skyArt(GameObject* o, const std::string& sprite, float ppu, int order) {
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->pixelsPerUnit = ppu;
    r->pivot = {0.5f, 0.5f};
    r->sortingOrder = order;
    r->sortingLayer = -2;
    return r;
}

}  // namespace

CameraController* buildCameras(Scene& s, CarControlls* cars) {
    GameObject* cam = s.createObject("Main Camera");
    auto* main = cam->addComponent<Camera>();
    main->orthographicSize = 10;
    main->backgroundColor = Color(0.47f, 0.75f, 0.94f, 1);
    GameObject* holder = s.createObject("CameraController");
    auto* controller = holder->addComponent<CameraController>();
    if (cars) controller->saveAndLoad = cars->saveAndLoad;
    GameObject** slots[10] = {&controller->cameraCar01, &controller->cameraCar02, &controller->cameraCar03,
                              &controller->cameraCar04, &controller->cameraCar05, &controller->cameraCar06,
                              &controller->cameraCar07, &controller->cameraCar08, &controller->cameraCar09,
                              &controller->cameraCar10};
    for (int t = 0; t < 10; ++t) {
        char n[16];
        std::snprintf(n, sizeof n, "cameraCar%02d", t + 1);
        GameObject* o = s.createObject(n, holder);
        auto* fc = o->addComponent<FollowCamera>();
        if (cars && cars->activeCar[t]) fc->follow = cars->activeCar[t]->findChild("body");
        // The truck rides a little above the middle of the view and left of it, at every zoom: the
        // dashboard covers the bottom third of the screen, so the road under the truck, the road
        // ahead and where it comes down over a crest stay in the clear part above it, and the
        // look-ahead follows the truck's fall as well as its run.
        fc->offset = {0, 0};
        fc->viewOffset = {0.42f, -0.14f};
        fc->lookAhead = 0.3f;
        fc->maxLookAhead = 6;
        fc->lens.orthographicSize = 10;
        o->setActive(false);
        *slots[t] = o;
    }
    // Ten skies behind everything, one shown at random, each with two hill layers in front. Every
    // layer is a tile with copies either side, so it can wrap by one tile without showing an edge,
    // and each tile stays small enough to rasterize in one piece at the closest zoom.
    GameObject* skies = s.createObject("parallaxSky", holder);
    auto tiled = [&](GameObject* parent, const std::string& name, const std::string& sprite, float artWidth,
                     float width, float y, float effectShare, int order) {
        GameObject* layer = s.createObject(name, parent);
        layer->transform.setPosition(Vec3(0, y, 0));
        // Each tile is drawn a hair wider than its step, so neighbours overlap and no seam of sky
        // shows between them when their edges land between two pixels.
        const float ppu = artWidth / (width + kTileOverlap);
        skyArt(layer, sprite, ppu, order);
        for (int c : {-2, -1, 1, 2}) {
            GameObject* copy = s.createObject(name + "Copy", layer);
            copy->transform.setLocalPosition({width * static_cast<float>(c), 0, 0});
            skyArt(copy, sprite, ppu, order);
        }
        auto* px = layer->addComponent<Parallax>();
        px->cam = cam;
        px->paralaxEffect = effectShare;
        return layer;
    };
    for (int i = 0; i < 10; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "sky%02d", i + 1);
        GameObject* sky = s.createObject(n, skies);
        tiled(sky, std::string(n) + "Back", std::string("trucks/") + n + ".svg", 1000, 34, 8, 1, -30);
        tiled(sky, "hillsFar", "trucks/hills_far.svg", 1600, 24, 3.5f, 0.8f, -21);
        tiled(sky, "hillsNear", "trucks/hills_near.svg", 1600, 20, 1.5f, 0.55f, -20);
        sky->setActive(false);
        controller->parallaxSky.push_back(sky);
    }
    return controller;
}

}  // namespace hh::truck
