#include "level/StatePanels.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"

void StatePanels::onLateFrame() {
    if (!animator || animator->currentState() == shown_) return;
    shown_ = animator->currentState();
    bool any = false;
    for (const Entry& e : panels) {
        const bool on = e.state == shown_;
        any = any || on;
        if (e.panel) e.panel->setActive(on);
    }
    if (shared) shared->setActive(any);
}
