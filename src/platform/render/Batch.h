// The frame's triangles, gathered while the texture they sample stays the same and drawn in one
// call when it changes. On SDL's software renderer every batch first goes through a pass that makes
// it safe for that renderer's integer rasterizer (see flush()).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Atlas.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace hh {

enum class RenderBackend;

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// A colour in 8-bit channels, each rounded to the nearest step (halves up).
inline Rgba8 toRgba8(const Color& c) {
    auto ch = [](float v) {
        float y = clamp01(v) * 255.0f;
        if (!(y > 0)) return uint8_t{0};  // also a channel that is not a number
        int i = static_cast<int>(y);
        return static_cast<uint8_t>(y - static_cast<float>(i) >= 0.5f ? i + 1 : i);
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

struct Vertex {
    Vec2 position;  // in pixels, y down
    Rgba8 color;
    Vec2 uv;
};

class Batch {
public:
    // Starts a frame drawn by `renderer` into `drawSize` pixels.
    void begin(SDL_Renderer* renderer, RenderBackend backend, Vec2 drawSize);
    // The texture (and the part of it) the next vertices sample; null for plain colour. An
    // additive batch adds its colour to what is below.
    void use(SDL_Texture* tex, const ArtSlot* part = nullptr, bool additive = false);
    // Draws what has been gathered since the texture last changed.
    void flush();

    // A vertex with texture coordinates within the part in use.
    void vertex(Vec2 screen, Rgba8 c, Vec2 uv) {
        verts_.push_back(
            {screen, c, {map_.u0 + uv.x * (map_.u1 - map_.u0), map_.v0 + uv.y * (map_.v1 - map_.v0)}});
    }
    int vertexCount() const { return static_cast<int>(verts_.size()); }
    // Triangles as three vertex indices each.
    std::vector<int>& indices() { return idx_; }

    // A quad of local corners (x0,y0)-(x1,y1) with texture coordinates (u0,v0)-(u1,v1), v down.
    template <class Map>
    void quad(const Map& toScreen, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Rgba8 c) {
        if (software_) {
            softwareQuad(toScreen, p0, p1, uv0, uv1, c);
            return;
        }
        int base = vertexCount();
        vertex(toScreen({p0.x, p0.y}), c, {uv0.x, uv1.y});
        vertex(toScreen({p1.x, p0.y}), c, {uv1.x, uv1.y});
        vertex(toScreen({p1.x, p1.y}), c, {uv1.x, uv0.y});
        vertex(toScreen({p0.x, p1.y}), c, {uv0.x, uv0.y});
        idx_.insert(idx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

private:
    // SDL's software rasterizer works on 32-bit integers: corner positions doubled, twice the
    // triangle's doubled area, and that area times the third corner's texel position. A big triangle
    // sampling far into a texture (a full-screen backdrop, art deep in an atlas page) overflows
    // them, and the rasterizer then reads texels outside the texture: garbled art, or a crash.
    // These limits keep every product within half the integer range.
    static constexpr long long kSoftwareAreaLimit = 1ll << 30;

    // The software renderer's quad: cells small enough for its integer rasterizer (see
    // softwareSafe) sharing their corners exactly, so a big picture shows no seams. Each cell is four
    // triangles around its centre: SDL's software renderer turns two triangles that form an upright
    // rectangle into a plain copy and loses a quarter turn or a flip on the way.
    template <class Map>
    void softwareQuad(const Map& toScreen, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Rgba8 c) {
        Vec2 s00 = toScreen({p0.x, p0.y}), s10 = toScreen({p1.x, p0.y}), s01 = toScreen({p0.x, p1.y});
        Vec2 ex = s10 - s00, ey = s01 - s00;
        // A cell's triangles are a quarter of it; twice a triangle's doubled area, times a texel
        // position up to the texture's size, stays within the limit.
        float texels = static_cast<float>(std::max({currentW_, currentH_, 1}));
        float side = std::sqrt(static_cast<float>(kSoftwareAreaLimit) / 4.0f / texels);
        auto cells = [side](Vec2 e) {
            float n = std::ceil(std::sqrt(e.x * e.x + e.y * e.y) / side);
            return n > 1 ? static_cast<int>(std::min(n, 64.0f)) : 1;  // also a length that is not a number
        };
        int nx = cells(ex), ny = cells(ey);
        auto at = [](float a, float b, int i, int n) {
            float t = static_cast<float>(i) / static_cast<float>(n);
            return (1 - t) * a + t * b;  // exact at both ends
        };
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                float xa = at(p0.x, p1.x, i, nx), xb = at(p0.x, p1.x, i + 1, nx);
                float ya = at(p0.y, p1.y, j, ny), yb = at(p0.y, p1.y, j + 1, ny);
                float ua = at(uv0.x, uv1.x, i, nx), ub = at(uv0.x, uv1.x, i + 1, nx);
                float va = at(uv1.y, uv0.y, j, ny), vb = at(uv1.y, uv0.y, j + 1, ny);  // v runs down
                int base = vertexCount();
                vertex(toScreen({xa, ya}), c, {ua, va});
                vertex(toScreen({xb, ya}), c, {ub, va});
                vertex(toScreen({xb, yb}), c, {ub, vb});
                vertex(toScreen({xa, yb}), c, {ua, vb});
                vertex(toScreen({(xa + xb) * 0.5f, (ya + yb) * 0.5f}), c,
                       {(ua + ub) * 0.5f, (va + vb) * 0.5f});
                int m = base + 4;
                idx_.insert(idx_.end(), {base, base + 1, m, base + 1, base + 2, m, base + 2, base + 3, m,
                                         base + 3, base, m});
            }
    }

    void dropUnsafeTriangles();
    void snapToPixels();
    bool softwareSafe(const Vertex& a, const Vertex& b, const Vertex& c) const;
    bool onScreen(const Vertex& a, const Vertex& b, const Vertex& c) const;
    void splitForSoftwareRasterizer();

    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    Vec2 drawSize_;
    SDL_Texture* current_ = nullptr;
    int currentW_ = 0, currentH_ = 0;  // the size of `current_` in texels
    bool currentAdditive_ = false;
    ArtSlot map_;
    std::vector<Vertex> verts_;
    std::vector<int> idx_;
    // Triangles still to be checked (three vertex indices and the times they were halved) and the
    // checked ones, while a software batch is made safe.
    std::vector<std::array<int, 4>> pieces_;
    std::vector<int> safeIdx_;
};

}  // namespace hh
