/*
 * Holds a number within a range and mirrors it in the anchors of a fill bar and a knob. Pointer,
 * keyboard and range changes all pass through setValue, which sanitizes, stores, updates the
 * visuals and then notifies, so a listener reads the new value. A press is handled as a drag,
 * which works because Selectable has already counted it when the hook runs.
 */
#include "platform/ui/Slider.h"

#include "platform/Prefab.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace hh {

float Slider::sanitize(float v) const {
    if (std::isnan(v)) v = min_;
    // Min first, then max: a range set the wrong way round ends at min.
    if (v < min_)
        v = min_;
    else if (v > max_)
        v = max_;
    // Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    if (whole_) v = std::nearbyint(v);  // the default rounding mode rounds half to even
    return v;
}

void Slider::setValue(float v) {
    float s = sanitize(v);
    if (s == value_) {
        updateVisuals();
        return;
    }
    value_ = s;
    updateVisuals();
    onValueChanged.invoke(value_);
}

void Slider::setMinValue(float v) {
    min_ = v;
    setValue(value_);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    setValue(value_);
}

void Slider::setWholeNumbers(bool whole) {
    whole_ = whole;
    setValue(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (max_ == min_) return 0;
    return clamp01((value_ - min_) / (max_ - min_));
}

void Slider::setNormalizedValue(float t) {
    setValue(lerp(min_, max_, clamp01(t)));
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0, 0};
        fillRect->anchorMax = {t, 1};
    }
    if (handleRect) {
        // Both horizontal anchors share one point, so the knob keeps its own width, while the fill
        // above stretches from the left edge.
        handleRect->anchorMin = {t, 0};
        handleRect->anchorMax = {t, 1};
    }
}

void Slider::onStart() {
    updateVisuals();
}

void Slider::onPointerDown(const PointerEvent& e) {
    pointerDrag(e);
}

void Slider::pointerDrag(const PointerEvent& e) {
    if (!isInteractable() || !isPressed()) return;
    Affine2 m;
    UiRect r;
    if (!UiLayout::resolve(*gameObject, m, r) || r.w <= 0) return;
    Vec2 local = m.inverse().apply(e.canvasPosition);
    // Measured from the rectangle's left edge: with x -50 and width 200, a local x of 0 gives
    // 0.25.
    setNormalizedValue((local.x - r.x) / r.w);
}

void Slider::keyStep(int sign) {
    if (!isInteractable()) return;
    // A range of 0 to 50 moves by 5 a step, or by 1 with whole numbers.
    float step = whole_ ? 1.0f : (max_ - min_) / 10;
    setValue(value_ + step * static_cast<float>(sign));
}

void Slider::remapReferences(const CopyMap& map) {
    Selectable::remapReferences(map);
    fillRect = map(fillRect);
    handleRect = map(handleRect);
}

void Slider::inspect(Inspector& in) {
    in.field("value", value_);
}

}  // namespace hh
