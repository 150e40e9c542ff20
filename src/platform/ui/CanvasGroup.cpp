/*
 * Walks from an object up through its parents, combining the enabled groups on the way.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/GameObject.h"

namespace hh {

float CanvasGroup::alphaOf(const GameObject& object) {
    float a = 1;
    for (const GameObject* o = &object; o; o = o->parent()) {
        auto* g = o->getComponent<CanvasGroup>();
        // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk.
        if (!g || !g->enabled()) continue;
        a *= g->alpha;
        if (g->ignoreParentGroups) break;
    }
    return a;
}

bool CanvasGroup::allowsInput(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        auto* g = o->getComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        // Tested before ignoreParentGroups, so a group cut off from its parents still blocks
        // input.
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

}  // namespace hh
