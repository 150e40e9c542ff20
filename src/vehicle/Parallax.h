// One background layer that follows a share of the camera's sideways motion and wraps around by its
// own width, so it never runs out. ("paralaxEffect" is the game's own spelling.)
#pragma once

#include "platform/Component.h"

namespace hh {
class GameObject;
}

class Parallax : public hh::Component {
public:
    hh::GameObject* cam = nullptr;
    // 0 moves with the world, 1 stays fixed on screen.
    float paralaxEffect = 0;
    float starPos = 0;
    float length = 0;

    void onStart() override;
    void onLateFrame() override;
};
