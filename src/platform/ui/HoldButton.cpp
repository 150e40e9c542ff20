#include "platform/ui/HoldButton.h"

namespace hh {

// Several fingers may rest on one control: it goes down with the first and up with the last.
void HoldButton::onPointerDown(const PointerEvent&) {
    if (pressCount() == 1) onDown.invoke();
}

void HoldButton::onPointerUp(const PointerEvent&) {
    if (pressCount() == 0) onUp.invoke();
}

}  // namespace hh
