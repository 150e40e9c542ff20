// The level's set-up: the stage title and its fade, the chosen cargo truck's load and the cargo it
// must deliver, the three edge colliders that follow the ground (truck body, wheels, cargo-loss line)
// and the cargo panel's verdict ("Perfect !", "acceptable !", "Rejected !").
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {
class Inspector;
class GameObject;
class Text;
class Image;
class EdgeCollider;
class BoxCollider;
}  // namespace hh
class SAVEandLOAD;
class CarControlls;
class CameraController;
class Movebutton;

// The game's name for the level environment (the spelling is the game's own).
class LevelsEnvaroment : public hh::Component {
public:
    // The fields scenarios read.
    void inspect(hh::Inspector& in) override;

    CarControlls* carControll = nullptr;
    SAVEandLOAD* saveAndLoad = nullptr;
    CameraController* camcontroll = nullptr;
    hh::GameObject* AllEnvaroment = nullptr;
    hh::GameObject* earth = nullptr;
    hh::GameObject* StageTextObj = nullptr;
    hh::Text* StageText0 = nullptr;
    hh::GameObject* LoadedCar03 = nullptr;
    hh::GameObject* LoadedCar06 = nullptr;
    hh::GameObject* LoadedCar09 = nullptr;
    hh::GameObject* LoadedCar10 = nullptr;
    hh::GameObject* hagezCar10 = nullptr;
    hh::EdgeCollider* bodyCollisionColl = nullptr;
    hh::EdgeCollider* wheelCollisionColl = nullptr;
    hh::EdgeCollider* loadedColl = nullptr;
    hh::BoxCollider* flag = nullptr;
    hh::Text* totalItemText = nullptr;
    hh::Text* currentItemText = nullptr;
    hh::Text* statusText = nullptr;
    hh::Image* iconLoadedFill0 = nullptr;
    hh::Image* EdgeGroundCuner = nullptr;
    hh::Color gree{0.25f, 1, 0.1f, 1};
    hh::Color yallo{1, 0.8f, 0.1f, 1};
    int32_t allBoxs = 0;

    void onCreate() override;
    void onStart() override;

    // Re-evaluates the cargo verdict; the cargo items call it each time one is lost.
    void OnValueChnged();
    // Runs the stage routine again.
    void StageTextE();
    // Copies the ground line into the three colliders and wires them into the collision handlers.
    void UpdateCollider();
    // The same copy without the wiring.
    void UpdateOneColl();

    // Required cargo of a cargo truck in a level (1..12), or -1 for the other trucks.
    static int requiredCargo(const std::string& truck, int level);
    // 1..12 for "Level (01)".."Level (12)", else 0.
    static int levelNumber(const std::string& levelName);
    // The ten characters of a level key after the truck identifier ("" when too short).
    static std::string levelNameOf(const std::string& levelKey);

private:
    hh::Routine StageTextE0();
    hh::Routine lateStar();
    hh::Routine a();
    // A rejected load: the forward pedal lets go and the truck and its wheels drag to a stop.
    void RejectedLoad();
    // Hands the body and wheel contact lines to the truck's collision handlers.
    void wire();
    bool onceStar = true;
    float lastValue = 0;
};
