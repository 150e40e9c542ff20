// Settings for a whole UI subtree: its alpha multiplies every graphic under it; when not interactable
// no control under it takes input; when it does not block raycasts pointers pass through it.
#pragma once

#include "platform/Component.h"

namespace hh {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the groups above this one from applying.
    bool ignoreParentGroups = false;

    // The product of the active group alphas from `object` up to its canvas.
    static float alphaOf(const GameObject& object);
    // Whether the groups from `object` up allow input.
    static bool allowsInput(const GameObject& object);
};

}  // namespace hh
