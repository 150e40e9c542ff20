// The distance meter on the truck body: a pair of leap-frogging trigger markers ("metrsSum" ahead,
// "metrsSub" behind) move the progress bar forward and back as the truck passes them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace hh {
class Inspector;
class GameObject;
class Image;
class Text;
class Collider;
}  // namespace hh
class SpriteShapScript;
class CarControlls;
class LevelsEnvaroment;

// The game's name for its distance meter.
class rangeKm : public hh::Component {
public:
    // The fields scenarios read.
    void inspect(hh::Inspector& in) override;

    SpriteShapScript* spriteShapScript = nullptr;
    CarControlls* carControll = nullptr;
    LevelsEnvaroment* levelsEnvaroment = nullptr;
    hh::GameObject* rangeMetrsSum = nullptr;
    hh::GameObject* rangeMetrsSub = nullptr;
    hh::Image* imageRangMetrs0 = nullptr;
    hh::Image* EdgeGround = nullptr;
    hh::Text* rangeText = nullptr;
    // The road's length, set by the road generator.
    float MaxRangeRoad = 0;
    // Bar progress per road unit, set by the road generator.
    float AddRange = 0;
    // Markers passed forward minus markers passed back.
    float i = 0;

    void onCreate() override;
    void onStart() override;
    void onTriggerEnter(hh::Collider* other) override;

    // The marker rule for a trigger of this name (what a contact with it does).
    void MarkerPassed(const std::string& name);

private:
    hh::Routine greenFlash();
    hh::Routine redFlash();
    void moveMarkers(float dx);
    int32_t pointf = 0;
    bool chang_Color_bool1 = false;
    bool chang_Color_bool2 = false;
};
