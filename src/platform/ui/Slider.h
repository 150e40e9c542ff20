// A slider: a value between min and max (0 and 1 by default), optionally whole numbers, set by
// dragging along the control or from code. The setter clamps, rounds half to even when whole numbers
// are on, and fires the change listeners only when the stored value changes, from code too.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace hh {

class RectTransform;

class Slider : public Selectable {
public:
    void remapReferences(const CopyMap& map) override;
    // The bar that grows with the value, and the knob that travels along it (either may be null).
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Changing the range re-clamps the value, which may fire.
    void setMinValue(float v);
    void setMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool whole);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onStart() override;
    void inspect(Inspector& in) override;
    void pointerDrag(const PointerEvent& e) override;
    void keyStep(int sign) override;

protected:
    void onPointerDown(const PointerEvent& e) override;

private:
    float sanitize(float v) const;
    void updateVisuals();
    float value_ = 0;
    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
};

}  // namespace hh
