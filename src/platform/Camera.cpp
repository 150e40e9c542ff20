#include "platform/Camera.h"

#include <algorithm>
#include <vector>

namespace hh {
namespace {
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> c;
    return c;
}
}  // namespace

Camera* Camera::main() {
    auto& c = enabledCameras();
    return c.empty() ? nullptr : c.back();
}

void Camera::onEnable() {
    enabledCameras().push_back(this);
}

void Camera::onDisable() {
    auto& c = enabledCameras();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

}  // namespace hh
