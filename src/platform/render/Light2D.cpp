/*
 * Sets up an additive sprite from a lamp's definition, choosing its art, pivot and scale by shape
 * and size.
 */
#include "platform/render/Light2D.h"

#include "platform/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgArt.h"

namespace hh {

SpriteRenderer* addLight(GameObject& on, const LightDef& def) {
    auto* s = on.addComponent<SpriteRenderer>();
    bool cone = def.shape == LightShape::Cone;
    s->sprite = cone ? "fx/headlight_cone.svg" : "fx/lamp_glow.svg";
    s->additive = true;
    s->color = def.color;
    s->sortingLayer = def.sortingLayer;
    s->sortingOrder = def.sortingOrder;
    s->pivot = cone ? Vec2{8.0f / 256.0f, 0.5f} : Vec2{0.5f, 0.5f};
    const SvgInfo& art = SvgArt::info(s->sprite);
    float artWidth = art.ok && art.size.x > 0 ? art.size.x : (cone ? 256.0f : 64.0f);
    // Art 256 wide at size 8 gives 32 pixels per unit, so its width spans 8 units.
    s->pixelsPerUnit = def.size > 0 ? artWidth / def.size : 100;
    return s;
}

}  // namespace hh
