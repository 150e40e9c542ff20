// The level camera: the selected truck's follow camera and its zoom.
#include "vehicle/CameraController.h"

#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/world/FollowCamera.h"
#include "progress/SAVEandLOAD.h"

namespace {

// Chooses the selected truck's camera one second after the start and changes its orthographic size
// from then on. cameraStart stores the camera, the zoom limits and the truck number, which the
// fixed step and the pull-back read later. The button handlers only set flags, and the fixed step
// turns them into zoom. Until a follow camera has been found, zooming does nothing.
struct ZoomRow {
    float start, max;
};
// Indexed by truck index. The start size is also the smallest one the zoom buttons reach, as
// cameraStart copies it to miniZoom.
constexpr ZoomRow kZoom[10] = {{10, 13.5f}, {8.5f, 9.8f}, {10.5f, 12.72f}, {12, 14},       {12.5f, 14},
                               {11.5f, 15}, {11, 12.7f},  {12.66f, 15},    {12.5f, 14.2f}, {13.5f, 15.5f}};

}  // namespace

void CameraController::onCreate() {
    const int r = hh::Random::range(0, 9);
    // A number beyond the list, or an empty slot, switches on no sky.
    if (static_cast<size_t>(r) < parallaxSky.size() && parallaxSky[r]) parallaxSky[r]->setActive(true);
}

void CameraController::onStart() {
    if (hh::GameObject* o = hh::GameObject::find("SAVEandLoadScript"))
        saveAndLoad = o->getComponent<SAVEandLOAD>();
    stopCameraExplosion = true;
    startRoutine(cameraStart());
}

hh::Routine CameraController::cameraStart() {
    co_await hh::wait(1);
    hh::GameObject* cameras[10] = {cameraCar01, cameraCar02, cameraCar03, cameraCar04, cameraCar05,
                                   cameraCar06, cameraCar07, cameraCar08, cameraCar09, cameraCar10};
    const int t = saveAndLoad ? SAVEandLOAD::truckIndex(saveAndLoad->carNameSelect) : -1;
    if (t >= 0) {
        if (cameras[t]) cameras[t]->setActive(true);
        cameraActive = cameras[t];
        numberOFcar = t + 1;
        miniZoom = kZoom[t].start;
        maxZoom = kZoom[t].max;
    } else {
        numberOFcar = 0;
        miniZoom = 10;
    }
    // Without a known truck, a cameraActive that was already set is still used, at size 10.
    if (!cameraActive) co_return;
    CinmaChinCamera = cameraActive->getComponent<hh::FollowCamera>();
    if (CinmaChinCamera) CinmaChinCamera->lens.orthographicSize = miniZoom;
}

void CameraController::onFixedStep() {
    if (!CinmaChinCamera) return;
    float& size = CinmaChinCamera->lens.orthographicSize;
    const float step = 2 * hh::Time::fixedDeltaTime();
    // The limit is tested before the step, so the size can pass it by less than one step: 0.04 at
    // a fixed step of 0.02 s.
    if (zoomIn && size > miniZoom)
        size -= step;
    else if (zoomOut && size < maxZoom)
        size += step;
}

void CameraController::ZoomIn() {
    zoomIn = true;
}
void CameraController::ZoomInExit() {
    zoomIn = false;
}
void CameraController::ZoomOut() {
    zoomOut = true;
}
void CameraController::ZoomOutExit() {
    zoomOut = false;
}

void CameraController::zoomCamera() {
    // True means the pull-back is still to come; onStart sets it again.
    if (!stopCameraExplosion) return;
    stopCameraExplosion = false;
    startRoutine(zoomCamera0());
}

hh::Routine CameraController::zoomCamera0() {
    float step = 0.32f;
    double pause = 0.03;
    // Ten steps add 1.1 over 3 s up to truck 2, and over about 0.3 s 1.3 up to truck 5, 2.1 up to
    // truck 7 and 3.2 beyond.
    if (numberOFcar <= 2) {
        step = 0.11f;
        pause = 0.3;
    } else if (numberOFcar <= 5) {
        step = 0.13f;
    } else if (numberOFcar <= 7) {
        step = 0.21f;
    }
    for (int i = 0; i < 10; ++i) {
        co_await hh::wait(pause);
        // maxZoom does not bind here: truck 10 at 15.5 ends at 18.7 if no zoom button is held.
        if (CinmaChinCamera) CinmaChinCamera->lens.orthographicSize += step;
    }
}

void CameraController::inspect(hh::Inspector& in) {
    in.field("numberOFcar", numberOFcar);
    in.field("miniZoom", miniZoom);
    in.field("maxZoom", maxZoom);
    in.field("zoomIn", zoomIn);
    in.field("zoomOut", zoomOut);
    in.field("stopCameraExplosion", stopCameraExplosion);
    // A local copy, so 0 stands for no camera and the lens cannot be changed through it.
    float size = CinmaChinCamera ? CinmaChinCamera->lens.orthographicSize : 0;
    in.field("orthographicSize", size);
}
