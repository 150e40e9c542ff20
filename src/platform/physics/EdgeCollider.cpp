/*
 * Holds a polyline in local space and, when its shapes are built, emits it with the offset added,
 * as one chain or as separate two-sided segments.
 */
#include "platform/physics/EdgeCollider.h"

namespace hh {

void EdgeCollider::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

void EdgeCollider::setTwoSided(bool twoSided) {
    if (twoSided == twoSided_) return;
    twoSided_ = twoSided;
    shapeChanged();
}

void EdgeCollider::buildShapes(ShapeBuilder& builder) const {
    if (points_.size() < 2) return;
    std::vector<Vec2> p;
    p.reserve(points_.size());
    for (Vec2 v : points_)
        p.push_back(v + offset());
    if (twoSided_) {
        for (size_t i = 0; i + 1 < p.size(); ++i)
            builder.segment(p[i], p[i + 1]);
        return;
    }
    // Null ghost points make the builder extend the end segments straight on.
    builder.chain(p.data(), static_cast<int>(p.size()), nullptr, nullptr);
}

}  // namespace hh
