/*
 * Turns keys, gamepad buttons and pointers into calls on `Selectable`. Keys are routed first, so a
 * pointer press in the same frame has the last word on the focus. Key presses go to the focused
 * control, while pointer presses stay in `held_` by pointer id until release. Controls can vanish
 * between frames or inside a handler, so the stored pointers are checked with `Selectable::isLive`
 * before they are used. The automation methods bypass this routing and call the control directly.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ControlBinding.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"

namespace hh {
namespace {

// The first enabled control wins; whether its object is active is left to the callers.
Selectable* controlOf(GameObject& object) {
    for (Selectable* s : object.getComponents<Selectable>())
        if (s->enabled()) return s;
    return nullptr;
}

// The centre of the control's rectangle, in canvas units.
PointerEvent centreEvent(GameObject& object, int pointer) {
    PointerEvent e;
    e.pointerId = pointer;
    Affine2 m;
    UiRect r;
    // Without a canvas above the object the position keeps its default.
    if (UiLayout::resolve(object, m, r)) e.canvasPosition = m.apply(r.center());
    return e;
}

bool under(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    engine_.automation = this;
}

UiSystem::~UiSystem() {
    // If something else has taken the slot since, it is left in place.
    if (engine_.automation == this) engine_.automation = nullptr;
}

void UiSystem::frameEnd() {
    routeKeys();
    routePointers();
}

// `focused_` may point to a control that is gone; reading it through here gives null instead.
Selectable* UiSystem::focused() const {
    return Selectable::isLive(focused_) ? focused_ : nullptr;
}

void UiSystem::focus(Selectable* s) {
    if (Selectable* old = focused()) {
        // Moving the focus during a press releases the old control without a click.
        if (keyPressing_) old->pointerUp(centreEvent(*old->gameObject, kKeyboardPointer));
        old->setSelected(false);
    }
    keyPressing_ = false;
    padPressing_ = false;
    focused_ = s;
    if (s) s->setSelected(true);
}

Selectable* UiSystem::neighbour(int step) const {
    // The controls a finger could press, in drawing order: taking input, drawn (not an invisible
    // button), and not behind an open modal panel.
    std::vector<Selectable*> order;
    // Each candidate starts another walk of the canvases in `reachable`, so this is costly;
    // `routeKeys` calls it just when a focus key goes down.
    UiLayout::forEach([&](const UiElement& e) {
        if (focusRoot && !under(*e.object, *focusRoot)) return;
        for (Selectable* s : e.object->getComponents<Selectable>())
            if (s->isInteractable() && e.alpha > 0 && UiLayout::drawn(*s) && UiLayout::reachable(*s))
                order.push_back(s);
    });
    // The caller passes this null on to `focus`, which clears the focus.
    if (order.empty()) return nullptr;
    auto it = std::find(order.begin(), order.end(), focused());
    // With nothing focused, or the focused control no longer eligible, going forward starts at the
    // first control and going back at the last.
    if (it == order.end()) return step > 0 ? order.front() : order.back();
    auto n = static_cast<long>(order.size());
    // Adding `n` keeps the sum from going negative. With four controls, a step of -1 from index 0
    // gives (0 - 1 + 4) % 4 = 3, and +1 from index 3 gives 8 % 4 = 0.
    long at = (static_cast<long>(it - order.begin()) + step % n + n) % n;
    return order[static_cast<size_t>(at)];
}

namespace {

// Whether a control on screen is bound to the gamepad button: the binding has it then, not the focus.
bool boundOnScreen(GamepadButton b) {
    for (const ControlBinding* binding : ControlBinding::all())
        if (binding->answers(b)) return true;
    return false;
}

}  // namespace

void UiSystem::routeKeys() {
    // A focused control that stops taking input, or that a modal panel now covers, loses the focus.
    if (focused_ && (!focused() || !focused_->isInteractable() || !UiLayout::reachable(*focused_))) {
        focused_ = nullptr;
        keyPressing_ = false;
        padPressing_ = false;
    }
    bool back = Input::gamepadButtonDown(GamepadButton::DpadUp) ||
                Input::gamepadButtonDown(GamepadButton::DpadLeft) ||
                (Input::keyDown(Key::Tab) && Input::key(Key::Shift));
    bool next = Input::gamepadButtonDown(GamepadButton::DpadDown) ||
                Input::gamepadButtonDown(GamepadButton::DpadRight) ||
                (Input::keyDown(Key::Tab) && !Input::key(Key::Shift));
    // Both directions in the same frame cancel out and leave the focus where it is.
    if (back != next) focus(neighbour(next ? 1 : -1));
    Selectable* s = focused();
    if (!s) return;
    if (Input::keyDown(Key::Escape)) {
        // Clearing the focus also releases a press in progress, without a click.
        focus(nullptr);
        return;
    }
    PointerEvent e = centreEvent(*s->gameObject, kKeyboardPointer);
    if (!keyPressing_) {
        bool byKey = Input::keyDown(Key::Return) || Input::keyDown(Key::Space);
        // The keyboard has precedence when both go down in the same frame, so one source owns the
        // press.
        bool byPad =
            !byKey && Input::gamepadButtonDown(GamepadButton::South) && !boundOnScreen(GamepadButton::South);
        if (byKey || byPad) {
            keyPressing_ = true;
            padPressing_ = byPad;
            s->pointerDown(e);
        }
    }
    // The press lasts as long as the source that began it is held: letting go of Return does not
    // end a press made with the pad.
    bool held = padPressing_ ? Input::gamepadButton(GamepadButton::South)
                             : Input::key(Key::Return) || Input::key(Key::Space);
    if (keyPressing_ && !held) {
        keyPressing_ = false;
        padPressing_ = false;
        // Read before `pointerUp`, because the release ends the press. A control that lost its
        // press in the meantime gets no click.
        bool wasPressed = s->isPressed();
        s->pointerUp(e);
        if (wasPressed) s->pointerClick(e);
    }
    if (Input::keyDown(Key::Left)) s->keyStep(-1);
    if (Input::keyDown(Key::Right)) s->keyStep(1);
}

Selectable* UiSystem::heldBy(int pointerId) const {
    // A pointer whose control has gone counts as holding nothing.
    for (const auto& [id, s] : held_)
        if (id == pointerId && Selectable::isLive(s)) return s;
    return nullptr;
}

void UiSystem::routePointers() {
    // Controls that went away while held are forgotten.
    std::erase_if(held_, [](const auto& h) { return !Selectable::isLive(h.second); });
    bool mouseSeen = false;
    for (const Pointer& p : Input::pointers()) {
        PointerEvent e{p.id, Canvas::screenToCanvas(p.position)};
        if (p.pressedThisFrame) {
            if (focused()) focus(nullptr);  // a finger or the mouse takes over from the keyboard
            Selectable* s = UiLayout::controlAt(e.canvasPosition);
            // A new press drops whatever this id still held, so an id has at most one entry.
            std::erase_if(held_, [&](const auto& h) { return h.first == p.id; });
            if (s) {
                // A locked control takes the finger without being pressed: that finger then holds
                // nothing, so lifting it cannot release or click what other fingers press later.
                int before = s->pressCount();
                s->pointerDown(e);
                // `pointerDown` runs the control's handlers, which may destroy it, so it must be
                // checked again before its count is read.
                if (Selectable::isLive(s) && s->pressCount() > before) held_.emplace_back(p.id, s);
            }
        } else if (p.down) {
            if (Selectable* s = heldBy(p.id)) s->pointerDrag(e);
        }
        // Not an `else` of the press branch: a tap that begins and ends within one frame is
        // pressed, released and clicked here.
        if (p.releasedThisFrame) {
            Selectable* s = heldBy(p.id);
            // The entry goes before the handlers run, so `heldBy` no longer reports the control
            // during its own release or click.
            std::erase_if(held_, [&](const auto& h) { return h.first == p.id; });
            if (s) {
                bool wasPressed = s->isPressed();
                s->pointerUp(e);
                // Sliding off the control before lifting cancels the click but still releases it,
                // and so does another control now lying on top.
                if (wasPressed && UiLayout::controlAt(e.canvasPosition) == s) s->pointerClick(e);
            }
        }
        // Hover is refreshed while pointer 0 is up, so dragging does not change it.
        if (p.id == 0 && !p.down) {
            mouseSeen = true;
            Selectable* over = UiLayout::controlAt(e.canvasPosition);
            if (over != hovered_) {
                if (Selectable::isLive(hovered_)) hovered_->setHovered(false);
                hovered_ = over;
                if (hovered_) hovered_->setHovered(true);
            }
        }
    }
    (void)mouseSeen;
    // Tints run on the unscaled clock, so slowing or stopping game time does not hold them up.
    float dt = static_cast<float>(engine_.clock.unscaledDelta);
    for (Selectable* s : Selectable::all())
        s->updateTint(dt);
}

std::string UiSystem::click(GameObject& object) {
    // The whole sequence runs in one call, and what lies above the control is not checked, so a
    // covered control is clicked as well. A returned text gives the reason for a refusal.
    Selectable* s = controlOf(object);
    if (!s) return "it has no control";
    if (!object.activeInHierarchy()) return "it is not visible";
    if (!s->isInteractable()) return "it is not interactable";
    PointerEvent e = centreEvent(object, kAutomationPointer);
    s->pointerDown(e);
    s->pointerUp(e);
    s->pointerClick(e);
    return {};
}

std::string UiSystem::press(GameObject& object, bool down) {
    Selectable* s = controlOf(object);
    if (!s) return "it has no control";
    PointerEvent e = centreEvent(object, kAutomationPointer);
    if (down) {
        if (!object.activeInHierarchy()) return "it is not visible";
        if (!s->isInteractable()) return "it is not interactable";
        s->pointerDown(e);
        return {};
    }
    // A release needs nothing but a held control, so one that was hidden or locked during the
    // press can still be let go.
    if (!s->isPressed()) return "it is not held";
    s->pointerUp(e);
    return {};
}

std::optional<bool> UiSystem::interactable(GameObject& object) {
    Selectable* s = controlOf(object);
    if (!s) return std::nullopt;
    // A control that is not in the scene's active tree takes no input, whatever its own flag says.
    return s->interactable && CanvasGroup::allowsInput(object) && object.activeInHierarchy();
}

std::optional<bool> UiSystem::visible(GameObject& object) {
    // A disabled graphic is not drawn: the object shows through its first enabled graphic, if any.
    std::vector<Graphic*> graphics = object.getComponents<Graphic>();
    // An object with neither a graphic nor a `RectTransform` is not UI, and the question has no
    // answer for it.
    bool ui = !graphics.empty() || object.getComponent<RectTransform>();
    if (!ui) return std::nullopt;
    if (!object.activeInHierarchy()) return false;
    Graphic* g = nullptr;
    for (Graphic* each : graphics)
        if (each->enabled()) {
            g = each;
            break;
        }
    if (!graphics.empty() && !g) return false;
    float alpha = CanvasGroup::alphaOf(object);
    // `controlAlpha` is what a `Toggle` sets to 0 on its mark while off, so that mark reports as
    // not visible even with an opaque colour.
    if (g) alpha *= g->color.a * g->controlAlpha;
    return alpha > 0;
}

}  // namespace hh
