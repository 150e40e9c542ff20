// RGBA pixel images read from and written to PNG files (screenshots, golden images).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hh {

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, four bytes a pixel
    const uint8_t* at(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

class PngFile {
public:
    // False (and `out` empty) when the file cannot be read as an image.
    static bool load(const std::string& path, Pixels& out);
    // Written atomically (a temporary file renamed over the old one). False on error.
    static bool save(const std::string& path, const Pixels& pixels);
};

}  // namespace hh
