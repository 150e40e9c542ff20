// Something drawn with a colour: a UI image or text, or a world sprite. Animators tween its colour,
// alpha and fill through this base without knowing which kind it is.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {

// What kind of graphic a graphic is, fixed by its type when it is made.
enum class GraphicKind : uint8_t { other, image, text };

class Graphic : public Component {
public:
    explicit Graphic(GraphicKind kind = GraphicKind::other) : kind_(kind) {}
    Graphic* asGraphic() override { return this; }
    GraphicKind kind() const { return kind_; }

    // Multiplies the art (a white graphic shows this colour exactly).
    Color color = Color::white();
    // Whether pointers can hit it (UI only).
    bool raycastTarget = true;
    // Set by the UI controls, multiplying `color` when drawn: a button's state tint, a toggle's
    // check mark shown or hidden. Game code sets `color`, never these.
    Color tint = Color::white();
    float controlAlpha = 1;

    // Fill amount from 0 to 1 for graphics that have one; others ignore it.
    virtual float fill() const { return 1; }
    virtual void setFill(float amount) { (void)amount; }

private:
    GraphicKind kind_;
};

}  // namespace hh
