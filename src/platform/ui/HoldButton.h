// A control held down by a finger: pedals and tilt buttons. It reports the pointer going down on it
// and coming up (wherever the finger is released).
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace hh {

class HoldButton : public Selectable {
public:
    UiEvent<> onDown;
    UiEvent<> onUp;
    bool held() const { return isPressed(); }
    void inspect(Inspector& in) override;

protected:
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
};

}  // namespace hh
