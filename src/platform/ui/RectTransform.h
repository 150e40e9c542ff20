// A UI element's rectangle: anchors in its parent's rectangle, a pivot, an anchored position and a
// size. The anchored position is the object's local position (so tweens and game code that move the
// transform move the element); rotation and scale come from the transform too.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Transform.h"

namespace hh {

// A rectangle in an element's own space (canvas units, y up).
struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Size beyond the anchors' span (the plain size when both anchors are equal).
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    // Anchors, pivot, position and size in one call.
    void set(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint = {0.5f, 0.5f});
    // Stretches over the parent with the given insets (left, bottom, right, top).
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Where this element sits: the map from its own space to the canvas, and its rectangle in its
    // own space. False when it is not under a canvas.
    bool resolve(Affine2& toCanvas, UiRect& rect) const;
    // The rectangle's size as laid out now.
    Vec2 size() const;

    // The child's placement inside a parent rectangle (used by the layout walk).
    void place(const Affine2& parentToCanvas, const UiRect& parentRect, Affine2& toCanvas,
               UiRect& rect) const;
};

}  // namespace hh
