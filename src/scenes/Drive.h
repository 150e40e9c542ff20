// The drive scene (build index 102, "drive"): the selected truck, tuned as in a level, on a seeded
// road, with its driving controls, gauges, follow camera and sky. Its driver keeps the run's figures
// and, for headless runs, drives by itself: takes the mission, holds the accelerator and tilts to
// stay upright.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {
class SplineGround;
class Rigidbody;
}  // namespace hh
class CarControlls;
class SAVEandLOAD;
class CunterSpeed;
class Movebutton;

namespace hh {

inline constexpr int kDriveSceneIndex = 102;

// What to drive: empty fields keep the save's own choice. Keys as the store writes them ("car03",
// "tire05", "color07", steps "0.1" .. "1" for tank, transmission and engine).
struct DriveChoice {
    std::string truck, tyre, colour;
    std::string steps[3];
};
// Puts the choice into the store's selection, before the truck is set up (call it after the scene is
// loaded and before its first frame); the drive scene's driver puts it back after the start-up has
// reloaded the save, so the camera and everything later see the same truck.
void chooseTruck(SAVEandLOAD& store, const DriveChoice& choice);

struct DriveFigures {
    float distance = 0;       // driven along x from the start
    float roadLength = 0;     // start of the road to the finish flag
    float topSpeed = 0;       // units per second
    int flips = 0;            // times the body turned upside down
    float minClearance = 0;   // lowest wheel or body point above the ground line (negative: through it)
    bool nan = false;         // a position or velocity stopped being a number
    bool reachedEnd = false;  // the body passed the finish flag
    bool exploded = false;    // the truck was wrecked
    float health = 10;        // the gauges' health at the end
    int wheels = 0;           // wheels on the truck
    float seconds = 0;        // game time driven
    // How evenly the drawn body moves from frame to frame once the run is steady (from 3 s after the
    // accelerator first goes down to the end): the coefficient of variation of its drawn x movement
    // per frame. Not a number before there are two frames to compare.
    float drawnStepCv = NAN;
};

class DriveDriver : public Component {
public:
    // Takes the mission, holds the accelerator and tilts to stay upright (headless runs).
    bool autopilot = false;

    // The run's choice of truck, tyre, colour and steps (empty: the save's own).
    DriveChoice choice;
    SAVEandLOAD* store = nullptr;
    CarControlls* cars = nullptr;
    Movebutton* controls = nullptr;
    CunterSpeed* gauges = nullptr;
    SplineGround* ground = nullptr;
    float startX = 0;
    float finishX = 0;

    const DriveFigures& figures() const { return figures_; }
    // Measures the current pose (also done before every physics step).
    void measure();

    void onStart() override;
    void onFixedStep() override;
    void onFrame() override;
    void onLateFrame() override;

private:
    void pilot();
    void hold(bool& held, bool want, void (Movebutton::*down)(), void (Movebutton::*up)());
    DriveFigures figures_;
    std::vector<Rigidbody*> bodies_;  // the selected truck's body and wheels
    bool upsideDown_ = false;
    bool measured_ = false;
    bool tookMission_ = false;
    bool gas_ = false, tiltBack_ = false, tiltForward_ = false;
    // The drawn body's movement per frame over the steady part of the run.
    double gasSince_ = -1;
    float lastDrawnX_ = 0;
    bool drawnBefore_ = false;
    double stepCount_ = 0, stepSum_ = 0, stepSquares_ = 0;
};

}  // namespace hh
