#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace hh {
namespace {
std::vector<MeshRenderer*>& registry() {
    static std::vector<MeshRenderer*> r;
    return r;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::all() {
    return registry();
}
void MeshRenderer::onEnable() {
    registry().push_back(this);
}
void MeshRenderer::onDisable() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

}  // namespace hh
