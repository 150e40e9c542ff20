/*
 * Keeps the enabled sprites in a shared list and works out their size and world box from the art's
 * SVG size, so no texture or renderer is needed.
 */
#include "platform/render/SpriteRenderer.h"
#include "platform/Inspector.h"

#include <algorithm>

#include "platform/EnabledList.h"
#include "platform/GameObject.h"
#include "platform/render/SvgArt.h"

namespace hh {
const std::vector<SpriteRenderer*>& SpriteRenderer::all() {
    return EnabledList<SpriteRenderer>::all();
}
void SpriteRenderer::onEnable() {
    EnabledList<SpriteRenderer>::add(this);
}
void SpriteRenderer::onDisable() {
    EnabledList<SpriteRenderer>::remove(this);
}

Vec2 SpriteRenderer::localSize() const {
    // Missing or unreadable art gives a zero size. Otherwise art of 200 by 100 units at 100
    // pixelsPerUnit is 2 by 1 world units.
    if (sprite.empty() || pixelsPerUnit <= 0) return {0, 0};
    const SvgInfo& in = SvgArt::info(sprite);
    if (!in.ok) return {0, 0};
    return in.size / pixelsPerUnit;
}

Bounds SpriteRenderer::bounds() const {
    Vec2 s = localSize();
    Affine2 m = gameObject->transform.localToWorld();
    // The pivot sits at the local origin: a 2 by 1 sprite with pivot 0.5, 0.5 starts at -1, -0.5.
    // All four corners are transformed because rotation can make any of them the outermost.
    Vec2 lo{-pivot.x * s.x, -pivot.y * s.y};
    Vec2 corners[4] = {m.apply(lo), m.apply({lo.x + s.x, lo.y}), m.apply({lo.x, lo.y + s.y}),
                       m.apply(lo + s)};
    Bounds b{corners[0], corners[0]};
    for (const Vec2& c : corners) {
        b.min = {std::min(b.min.x, c.x), std::min(b.min.y, c.y)};
        b.max = {std::max(b.max.x, c.x), std::max(b.max.y, c.y)};
    }
    return b;
}

void SpriteRenderer::inspect(Inspector& in) {
    in.field("sprite", sprite);
    in.field("flipX", flipX);
    in.field("sortingOrder", sortingOrder);
}

}  // namespace hh
