#include "platform/ui/ControlBinding.h"

#include <algorithm>

#include "platform/EnabledList.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Inspector.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"

namespace hh {
namespace {

// Whether a finger could press the control: drawn (not fully see-through), taking input, and not
// behind an open modal panel (the input's own overlay aside).
bool pressable(Selectable& s) {
    if (!s.isInteractable()) return false;
    float alpha = CanvasGroup::alphaOf(*s.gameObject);
    const BindingInput* input = ControlBinding::input;
    return alpha > 0 && UiLayout::reachable(s, input ? input->overlay() : nullptr);
}

PointerEvent centre(Selectable& s) {
    PointerEvent e;
    e.pointerId = ControlBinding::kBindingPointer;
    Affine2 m;
    UiRect r;
    if (UiLayout::resolve(*s.gameObject, m, r)) e.canvasPosition = m.apply(r.center());
    return e;
}

}  // namespace

Selectable* ControlBinding::control() const {
    for (Selectable* s : gameObject->getComponents<Selectable>())
        if (s->enabled()) return s;
    return nullptr;
}

BindingInput* ControlBinding::input = nullptr;

namespace {
bool liveHeld(const ControlBinding& b) {
    for (Key k : b.keys)
        if (Input::key(k)) return true;
    for (GamepadButton g : b.buttons)
        if (Input::gamepadButton(g)) return true;
    for (const ControlBinding::Axis& a : b.axes)
        if (Input::gamepadAxis(a.axis) * a.direction >= a.threshold) return true;
    return false;
}
}  // namespace

bool ControlBinding::inputHeld() const {
    const bool live = liveHeld(*this);
    return input ? input->held(*this, live) : live;
}

bool ControlBinding::answers(GamepadButton b) const {
    if (std::find(buttons.begin(), buttons.end(), b) == buttons.end()) return false;
    Selectable* s = control();
    return s && pressable(*s);
}

void ControlBinding::release(bool click) {
    Selectable* s = pressed_;
    pressing_ = false;
    pressed_ = nullptr;
    if (!s || !Selectable::isLive(s)) return;
    bool wasPressed = s->isPressed();
    PointerEvent e = centre(*s);
    s->pointerUp(e);
    if (click && wasPressed && pressable(*s)) s->pointerClick(e);
}

void ControlBinding::onFrame() {
    bool held = inputHeld();
    if (pressing_) {
        // Let go, or the control went away or stopped taking input under the key: released, and
        // clicked only when let go over a control that still takes input, as a finger would be.
        if (!held || !pressed_ || !Selectable::isLive(pressed_) || !pressable(*pressed_)) {
            release(!held);
            wasHeld_ = held;
        }
        return;
    }
    // Only a fresh press presses: a key already held when the control appeared does not.
    if (!held || wasHeld_) {
        wasHeld_ = held;
        return;
    }
    wasHeld_ = true;
    Selectable* s = control();
    if (!s || !pressable(*s)) return;
    int before = s->pressCount();
    s->pointerDown(centre(*s));
    // A locked control takes the key without being pressed.
    if (Selectable::isLive(s) && s->pressCount() > before) {
        pressing_ = true;
        pressed_ = s;
    }
}

void ControlBinding::onEnable() {
    EnabledList<ControlBinding>::add(this);
    // A key held as the control appears does not press it until it is pressed again.
    wasHeld_ = inputHeld();
}

void ControlBinding::onDisable() {
    EnabledList<ControlBinding>::remove(this);
    if (pressing_) release(false);
}

void ControlBinding::inspect(Inspector& in) {
    in.field("pressing", pressing_);
    in.field("label", label);
}

const std::vector<ControlBinding*>& ControlBinding::all() {
    return EnabledList<ControlBinding>::all();
}

std::string ControlBinding::describe() const {
    std::string out;
    auto add = [&](std::string_view part) {
        if (!out.empty()) out += " / ";
        out += part;
    };
    for (Key k : keys)
        add(k == Key::Plus ? "+" : k == Key::Minus ? "-" : keyName(k));
    for (GamepadButton b : buttons)
        add(gamepadButtonName(b));
    for (const Axis& a : axes) {
        std::string name(gamepadAxisName(a.axis));
        if (a.axis == GamepadAxis::LeftY) name += a.direction > 0 ? " up" : " down";
        if (a.axis == GamepadAxis::LeftX) name += a.direction > 0 ? " right" : " left";
        add(name);
    }
    return out;
}

std::string ControlBinding::legend() {
    std::string out;
    for (const ControlBinding* b : all()) {
        if (!out.empty()) out += "\n";
        out += b->describe() + ": " + (b->label.empty() ? b->gameObject->name : b->label);
    }
    return out;
}

ControlBinding& bindControl(GameObject& control, std::initializer_list<Key> keys,
                            std::initializer_list<GamepadButton> buttons,
                            std::initializer_list<ControlBinding::Axis> axes) {
    auto* b = control.addComponent<ControlBinding>();
    b->keys = keys;
    b->buttons = buttons;
    b->axes = axes;
    return *b;
}

}  // namespace hh
