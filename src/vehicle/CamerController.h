// A keyboard test camera: moves its object along x with the Right and Left keys, within two limits.
// ("CamerController" is the game's own name.)
#pragma once

#include "platform/Component.h"

class CamerController : public hh::Component {
public:
    float speed = 10;
    float clampLeft = -1000;
    float clampRight = 1000;

    void onFrame() override;
};
