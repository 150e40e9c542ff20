// A background layer that scrolls at a share of the camera's motion and wraps by its width.
#include "vehicle/Parallax.h"

#include "platform/GameObject.h"
#include "platform/render/SpriteRenderer.h"

void Parallax::onStart() {
    starPos = gameObject->transform.position().x;
    if (auto* sprite = gameObject->getComponent<hh::SpriteRenderer>()) length = sprite->bounds().size().x;
}

void Parallax::onLateFrame() {
    if (!cam) return;
    const float c = cam->transform.position().x;
    const float e = paralaxEffect;
    hh::Vec3 p = gameObject->transform.position();
    gameObject->transform.setPosition(hh::Vec3(starPos + c * e, p.y, p.z));
    const float t = c * (1 - e);
    if (t > starPos + length)
        starPos += length;
    else if (t < starPos - length)
        starPos -= length;
}
