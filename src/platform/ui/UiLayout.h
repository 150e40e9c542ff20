// Walks UI trees in drawing order (canvases by sort order, then each hierarchy depth first) with each
// element's placement, and finds what a pointer hits: the topmost raycast target, then the control
// on it or above it.
#pragma once

#include <functional>

#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"

namespace hh {

class GameObject;
class Selectable;
class Canvas;

struct UiElement {
    GameObject* object = nullptr;
    Affine2 toCanvas;
    UiRect rect;
    float alpha = 1;  // product of the canvas groups' alphas above and on it
    bool blocksRaycasts = true;
};

class UiLayout {
public:
    // Placement of any object under a canvas; false when it is under none.
    static bool resolve(const GameObject& object, Affine2& toCanvas, UiRect& rect);
    // Visits every active element of every enabled canvas, in drawing order.
    static void forEach(const std::function<void(const UiElement&)>& visit);
    static void forEach(Canvas& canvas, const std::function<void(const UiElement&)>& visit);
    // Whether a canvas point lies inside the element's rectangle.
    static bool contains(const UiElement& e, Vec2 canvasPoint);
    // The control under a canvas point: the topmost raycast target decides; its nearest control
    // (itself or a parent) takes the pointer, interactable or not. Null when nothing is hit or the
    // topmost target belongs to no control.
    static Selectable* controlAt(Vec2 canvasPoint);
    // The topmost raycast target under a canvas point, or null. `absent`, when given, is a canvas
    // (and all on it) left out, as if it were not there.
    static GameObject* targetAt(Vec2 canvasPoint, const GameObject* absent = nullptr);
    // Whether a finger on the control's centre would land on it: nothing drawn above it (an open
    // modal panel's dimmed layer, another control) takes the touch first. A control with no target
    // of its own counts as reached when nothing else is hit there. `absent`, when given, is a canvas
    // left out of the question for every control but its own.
    static bool reachable(const Selectable& control, const GameObject* absent = nullptr);
    // Whether any graphic on the control's object is drawn with some colour: an invisible button
    // (all its graphics fully transparent) is not.
    static bool drawn(const Selectable& control);
};

}  // namespace hh
