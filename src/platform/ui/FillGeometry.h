// The part of an image a fill amount shows, as triangles in the unit square (0,0 bottom left to 1,1
// top right); the same numbers serve as positions in the rectangle and as texture coordinates.
#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/ui/Image.h"

namespace hh {

// Triangles, three points each. Empty when nothing shows.
std::vector<Vec2> fillTriangles(FillMethod method, int origin, bool clockwise, float amount);
// Area of those triangles (1 is the whole image).
float triangleArea(const std::vector<Vec2>& triangles);

}  // namespace hh
