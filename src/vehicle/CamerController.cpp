// The keyboard test camera.
#include "vehicle/CamerController.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"

// Moves the object along x by speed units a second while an arrow key is held; with both keys down
// the shifts cancel and the position stays.
void CamerController::onFrame() {
    float dx = 0;
    if (hh::Input::key(hh::Key::Right)) dx += speed * hh::Time::deltaTime();
    if (hh::Input::key(hh::Key::Left)) dx -= speed * hh::Time::deltaTime();
    if (dx == 0) return;
    hh::Vec3 p = gameObject->transform.position();
    p.x = std::clamp(p.x + dx, clampLeft, clampRight);
    gameObject->transform.setPosition(p);
}
