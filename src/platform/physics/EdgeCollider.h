// An edge collider: an open polyline of local points plus an offset, with optional adjacent points
// beyond each end. Ground-like lines are solid from above; `setTwoSided` makes each segment solid on
// both sides (ground that is touched from below).
#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace hh {

class EdgeCollider : public Collider {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    size_t pointCount() const { return points_.size(); }

    bool twoSided() const { return twoSided_; }
    void setTwoSided(bool twoSided);

protected:
    void buildShapes(ShapeBuilder& builder) const override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
    bool twoSided_ = false;
};

}  // namespace hh
