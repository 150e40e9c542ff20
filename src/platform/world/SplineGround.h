// The spline-shaped ground strip: spline points with tangents and tangent modes, a shape profile that
// gives its look, a mesh closed below for drawing, and an edge collider generated along the curve.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {

class EdgeCollider;

// Linear: the curve leaves and enters the point straight. Continuous and broken both use the stored
// tangents as given (broken marks a corner, like the road's final drop).
enum class TangentMode : uint8_t { Linear, Continuous, Broken };

struct SplinePoint {
    Vec3 position;
    Vec3 leftTangent;   // towards the previous point, relative to the position
    Vec3 rightTangent;  // towards the next point
    TangentMode mode = TangentMode::Linear;
};

// The look of a strip: fill below the surface and the band along its top edge.
struct GroundProfile {
    Color fillColor{0.45f, 0.32f, 0.2f, 1};
    Color edgeColor{0.3f, 0.62f, 0.2f, 1};
    float edgeWidth = 0.6f;   // world units, drawn downward from the surface
    std::string fillTexture;  // sprite names for a renderer; empty draws flat colour
    std::string edgeTexture;
};

// Drawable geometry in the strip object's local space, rebuilt by refresh().
struct GroundMesh {
    std::vector<Vec2> vertices;
    std::vector<uint32_t> triangles;  // three indices per fill triangle
    std::vector<Vec2> surface;        // the top edge polyline, left to right
    float bottom = 0;                 // the strip is filled down to this height
    GroundProfile profile;
    uint64_t version = 0;  // grows at every refresh
};

class SplineGround : public Component {
public:
    // Curve samples per span between two points.
    static constexpr int kCurveDetail = 16;

    int pointCount() const { return static_cast<int>(points_.size()); }
    const SplinePoint& point(int index) const { return points_.at(static_cast<size_t>(index)); }
    Vec3 position(int index) const { return point(index).position; }
    // Inserts before `index` (pointCount() appends).
    void insertPoint(int index, Vec3 position);
    void clear() { points_.clear(); }

    Vec3 leftTangent(int index) const { return point(index).leftTangent; }
    Vec3 rightTangent(int index) const { return point(index).rightTangent; }
    void setLeftTangent(int index, Vec3 tangent);
    void setRightTangent(int index, Vec3 tangent);
    TangentMode tangentMode(int index) const { return point(index).mode; }
    void setTangentMode(int index, TangentMode mode);

    // Without tangents every span is a straight line.
    bool tangentsEnabled() const { return tangentsEnabled_; }
    void setTangentsEnabled(bool enabled) { tangentsEnabled_ = enabled; }
    // When set, refresh() rewrites the object's edge collider along the curve.
    bool colliderFollowsSpline() const { return colliderFollows_; }
    void setColliderFollowsSpline(bool follows) { colliderFollows_ = follows; }

    const GroundProfile& profile() const { return mesh_.profile; }
    void setProfile(const GroundProfile& profile) { mesh_.profile = profile; }

    // Rebuilds the mesh and (when it follows) the edge collider once from the current points.
    void refresh();
    const GroundMesh& mesh() const { return mesh_; }
    // The object's edge collider (made on first refresh when missing).
    EdgeCollider* edgeCollider() const;

    // A point on span `span` (from point span to span + 1) at t in [0, 1], local space.
    Vec2 evaluate(int span, float t) const;
    // The curve sampled at kCurveDetail per span, as refresh() uses it.
    std::vector<Vec2> sample() const;
    // Height of the top surface at local x from the last refresh; false outside the strip.
    bool surfaceHeight(float x, float& y) const;

private:
    std::vector<SplinePoint> points_;
    bool tangentsEnabled_ = false;
    bool colliderFollows_ = false;
    GroundMesh mesh_;
};

}  // namespace hh
