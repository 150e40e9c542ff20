/*
 * Turns anchors, pivot, size and the transform's local position into a rectangle and a map to the
 * canvas. The setters only store these inputs; place does the arithmetic for one parent and child,
 * and resolve and size ask UiLayout on each call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/ui/UiLayout.h"

namespace hh {

Vec2 RectTransform::anchoredPosition() const {
    return gameObject->transform.localPosition().xy();
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    Vec3 old = gameObject->transform.localPosition();
    gameObject->transform.setLocalPosition({p.x, p.y, old.z});
}

void RectTransform::set(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint) {
    anchorMin = anchorMax = anchor;
    pivot = pivotPoint;
    sizeDelta = size;
    setAnchoredPosition(position);
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    setAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
}

void RectTransform::place(const Affine2& parentToCanvas, const UiRect& pr, Affine2& toCanvas,
                          UiRect& rect) const {
    float ax0 = pr.x + anchorMin.x * pr.w, ax1 = pr.x + anchorMax.x * pr.w;
    float ay0 = pr.y + anchorMin.y * pr.h, ay1 = pr.y + anchorMax.y * pr.h;
    float w = ax1 - ax0 + sizeDelta.x;
    float h = ay1 - ay0 + sizeDelta.y;
    Vec2 ref{ax0 + (ax1 - ax0) * pivot.x, ay0 + (ay1 - ay0) * pivot.y};
    Affine2 local = gameObject->transform.localMatrix();
    // The local position counts from the pivot's point within the anchor span. Stretching over a
    // 200 wide parent with left 10 and right 30 gives width 160 and position -10.
    local.t = local.t + ref;
    toCanvas = parentToCanvas * local;
    // The pivot is the origin of the element's own space, so rotation and scale act about it.
    rect = {-pivot.x * w, -pivot.y * h, w, h};
}

bool RectTransform::resolve(Affine2& toCanvas, UiRect& rect) const {
    return UiLayout::resolve(*gameObject, toCanvas, rect);
}

Vec2 RectTransform::size() const {
    Affine2 m;
    UiRect r;
    if (!resolve(m, r)) return sizeDelta;
    return {r.w, r.h};
}

}  // namespace hh
