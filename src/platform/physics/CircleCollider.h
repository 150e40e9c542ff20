// A circle collider: radius (scaled by the larger absolute scale axis of its object) and offset.
#pragma once

#include "platform/physics/Collider.h"

namespace hh {

class CircleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    void buildShapes(ShapeBuilder& builder) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace hh
