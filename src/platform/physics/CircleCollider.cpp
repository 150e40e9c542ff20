/*
 * Supplies one circle at the offset, or no shape for a zero, negative or NaN radius.
 */
#include "platform/physics/CircleCollider.h"

namespace hh {

void CircleCollider::setRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

void CircleCollider::buildShapes(ShapeBuilder& builder) const {
    if (!(radius_ > 0)) return;
    builder.circle(offset(), radius_);
}

}  // namespace hh
