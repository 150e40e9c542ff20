// Draws a spline ground strip: its fill, and a band of the edge colour under the surface line.
#pragma once

#include <cstdint>

#include "platform/render/MeshRenderer.h"

namespace hh {

class SplineGround;

class GroundRenderer : public MeshRenderer {
public:
    void remapReferences(const CopyMap& map) override;
    // The strip to draw; the one on this object when left null.
    SplineGround* ground = nullptr;

    // Rebuilds the triangles whenever the strip has been refreshed since the last frame.
    void onLateFrame() override;
    void onStart() override { onLateFrame(); }
    void rebuild();

private:
    uint64_t drawnVersion_ = 0;
};

}  // namespace hh
