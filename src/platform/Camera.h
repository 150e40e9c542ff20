// The world camera: an orthographic view centred on its object's position. The renderer draws the
// world through the main camera; a follow camera that is switched on moves it and sets its size.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {

class Camera : public Component {
public:
    // Half the visible height, in world units.
    float orthographicSize = 5;
    Color backgroundColor{0.47f, 0.75f, 0.94f, 1};

    // The camera the world is drawn through: the most recently enabled one that is still enabled.
    static Camera* main();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace hh
