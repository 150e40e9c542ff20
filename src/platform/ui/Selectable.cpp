/*
 * Counts the pointers holding a control, derives its state from that count and a few flags, and
 * fades a graphic's tint to match. Presses and releases enter through pointerDown and pointerUp,
 * which report to the tap, adjust the count and then call the hook a derived control overrides.
 * The state is worked out on request, so a change shows only when updateTint next runs.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/EnabledList.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Prefab.h"
#include "platform/ui/CanvasGroup.h"

namespace hh {
const std::vector<Selectable*>& Selectable::all() {
    return EnabledList<Selectable>::all();
}

bool Selectable::isLive(const Selectable* s) {
    return EnabledList<Selectable>::contains(s);
}

void Selectable::onEnable() {
    EnabledList<Selectable>::add(this);
}

void Selectable::remapReferences(const CopyMap& map) {
    targetGraphic = map(targetGraphic);
}

void Selectable::onDisable() {
    EnabledList<Selectable>::remove(this);
    // The count is cleared without calling onPointerUp; a release arriving later finds 0 and goes
    // no further than the tap.
    pressCount_ = 0;
    hovered_ = false;
    selected_ = false;
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::allowsInput(*gameObject);
}

Selectable::State Selectable::state() const {
    // The order sets the priority: a control that stops being interactable while held shows as
    // disabled, not pressed.
    if (!isInteractable()) return State::Disabled;
    if (pressCount_ > 0) return State::Pressed;
    if (hovered_ || selected_) return State::Highlighted;
    return State::Normal;
}

ControlTap* Selectable::tap = nullptr;

void Selectable::pointerDown(const PointerEvent& e) {
    // The tap comes before the check, so it also hears presses the control refuses.
    if (tap) tap->controlEvent(*this, ControlTap::Kind::Down, e);
    if (!isInteractable()) return;
    // Counted before the hook runs, so an override sees its own press: HoldButton tests for 1 here
    // and for 0 on release.
    ++pressCount_;
    onPointerDown(e);
}

void Selectable::pointerUp(const PointerEvent& e) {
    if (tap) tap->controlEvent(*this, ControlTap::Kind::Up, e);
    // Interactability is not tested here, so a control turned off while held can still be let go.
    if (pressCount_ == 0) return;
    --pressCount_;
    onPointerUp(e);
}

Graphic* Selectable::graphic() const {
    if (targetGraphic) return targetGraphic;
    return gameObject ? gameObject->getComponent<Graphic>() : nullptr;
}

void Selectable::updateTint(float dt) {
    Graphic* g = graphic();
    if (!g) return;
    Color target;
    switch (state()) {
        case State::Normal:
            target = normalColor;
            break;
        case State::Highlighted:
            target = highlightedColor;
            break;
        case State::Pressed:
            target = pressedColor;
            break;
        case State::Disabled:
            target = disabledColor;
            break;
    }
    target = {std::min(1.0f, target.r * colorMultiplier), std::min(1.0f, target.g * colorMultiplier),
              std::min(1.0f, target.b * colorMultiplier), std::min(1.0f, target.a * colorMultiplier)};
    if (!tintStarted_ || fadeDuration <= 0) {
        tint_ = target;
        fadeFrom_ = fadeTo_ = target;
        tintStarted_ = true;
    } else {
        // A new state colour starts a fade from wherever the tint is now; the fade runs evenly and
        // lands on the colour once fadeDuration has passed.
        if (!(target == fadeTo_)) {
            fadeFrom_ = tint_;
            fadeTo_ = target;
            fadeElapsed_ = 0;
        }
        // Capping the elapsed time keeps u at 1 or below. With a duration of 0.1, a step of 0.025
        // moves the tint a quarter of the way.
        fadeElapsed_ = std::min(fadeDuration, fadeElapsed_ + dt);
        float u = fadeElapsed_ / fadeDuration;
        tint_ = u >= 1 ? target
                       : Color{lerp(fadeFrom_.r, target.r, u), lerp(fadeFrom_.g, target.g, u),
                               lerp(fadeFrom_.b, target.b, u), lerp(fadeFrom_.a, target.a, u)};
    }
    g->tint = tint_;
}

}  // namespace hh
