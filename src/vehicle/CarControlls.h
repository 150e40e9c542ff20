// The vehicle controller on the level object "Cars": picks the selected truck, wires its body, wheels
// and wheel joints, applies the per-truck tuning tables, and turns the driving controls into wheel
// torque, body drag and tilt in every physics step. It also owns the truck's sounds, lights, effects,
// the take-mission start-up, the level-complete fireworks and the overheating engine.
// ("CarControlls" and the odd field spellings are the game's own names.)
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {
class Inspector;
class GameObject;
class Rigidbody;
class WheelJoint;
class CircleCollider;
class EdgeCollider;
class AudioSource;
class AudioClip;
class Animator;
class Image;
class SpriteRenderer;
}  // namespace hh
class CunterSpeed;
class ADDWheel;
class wheeloncollision;
class Car_part_explosion;
class LevelsEnvaroment;
class Score0;
class SAVEandLOAD;
class GameOver;
class Timer;
class CarBodycollisioHit;
class Movebutton;

class CarControlls : public hh::Component {
public:
    using Clip = std::shared_ptr<const hh::AudioClip>;

    CarControlls();

    // ---- References to other components ----
    CunterSpeed* cunterSpeed = nullptr;                // "cunterSpeed01", at start
    ADDWheel* addWheel = nullptr;                      // the long trucks' extra axles
    ::wheeloncollision* wheeloncollision = nullptr;    // on "front_wheel", at start
    Car_part_explosion* car_Part_Explosion = nullptr;  // child 0 of the selected truck
    LevelsEnvaroment* levelsEnvaroment = nullptr;      // "earthAndSkyAllLevel", at start
    Score0* score = nullptr;
    SAVEandLOAD* saveAndLoad = nullptr;
    GameOver* gameOver = nullptr;
    Timer* timer = nullptr;
    CarBodycollisioHit* carBodycollisioHit = nullptr;  // on the body, at start
    Movebutton* movebutton = nullptr;

    // ---- Drive and truck parameters (most set by the tuning tables) ----
    float maxCarSpeed = 0;
    float maxAddForce = 0;
    float addForceX = 0;
    float speedforward = 10;
    float speedforwardstorge = 0;
    float speedback = 937.5f;
    float speedbackStorge = 0;
    float aboveMaxSpeed = 0;
    float carDrag = 0;
    float rotationSpeed = 400;
    float maxCunterSpeed = 0;
    float tankCarCapacity = 0;
    float subFuelCar = 0;
    float priceFor1LierFuel = 0;
    float maxHealthCar = 10;
    int tiresNumber = 0;
    float subGraftyWheel = 0;
    // Ride-height shift from the transmission and its full value.
    float carTranss = 0;
    float maxTransCar = 0;

    // ---- Physics parts ----
    hh::Rigidbody* rb = nullptr;
    hh::Rigidbody* rbFrontWheel = nullptr;
    hh::Rigidbody* rbBackWheel = nullptr;
    hh::Rigidbody* rbBackWheel2 = nullptr;
    hh::WheelJoint* frontWheelJoint = nullptr;
    hh::WheelJoint* backWheelJoint = nullptr;
    hh::WheelJoint* backWheelJoint2 = nullptr;
    hh::GameObject* frontWheel = nullptr;
    hh::GameObject* backWheel = nullptr;
    hh::CircleCollider* frontWheelCircle2d = nullptr;
    hh::CircleCollider* backWheelCircle2d = nullptr;
    hh::EdgeCollider* bodyCarExident = nullptr;
    hh::GameObject* bodyCar = nullptr;
    hh::GameObject* carNameSelected = nullptr;

    // ---- Input state ----
    bool input_Totch_or_Keybord = false;
    float movement = 0;
    float rotationpos = 0;
    float rotationneg = 0;

    // ---- Flags ----
    bool speed = true;
    bool takeMission = false;
    bool takeMission2 = true;
    bool engineHot = false;
    bool ledLightBool = false;
    bool carStarSound1 = true;
    // Set by the finish rule once the mission's result is in.
    bool yourFree = false;

    // ---- Scene objects and effects ----
    hh::GameObject* takeMissionPanel = nullptr;
    hh::Animator* hidetakeMissionPanelAnim = nullptr;
    hh::GameObject* takeMissioneffect1 = nullptr;
    hh::GameObject* takeMissioneffect = nullptr;
    hh::GameObject* nextLevelButton = nullptr;
    hh::GameObject* buttonObj = nullptr;
    hh::GameObject* smokeIngine = nullptr;
    hh::GameObject* ledBackLight0 = nullptr;
    hh::GameObject* ledBackLight2 = nullptr;
    hh::GameObject* ledLightfront = nullptr;
    hh::Image* ledIconIncunter = nullptr;
    hh::Animator* missionComplate = nullptr;
    hh::GameObject* hardSkeedAll = nullptr;
    hh::GameObject* smallSkeedAll = nullptr;
    hh::GameObject* smallSkeed2All = nullptr;
    hh::GameObject* wheelSmokeBackAll = nullptr;
    hh::GameObject* wheelSmokeForwardAll = nullptr;
    hh::Vec3 hardSkidObjectGet;
    hh::Vec3 SmallSkid2ObjectGet;
    hh::Vec3 subVector;

    // ---- Per-truck look ----
    // car01..car10, then car00 (never selected).
    std::vector<hh::GameObject*> activeCar;
    // One sprite renderer per tyre, tire01..tire10.
    std::vector<hh::SpriteRenderer*> carTiresTires;
    hh::SpriteRenderer* carTires = nullptr;
    hh::Color carColors{1, 1, 1, 1};
    hh::SpriteRenderer* body2 = nullptr;

    // ---- Sounds ----
    hh::AudioSource* carStarEngineSound = nullptr;
    hh::AudioSource* carIdelSound = nullptr;
    hh::AudioSource* carMoveSound = nullptr;
    hh::AudioSource* carMoveBackSound = nullptr;
    hh::AudioSource* carEndMoveSound = nullptr;
    hh::AudioSource* skeedSound = nullptr;
    hh::AudioSource* hotEngineSound = nullptr;
    hh::AudioSource* hornSound = nullptr;
    hh::AudioSource* fireWorkSound = nullptr;
    hh::AudioSource* buttonSound = nullptr;
    hh::AudioSource* fuelIsOutSound = nullptr;
    hh::AudioSource* crashCarBigSound = nullptr;
    hh::AudioSource* crashWheelSmall = nullptr;
    hh::AudioSource* driverNeakBroken = nullptr;
    hh::AudioSource* gameOverSound = nullptr;
    hh::AudioSource* fuelSound = nullptr;
    hh::AudioSource* cunterSound = nullptr;
    hh::AudioSource* faillingItemSound = nullptr;
    hh::AudioSource* WheelEatingitemSound = nullptr;
    std::vector<Clip> starEngineClip;
    std::vector<Clip> moveClip;
    std::vector<Clip> endMoveClip;
    std::vector<Clip> carIdileClip;
    // Entry 0 wheel-spin at start-off, entry 1 braking skid.
    std::vector<Clip> hardSkid;

    void inspect(hh::Inspector& in) override;
    // ---- Engine hooks ----
    void onStart() override;
    void onFrame() override;
    void onFixedStep() override;

    // ---- Operations ----
    void starTransactions();
    hh::Routine StarGame();
    hh::Routine TakeMission();
    void FireWork0();
    hh::Routine FireWork();
    void EngineHoot();
    hh::Routine EngineHot();
    void ButtonLed();
    void ledColorChinge();
    void FuelIsOut();
    // Per-truck set-up from the tuning tables.
    void ActiveCar2();
    void ActiveCar1();
    void GetTiresCar();
    void GetColorCar();
    void WheelCollider2d();

    // The selected truck's index 0..9, or -1 when none is selected.
    int selectedIndex() const { return selected_; }
    // The tyre class of `tiresNumber`: 0 (A: up to 4), 1 (B: 5 to 7) or 2 (C: 8 and above).
    int tyreClass() const;

private:
    // The tyre lookup of the start-up: tiresNumber and subGraftyWheel from the fitted tyre key.
    void lookUpTyre();
    // Steps 1..13 of the start-up; false stops it where a part is missing.
    bool startUp();
    std::string selectionEntry(size_t index) const;

    int selected_ = -1;
    int tyreRow_ = -1;  // the fitted tyre's row of the tyre table, -1 when its key matched none
};
