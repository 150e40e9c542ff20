#include "platform/ui/HoldButton.h"

#include "platform/Inspector.h"

namespace hh {

// Several fingers may rest on one control: it goes down with the first and up with the last.
void HoldButton::onPointerDown(const PointerEvent&) {
    if (pressCount() == 1) onDown.invoke();
}

void HoldButton::onPointerUp(const PointerEvent&) {
    if (pressCount() == 0) onUp.invoke();
}

void HoldButton::inspect(Inspector& in) {
    bool down = held();
    in.field("held", down);
}

}  // namespace hh
