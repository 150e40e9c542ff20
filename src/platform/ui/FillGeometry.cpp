#include "platform/ui/FillGeometry.h"

#include <cmath>

namespace hh {
namespace {

void quad(std::vector<Vec2>& out, float x0, float y0, float x1, float y1) {
    out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

// Where the ray from the centre in direction d leaves the unit square.
Vec2 edgePoint(Vec2 d) {
    float m = std::max(std::abs(d.x), std::abs(d.y));
    return {0.5f + d.x * 0.5f / m, 0.5f + d.y * 0.5f / m};
}

// `v` turned by `deg` degrees, clockwise when `cw` (y up).
Vec2 turn(Vec2 v, float deg, bool cw) {
    float r = deg * kDegToRad * (cw ? -1.0f : 1.0f);
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

std::vector<Vec2> fillTriangles(FillMethod method, int origin, bool clockwise, float amount) {
    std::vector<Vec2> out;
    amount = clamp01(amount);
    if (amount <= 0) return out;
    switch (method) {
        case FillMethod::Horizontal:
            if (origin == 1)
                quad(out, 1 - amount, 0, 1, 1);
            else
                quad(out, 0, 0, amount, 1);
            return out;
        case FillMethod::Vertical:
            if (origin == 1)
                quad(out, 0, 1 - amount, 1, 1);
            else
                quad(out, 0, 0, 1, amount);
            return out;
        case FillMethod::Radial360:
            break;
    }
    // A fan from the centre, starting at the origin edge and sweeping amount x 360 degrees, with the
    // square's corners as extra points where the sweep passes them.
    static const Vec2 kStarts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    Vec2 start = kStarts[((origin % 4) + 4) % 4];
    float sweep = amount * 360;
    std::vector<Vec2> rim;
    rim.push_back(edgePoint(start));
    for (float a = 45; a < sweep; a += 90)
        rim.push_back(edgePoint(turn(start, a, clockwise)));
    rim.push_back(edgePoint(turn(start, sweep, clockwise)));
    const Vec2 centre{0.5f, 0.5f};
    for (size_t i = 1; i < rim.size(); ++i) {
        // Keep every triangle counter-clockwise so culling renderers agree.
        if (clockwise)
            out.insert(out.end(), {centre, rim[i], rim[i - 1]});
        else
            out.insert(out.end(), {centre, rim[i - 1], rim[i]});
    }
    return out;
}

float triangleArea(const std::vector<Vec2>& t) {
    float area = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        area += std::abs((t[i + 1] - t[i]).cross(t[i + 2] - t[i])) / 2;
    return area;
}

}  // namespace hh
