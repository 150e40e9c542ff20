/*
 * Keeps a value and a handle size, both from 0 to 1, and lays the handle out by moving its anchors
 * along the track. Presses, drags and key steps all end in setValue, which stores the value and
 * moves the handle before telling the listeners. A drag relies on the grab offset that the press
 * before it recorded.
 */
#include "platform/ui/Scrollbar.h"
#include "platform/Prefab.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace hh {

void Scrollbar::setValue(float v) {
    if (std::isnan(v)) v = 0;
    v = clamp01(v);
    if (v == value_) {
        updateVisuals();
        return;
    }
    value_ = v;
    updateVisuals();
    onValueChanged.invoke(value_);
}

void Scrollbar::setSize(float s) {
    size_ = std::isnan(s) ? 0 : clamp01(s);
    updateVisuals();
}

void Scrollbar::updateVisuals() {
    if (!handleRect) return;
    // The value spans only the track the handle leaves free: size 0.2 and value 0.5 put it from
    // 0.4 to 0.6.
    float lo = value_ * (1 - size_), hi = lo + size_;
    if (direction == Direction::LeftToRight) {
        handleRect->anchorMin = {lo, 0};
        handleRect->anchorMax = {hi, 1};
    } else {
        handleRect->anchorMin = {0, lo};
        handleRect->anchorMax = {1, hi};
    }
}

void Scrollbar::onStart() {
    updateVisuals();
}

// The value that puts the handle's centre (less where it was grabbed) at the point.
float Scrollbar::valueAt(Vec2 p) const {
    Affine2 m;
    UiRect r;
    if (!UiLayout::resolve(*gameObject, m, r)) return value_;
    Vec2 local = m.inverse().apply(p);
    float along = direction == Direction::LeftToRight ? (r.w > 0 ? (local.x - r.x) / r.w : 0)
                                                      : (r.h > 0 ? (local.y - r.y) / r.h : 0);
    float travel = 1 - size_;
    // A handle filling the track has no travel, and dividing by it would fail.
    if (travel <= 0) return 0;
    return (along - grab_ - size_ / 2) / travel;
}

void Scrollbar::onPointerDown(const PointerEvent& e) {
    // Grabbing the handle keeps the offset; a press on the track jumps the handle there.
    grab_ = 0;
    // This needs grab_ at 0, since valueAt subtracts it. With size 0.2 and value 0.5, a press at
    // 0.55 of the track gives 0.5625, an offset of 0.05, so the drag below yields 0.5 again and
    // the handle stays put.
    float at = valueAt(e.canvasPosition);
    float offset = (at - value_) * (1 - size_);
    if (std::abs(offset) <= size_ / 2) grab_ = offset;
    pointerDrag(e);
}

void Scrollbar::pointerDrag(const PointerEvent& e) {
    if (!isInteractable() || !isPressed()) return;
    setValue(valueAt(e.canvasPosition));
}

void Scrollbar::keyStep(int sign) {
    if (!isInteractable()) return;
    setValue(value_ + 0.1f * static_cast<float>(sign));
}

void Scrollbar::remapReferences(const CopyMap& map) {
    Selectable::remapReferences(map);
    handleRect = map(handleRect);
}

}  // namespace hh
