// A button: a press and release over it while it is interactable runs the click listeners.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace hh {

class Button : public Selectable {
public:
    UiEvent<> onClick;
    // Runs the listeners as a click does, whether or not the button is interactable (game code and
    // scenes invoke buttons this way).
    void click() { onClick.invoke(); }
    void pointerClick(const PointerEvent& e) override;
};

}  // namespace hh
