#include "platform/render/GroundRenderer.h"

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
    // The ground mesh and this renderer share the object's space, so the points carry over as they are.
    for (Vec2 v : mesh.vertices)
        vertices.push_back({v, mesh.profile.fillColor});
    indices.assign(mesh.triangles.begin(), mesh.triangles.end());
    // The grass band: one quad per surface segment, hanging edgeWidth below the line.
    const float w = mesh.profile.edgeWidth;
    if (w <= 0) return;
    for (size_t i = 0; i + 1 < mesh.surface.size(); ++i) {
        Vec2 a = mesh.surface[i], b = mesh.surface[i + 1];
        auto base = static_cast<uint32_t>(vertices.size());
        Color top = mesh.profile.edgeColor;
        Color under{top.r * 0.8f, top.g * 0.8f, top.b * 0.8f, top.a};
        vertices.push_back({a, top});
        vertices.push_back({b, top});
        vertices.push_back({b - Vec2(0, w), under});
        vertices.push_back({a - Vec2(0, w), under});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

}  // namespace hh
