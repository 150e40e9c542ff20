/*
 * Keeps the enabled mesh renderers in a shared list, joined on enable, left on disable, read
 * through all().
 */
#include "platform/render/MeshRenderer.h"

#include "platform/EnabledList.h"

namespace hh {
const std::vector<MeshRenderer*>& MeshRenderer::all() {
    return EnabledList<MeshRenderer>::all();
}
void MeshRenderer::onEnable() {
    EnabledList<MeshRenderer>::add(this);
}
void MeshRenderer::onDisable() {
    EnabledList<MeshRenderer>::remove(this);
}

}  // namespace hh
