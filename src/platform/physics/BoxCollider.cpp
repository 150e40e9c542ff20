/*
 * Builds a rectangle centred on the collider's offset and requests a rebuild when its size really
 * changes.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace hh {

void BoxCollider::setSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    shapeChanged();
}

void BoxCollider::buildShapes(ShapeBuilder& builder) const {
    float hx = std::fabs(size_.x) * 0.5f;
    float hy = std::fabs(size_.y) * 0.5f;
    // Written negated so that NaN, like zero, yields no shape.
    if (!(hx > 0) || !(hy > 0)) return;
    Vec2 o = offset();
    Vec2 corners[4] = {
        {o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}};
    builder.polygon(corners, 4);
}

}  // namespace hh
