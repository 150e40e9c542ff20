// A world mesh of coloured triangles in its object's space (the road strip, filled shapes), drawn in
// the same sorting layers and orders as sprites.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Graphic.h"
#include "platform/Math.h"

namespace hh {

struct MeshVertex {
    Vec2 position;
    Color color;
};

class MeshRenderer : public Graphic {
public:
    MeshRenderer() { raycastTarget = false; }

    std::vector<MeshVertex> vertices;
    // Three indices per triangle.
    std::vector<uint32_t> indices;
    int sortingLayer = 0;
    int sortingOrder = 0;

    static const std::vector<MeshRenderer*>& all();
    void onEnable() override;
    void onDisable() override;
};

}  // namespace hh
