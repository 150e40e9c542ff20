// A box collider: size (default 1×1) and offset, scaled per axis by its object.
#pragma once

#include "platform/physics/Collider.h"

namespace hh {

class BoxCollider : public Collider {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

protected:
    void buildShapes(ShapeBuilder& builder) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace hh
