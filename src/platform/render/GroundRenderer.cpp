#include "platform/render/GroundRenderer.h"
#include "platform/Prefab.h"

#include "platform/GameObject.h"
#include "platform/world/SplineGround.h"

namespace hh {

void GroundRenderer::onLateFrame() {
    if (!ground) ground = gameObject->getComponent<SplineGround>();
    if (!ground || ground->mesh().version == drawnVersion_) return;
    rebuild();
}

void GroundRenderer::rebuild() {
    if (!ground) return;
    const GroundMesh& mesh = ground->mesh();
    drawnVersion_ = mesh.version;
    vertices.clear();
    indices.clear();
    // One column per surface segment: the fill down to the strip's bottom, then the grass band hanging
    // edgeWidth below the line. Each column reaches a hair into the next, so no rasterizer leaves a
    // crack along the shared edge. The ground and this renderer share the object's space.
    constexpr float kOverlap = 0.02f;
    const GroundProfile& profile = mesh.profile;
    const Color grass = profile.edgeColor;
    const Color grassUnder{grass.r * 0.8f, grass.g * 0.8f, grass.b * 0.8f, grass.a};
    const float band = profile.edgeWidth;
    auto quad = [this](Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color top, Color under) {
        auto base = static_cast<uint32_t>(vertices.size());
        vertices.push_back({a, top});
        vertices.push_back({b, top});
        vertices.push_back({c, under});
        vertices.push_back({d, under});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    const auto& line = mesh.surface;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        Vec2 a = line[i], b = line[i + 1];
        if (i + 2 < line.size()) b.x += kOverlap;
        quad(a, b, {b.x, mesh.bottom}, {a.x, mesh.bottom}, profile.fillColor, profile.fillColor);
    }
    if (band <= 0) return;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        Vec2 a = line[i], b = line[i + 1];
        if (i + 2 < line.size()) b.x += kOverlap;
        quad(a, b, b - Vec2(0, band), a - Vec2(0, band), grass, grassUnder);
    }
}

void GroundRenderer::remapReferences(const CopyMap& map) {
    ground = map(ground);
}

}  // namespace hh
