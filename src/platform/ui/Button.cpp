/*
 * Reports a click to any tap first, then runs listeners if interactable.
 */
#include "platform/ui/Button.h"

namespace hh {

void Button::pointerClick(const PointerEvent& e) {
    if (tap) tap->controlEvent(*this, ControlTap::Kind::Click, e);
    if (!isInteractable()) return;
    onClick.invoke();
}

}  // namespace hh
