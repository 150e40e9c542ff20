// The level camera: switches on the selected truck's follow camera with that truck's zoom, zooms
// within its limits while a zoom button is held, pulls the view back once when the run is lost, and
// shows one of ten skies at random.
#pragma once

#include <vector>

#include "platform/Component.h"

namespace hh {
class Inspector;
class GameObject;
class FollowCamera;
}  // namespace hh
class SAVEandLOAD;

class CameraController : public hh::Component {
public:
    SAVEandLOAD* saveAndLoad = nullptr;
    hh::GameObject* cameraCar01 = nullptr;
    hh::GameObject* cameraCar02 = nullptr;
    hh::GameObject* cameraCar03 = nullptr;
    hh::GameObject* cameraCar04 = nullptr;
    hh::GameObject* cameraCar05 = nullptr;
    hh::GameObject* cameraCar06 = nullptr;
    hh::GameObject* cameraCar07 = nullptr;
    hh::GameObject* cameraCar08 = nullptr;
    hh::GameObject* cameraCar09 = nullptr;
    hh::GameObject* cameraCar10 = nullptr;
    hh::GameObject* cameraActive = nullptr;
    // ("CinmaChinCamera" is the game's own name.)
    hh::FollowCamera* CinmaChinCamera = nullptr;
    int numberOFcar = 0;
    float miniZoom = 10;
    float maxZoom = 10;
    bool zoomIn = false;
    bool zoomOut = false;
    bool stopCameraExplosion = true;
    std::vector<hh::GameObject*> parallaxSky;

    void inspect(hh::Inspector& in) override;
    void onCreate() override;
    void onStart() override;
    void onFixedStep() override;

    void ZoomIn();
    void ZoomInExit();
    void ZoomOut();
    void ZoomOutExit();
    void zoomCamera();

private:
    hh::Routine cameraStart();
    hh::Routine zoomCamera0();
};
