// The test truck scene (build index 101, "sandbox"): a two-wheeled truck on a random spline road,
// driven like the game's trucks (torque on the wheel bodies, tilt by torque on the body). Right and
// Left accelerate and reverse, Up and Down tilt. The driver also keeps the run's figures.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {

class Rigidbody;
class SplineGround;
class Text;

inline constexpr int kSandboxSceneIndex = 101;

struct SandboxFigures {
    float distance = 0;       // driven along x from the start
    float roadLength = 0;     // start of the road to the finish flag
    float topSpeed = 0;       // units per second
    int flips = 0;            // times the body turned upside down
    float minClearance = 0;   // lowest wheel or body point above the ground line (negative: through it)
    bool nan = false;         // a position or velocity stopped being a number
    bool reachedEnd = false;  // the body passed the finish flag
    float seconds = 0;        // game time driven
};

class SandboxDriver : public Component {
public:
    // Holds the accelerator for the whole run (headless runs).
    bool autoThrottle = false;

    Rigidbody* body = nullptr;
    Rigidbody* frontWheel = nullptr;
    Rigidbody* backWheel = nullptr;
    SplineGround* ground = nullptr;
    // The dashboard line: speed and distance to the flag (optional).
    Text* statusText = nullptr;
    float wheelRadius = 0.9f;
    Vec2 bodyHalfSize{2.2f, 0.55f};
    float startX = 0;
    float finishX = 0;

    // Drive tuning, in the game's units (gauge speed = 5 × |v|).
    float maxCarSpeed = 120;
    float maxAddForce = 60;
    float speedforward = 650;
    float speedback = 500;
    float rotationSpeed = 1100;
    float carDrag = 0.1f;

    const SandboxFigures& figures() const { return figures_; }
    // Measures the current pose (the driver also measures before every step).
    void measure();

    void onStart() override;
    void onFixedStep() override;
    void onFrame() override;

private:
    void drive();
    SandboxFigures figures_;
    float addForceX_ = 0;
    bool upsideDown_ = false;
    bool measured_ = false;
    int shownSpeed_ = -1;
    int shownLeft_ = -1;
};

}  // namespace hh
