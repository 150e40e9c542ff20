#include "level/StatePanels.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"

void StatePanels::onLateFrame() {
    if (!animator || animator->currentState() == shown_) return;
    shown_ = animator->currentState();
    // A panel listed under several states shows when any of them is the current one.
    bool any = false;
    for (const Entry& e : panels) {
        if (!e.panel) continue;
        bool on = false;
        for (const Entry& other : panels)
            on = on || (other.panel == e.panel && other.state == shown_);
        any = any || on;
        e.panel->setActive(on);
    }
    if (shared) shared->setActive(any);
}
