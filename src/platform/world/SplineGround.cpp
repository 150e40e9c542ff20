/*
 * Turns the strip's points into one sampled polyline and derives from it the fill mesh, the
 * optional edge collider and the height lookup. evaluate() gives one position on a span, sample()
 * walks it over the whole strip, and refresh() rebuilds the stored geometry from that. Edits to
 * the points stay invisible to the mesh, the collider and surfaceHeight() until refresh() runs.
 */
#include "platform/world/SplineGround.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/physics/EdgeCollider.h"

namespace hh {

// An index outside 0..pointCount() is clamped, not rejected. The new point starts Linear with zero
// tangents, and later points move up by one index.
void SplineGround::insertPoint(int index, Vec3 position) {
    size_t at = static_cast<size_t>(std::clamp(index, 0, pointCount()));
    SplinePoint p;
    p.position = position;
    points_.insert(points_.begin() + static_cast<long>(at), p);
}

void SplineGround::setLeftTangent(int index, Vec3 tangent) {
    points_.at(static_cast<size_t>(index)).leftTangent = tangent;
}

void SplineGround::setRightTangent(int index, Vec3 tangent) {
    points_.at(static_cast<size_t>(index)).rightTangent = tangent;
}

void SplineGround::setTangentMode(int index, TangentMode mode) {
    points_.at(static_cast<size_t>(index)).mode = mode;
}

Vec2 SplineGround::evaluate(int span, float t) const {
    const SplinePoint& a = points_.at(static_cast<size_t>(span));
    const SplinePoint& b = points_.at(static_cast<size_t>(span) + 1);
    Vec2 p0 = a.position.xy(), p3 = b.position.xy();
    bool curved = tangentsEnabled_ && (a.mode != TangentMode::Linear || b.mode != TangentMode::Linear);
    if (!curved) return p0 + (p3 - p0) * t;
    Vec2 p1 = p0 + (a.mode == TangentMode::Linear ? Vec2{} : a.rightTangent.xy());
    Vec2 p2 = p3 + (b.mode == TangentMode::Linear ? Vec2{} : b.leftTangent.xy());
    float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

std::vector<Vec2> SplineGround::sample() const {
    std::vector<Vec2> out;
    if (points_.empty()) return out;
    out.reserve(points_.size() * kCurveDetail + 1);
    // The first point is added once and each span then starts at k = 1, so shared points are not
    // doubled: three points give 33 samples.
    out.push_back(points_.front().position.xy());
    for (int s = 0; s + 1 < pointCount(); ++s)
        for (int k = 1; k <= kCurveDetail; ++k)
            out.push_back(evaluate(s, static_cast<float>(k) / kCurveDetail));
    return out;
}

EdgeCollider* SplineGround::edgeCollider() const {
    return gameObject->getComponent<EdgeCollider>();
}

void SplineGround::refresh() {
    std::vector<Vec2> curve = sample();
    mesh_.surface = curve;
    mesh_.vertices.clear();
    mesh_.triangles.clear();
    float bottom = 0;
    for (size_t i = 0; i < curve.size(); ++i)
        bottom = i == 0 ? curve[i].y : std::min(bottom, curve[i].y);
    mesh_.bottom = bottom;
    // Closed below: each surface segment and its drop to the bottom line make a quad.
    for (size_t i = 0; i < curve.size(); ++i) {
        mesh_.vertices.push_back(curve[i]);
        mesh_.vertices.push_back({curve[i].x, bottom});
    }
    // Written as i + 1 < size because size - 1 would wrap round for an empty curve. Vertices
    // alternate top and bottom, so segment 1 uses 2..5 as (2,3,5) and (2,5,4).
    for (uint32_t i = 0; i + 1 < curve.size(); ++i) {
        uint32_t top0 = 2 * i, bot0 = 2 * i + 1, top1 = 2 * i + 2, bot1 = 2 * i + 3;
        mesh_.triangles.insert(mesh_.triangles.end(), {top0, bot0, bot1, top0, bot1, top1});
    }
    mesh_.version += 1;
    // With fewer than two samples there is no segment, and an existing collider keeps its former
    // points.
    if (colliderFollows_ && curve.size() >= 2) {
        EdgeCollider* edge = edgeCollider();
        if (!edge) edge = gameObject->addComponent<EdgeCollider>();
        edge->setPoints(curve);
    }
}

bool SplineGround::surfaceHeight(float x, float& y) const {
    const auto& s = mesh_.surface;
    if (s.size() < 2) return false;
    // Top-most crossing among the segments around x (the curve may fold back slightly).
    auto it = std::lower_bound(s.begin(), s.end(), x, [](const Vec2& p, float v) { return p.x < v; });
    // The search assumes rising x, so a fold can put it some samples off; the window of 24
    // segments each way, one and a half spans, makes up for that.
    long mid = it - s.begin();
    bool found = false;
    long lo = std::max(0L, mid - 24), hi = std::min(static_cast<long>(s.size()) - 1, mid + 24);
    for (long i = lo; i < hi; ++i) {
        Vec2 a = s[static_cast<size_t>(i)], b = s[static_cast<size_t>(i) + 1];
        float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        if (x < x0 || x > x1) continue;
        // A nearly vertical segment gives its higher end, which avoids dividing by almost zero.
        float h = x1 - x0 < 1e-6f ? std::max(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        if (!found || h > y) y = h;
        found = true;
    }
    return found;
}

}  // namespace hh
