// A scroll bar: a handle of a given size (0 to 1 of the track) whose position is the value from 0 to
// 1, dragged along the track or set from code; the change listeners fire when the value changes.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace hh {

class RectTransform;

class Scrollbar : public Selectable {
public:
    void remapReferences(const CopyMap& map) override;
    enum class Direction { LeftToRight, BottomToTop };

    RectTransform* handleRect = nullptr;
    Direction direction = Direction::LeftToRight;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    float size() const { return size_; }
    void setSize(float s);

    void onStart() override;
    void pointerDrag(const PointerEvent& e) override;
    void keyStep(int sign) override;

protected:
    void onPointerDown(const PointerEvent& e) override;

private:
    void updateVisuals();
    float valueAt(Vec2 canvasPosition) const;
    float value_ = 0;
    float size_ = 0.2f;
    float grab_ = 0;
};

}  // namespace hh
