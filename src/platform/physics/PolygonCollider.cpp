/*
 * Turns a closed outline, shifted by the collider's offset, into the convex pieces Box2D accepts.
 * buildShapes first makes the winding counter-clockwise, since the convexity and ear tests assume
 * it, then hands over the outline whole or cut into triangles. setPoints stores a new outline and
 * reports the change through shapeChanged.
 */
#include "platform/physics/PolygonCollider.h"

#include <algorithm>
#include <cmath>

namespace hh {
namespace {

float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += p[j].cross(p[i]);
    return a * 0.5f;
}

// Collinear points give a cross product of 0 and still count as convex.
bool isConvexCcw(const std::vector<Vec2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        if ((b - a).cross(c - b) < 0) return false;
    }
    return true;
}

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return (b - a).cross(p - a) >= 0 && (c - b).cross(p - b) >= 0 && (a - c).cross(p - c) >= 0;
}

}  // namespace

void PolygonCollider::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

void PolygonCollider::buildShapes(ShapeBuilder& builder) const {
    if (points_.size() < 3) return;
    std::vector<Vec2> p;
    p.reserve(points_.size());
    for (Vec2 v : points_)
        p.push_back(v + offset());
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    // 8 is Box2D's default vertex limit for one polygon.
    if (p.size() <= 8 && isConvexCcw(p)) {
        builder.polygon(p.data(), static_cast<int>(p.size()));
        return;
    }
    // Ear clipping: a concave outline becomes triangles, each its own convex piece.
    std::vector<Vec2> ring = p;
    size_t guard = ring.size() * ring.size();
    while (ring.size() > 3 && guard-- > 0) {
        size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            if ((b - a).cross(c - b) <= 0) continue;
            bool ear = true;
            for (size_t k = 0; k < n && ear; ++k) {
                // The corner's own points lie on the triangle's edge, which insideTriangle counts
                // as inside, so they would rule out every ear.
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                if (insideTriangle(ring[k], a, b, c)) ear = false;
            }
            if (!ear) continue;
            Vec2 tri[3] = {a, b, c};
            builder.polygon(tri, 3);
            // Each cut removes one point: five points give two ears here and a last triangle
            // below.
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate outline: keep what was clipped
    }
    if (ring.size() == 3) builder.polygon(ring.data(), 3);
}

}  // namespace hh
