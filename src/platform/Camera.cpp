/*
 * Each enabled camera joins the current engine's list; main() returns its last, or null.
 */
#include "platform/Camera.h"

#include "platform/EnabledList.h"

namespace hh {

Camera* Camera::main() {
    return EnabledList<Camera>::newest();
}

void Camera::onEnable() {
    EnabledList<Camera>::add(this);
}

void Camera::onDisable() {
    EnabledList<Camera>::remove(this);
}

}  // namespace hh
