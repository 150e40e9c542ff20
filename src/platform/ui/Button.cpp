#include "platform/ui/Button.h"

namespace hh {

void Button::pointerClick(const PointerEvent&) {
    if (!isInteractable()) return;
    onClick.invoke();
}

}  // namespace hh
