// A world sprite: SVG art drawn at its object's transform, tinted by its colour (the colour
// multiplies the art, so paint is a tint of a light body), flipped, and ordered by sorting layer and
// order within the layer. Its bounds in world units are known without a renderer.
#pragma once

#include <string>
#include <vector>

#include "platform/Graphic.h"
#include "platform/Math.h"

namespace hh {

struct Bounds {
    Vec2 min, max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
};

class SpriteRenderer : public Graphic {
public:
    void inspect(Inspector& in) override;
    SpriteRenderer() { raycastTarget = false; }

    // Asset name of the SVG art, such as "ui/coin.svg".
    std::string sprite;
    bool flipX = false;
    bool flipY = false;
    // Additive: the art's colour is added to what is behind (lamps, glows, headlight beams); otherwise
    // it covers it by its alpha.
    bool additive = false;
    // Drawn by layer, then by order; later layers and higher orders on top.
    int sortingLayer = 0;
    int sortingOrder = 0;
    // Art units per world unit.
    float pixelsPerUnit = 100;
    // The point of the art at the object's position (0,0 bottom left, 1,1 top right).
    Vec2 pivot{0.5f, 0.5f};

    // Size of the art in world units before the transform.
    Vec2 localSize() const;
    // World-space box around the drawn art.
    Bounds bounds() const;

    // Enabled sprites, for the renderer.
    static const std::vector<SpriteRenderer*>& all();
    void onEnable() override;
    void onDisable() override;
};

}  // namespace hh
