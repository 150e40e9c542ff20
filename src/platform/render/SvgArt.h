// SVG art under the asset folder: its natural size (read from the file, no rasterizer needed, so
// headless runs know sprite bounds) and its source resized to any pixel size for rasterizing.
#pragma once

#include <string>
#include <string_view>

#include "platform/Math.h"

namespace hh {

struct SvgInfo {
    bool ok = false;
    Vec2 size;           // natural width and height in art units
    std::string source;  // the file's text
};

class SvgArt {
public:
    // Cached per name; `ok` is false (and one log line written) when the file is missing or unreadable.
    static const SvgInfo& info(std::string_view name);
    // Reads the natural size from an SVG's root tag (width/height, else the viewBox).
    static bool naturalSize(std::string_view source, Vec2& size);
    // The same drawing with every gradient in bounding-box units (the default) given its coordinates
    // as percentages: "x2=\"1\"" becomes "x2=\"100%\"". The rasterizer reads a plain number there as
    // user-space units and would draw the gradient flat, in its first colour. `info` applies it.
    static std::string boxGradientsAsPercent(std::string_view source);
    // The same drawing stretched to exactly `width` x `height` pixels.
    static std::string resized(std::string_view source, int width, int height);

private:
    // The full path of an asset name such as "ui/coin.svg".
    static std::string assetPath(std::string_view name);
};

}  // namespace hh
