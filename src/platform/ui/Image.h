// A UI image: an SVG sprite (or a plain quad when it has none) tinted by its colour, drawn simple,
// nine-sliced (panels keep their rounded corners at any size) or filled (bars, rings).
#pragma once

#include <string>

#include "platform/Graphic.h"

namespace hh {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Image() : Graphic(GraphicKind::image) {}
    void inspect(Inspector& in) override;
    // Path of the SVG art under the asset folder, such as "ui/coin.svg"; empty draws a plain quad.
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Sliced: the border of the art, in its own units (left, bottom, right, top), kept unscaled.
    float border[4] = {0, 0, 0, 0};
    // Simple: fit the art inside the rectangle keeping its shape.
    bool preserveAspect = false;

    // Clamped to [0, 1]; default 1. Only the filled type uses it; an image without a sprite ignores it.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

    float fill() const override { return fillAmount_; }
    void setFill(float amount) override { setFillAmount(amount); }

private:
    float fillAmount_ = 1;
};

}  // namespace hh
