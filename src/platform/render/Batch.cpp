#include "platform/render/Batch.h"

#include <SDL.h>

#include <cstddef>

#include "platform/render/Renderer.h"

namespace hh {

static_assert(sizeof(Rgba8) == sizeof(SDL_Color), "a vertex colour is handed to SDL as it is");

void Batch::begin(SDL_Renderer* renderer, RenderBackend backend, Vec2 drawSize) {
    renderer_ = renderer;
    software_ = backend == RenderBackend::Software;
    drawSize_ = drawSize;
    current_ = nullptr;
    currentW_ = currentH_ = 0;
    verts_.clear();
    idx_.clear();
}

void Batch::use(SDL_Texture* tex, const ArtSlot* part, bool additive) {
    if (tex != current_ || additive != currentAdditive_) {
        flush();
        current_ = tex;
        currentAdditive_ = additive;
        currentW_ = currentH_ = 0;
        if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &currentW_, &currentH_);
    }
    map_ = part ? *part : ArtSlot{};
}

void Batch::flush() {
    dropUnsafeTriangles();
    if (software_) {
        if (!current_) snapToPixels();
        splitForSoftwareRasterizer();
    }
    if (!idx_.empty()) {
        // Atlas pages are shared: an additive batch switches the page's mode for its own draw only.
        SDL_BlendMode mode = currentAdditive_ ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (current_)
            SDL_SetTextureBlendMode(current_, mode);
        else
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        const Vertex* v = verts_.data();
        constexpr int stride = static_cast<int>(sizeof(Vertex));
        SDL_RenderGeometryRaw(renderer_, current_, &v->position.x, stride,
                              reinterpret_cast<const SDL_Color*>(&v->color), stride, &v->uv.x, stride,
                              static_cast<int>(verts_.size()), idx_.data(), static_cast<int>(idx_.size()),
                              sizeof(int));
        if (currentAdditive_) {
            if (current_)
                SDL_SetTextureBlendMode(current_, SDL_BLENDMODE_BLEND);
            else
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
    }
    verts_.clear();
    idx_.clear();
}

// Triangles with a corner that is not a number, or absurdly far off the screen, are dropped: SDL's
// rasterizers turn positions into integers, and nothing sensible would show. So are triangles
// wholly beside the drawing (by more than the software pass's margin, so they show no pixel on
// either back end): SDL need not take them in. Big triangles that stay are cut down for the
// software rasterizer below.
void Batch::dropUnsafeTriangles() {
    const float bound = 1e6f;
    auto ok = [bound](const Vertex& v) {
        return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::abs(v.position.x) < bound &&
               std::abs(v.position.y) < bound && std::isfinite(v.uv.x) && std::isfinite(v.uv.y);
    };
    const float x0 = -2, y0 = -2, x1 = drawSize_.x + 2, y1 = drawSize_.y + 2;
    size_t out = 0;
    for (size_t i = 0; i + 2 < idx_.size(); i += 3) {
        const Vertex& a = verts_[static_cast<size_t>(idx_[i])];
        const Vertex& b = verts_[static_cast<size_t>(idx_[i + 1])];
        const Vertex& c = verts_[static_cast<size_t>(idx_[i + 2])];
        if (!ok(a) || !ok(b) || !ok(c)) continue;
        if ((a.position.x < x0 && b.position.x < x0 && c.position.x < x0) ||
            (a.position.x > x1 && b.position.x > x1 && c.position.x > x1) ||
            (a.position.y < y0 && b.position.y < y0 && c.position.y < y0) ||
            (a.position.y > y1 && b.position.y > y1 && c.position.y > y1))
            continue;
        idx_[out++] = idx_[i];
        idx_[out++] = idx_[i + 1];
        idx_[out++] = idx_[i + 2];
    }
    idx_.resize(out);
}

// SDL's software renderer cuts positions down to whole pixels, and fills two plain triangles that
// form an upright rectangle as a rectangle whose corner and size are cut down each on their own:
// such a rectangle can end a pixel short of its right or bottom edge, and neighbouring ground
// columns then show a crack. Corners on whole pixels are cut down exactly. (Art is drawn in fans
// of four triangles, which are never taken for a rectangle.)
void Batch::snapToPixels() {
    for (Vertex& v : verts_) {
        v.position.x = std::round(v.position.x);
        v.position.y = std::round(v.position.y);
    }
}

// Whether SDL's software rasterizer handles the triangle a, b, c (in this order) exactly.
bool Batch::softwareSafe(const Vertex& a, const Vertex& b, const Vertex& c) const {
    // Positions as the rasterizer takes them: truncated to whole pixels, then doubled.
    auto fx = [](float v) { return static_cast<long long>(static_cast<int>(v)) * 2; };
    long long ax = fx(a.position.x), ay = fx(a.position.y), bx = fx(b.position.x), by = fx(b.position.y),
              cx = fx(c.position.x), cy = fx(c.position.y);
    long long area = std::llabs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
    long long w = std::max({ax, bx, cx}) - std::min({ax, bx, cx});
    long long h = std::max({ay, by, cy}) - std::min({ay, by, cy});
    // The edge functions run over the triangle's bounding box.
    if (area > kSoftwareAreaLimit || 2 * w * h > kSoftwareAreaLimit) return false;
    if (!current_) return true;
    long long su = std::abs(static_cast<long long>(static_cast<int>(c.uv.x * currentW_))) + 1;
    long long sv = std::abs(static_cast<long long>(static_cast<int>(c.uv.y * currentH_))) + 1;
    return area * std::max(su, sv) <= kSoftwareAreaLimit;
}

bool Batch::onScreen(const Vertex& a, const Vertex& b, const Vertex& c) const {
    float x0 = std::min({a.position.x, b.position.x, c.position.x});
    float x1 = std::max({a.position.x, b.position.x, c.position.x});
    float y0 = std::min({a.position.y, b.position.y, c.position.y});
    float y1 = std::max({a.position.y, b.position.y, c.position.y});
    return x1 >= -1 && y1 >= -1 && x0 <= drawSize_.x + 1 && y0 <= drawSize_.y + 1;
}

// Makes every triangle of the batch safe for the software rasterizer: its corners turned so the
// corner nearest the texture's origin comes last, and when that is not enough, halved across its
// longest edge until it is. Pieces off the screen are dropped. Big quads arrive already cut into
// cells (quad()), so this rarely halves anything and leaves no seams there.
void Batch::splitForSoftwareRasterizer() {
    auto texel = [this](const Vertex& v) {
        return std::max(std::abs(v.uv.x * currentW_), std::abs(v.uv.y * currentH_));
    };
    safeIdx_.clear();
    for (size_t t = 0; t + 2 < idx_.size(); t += 3) {
        pieces_.clear();
        pieces_.push_back({idx_[t], idx_[t + 1], idx_[t + 2], 0});
        while (!pieces_.empty()) {
            auto [i0, i1, i2, depth] = pieces_.back();
            pieces_.pop_back();
            const Vertex* v[3] = {&verts_[static_cast<size_t>(i0)], &verts_[static_cast<size_t>(i1)],
                                  &verts_[static_cast<size_t>(i2)]};
            if (!onScreen(*v[0], *v[1], *v[2])) continue;
            int ids[3] = {i0, i1, i2};
            // Turning the corners keeps the winding.
            int last = 2;
            if (current_) {
                float t0 = texel(*v[0]), t1 = texel(*v[1]), t2 = texel(*v[2]);
                last = t0 <= t1 && t0 <= t2 ? 0 : t1 <= t2 ? 1 : 2;
            }
            int a = ids[(last + 1) % 3], b = ids[(last + 2) % 3], c = ids[last];
            const Vertex &va = verts_[static_cast<size_t>(a)], &vb = verts_[static_cast<size_t>(b)],
                         &vc = verts_[static_cast<size_t>(c)];
            if (softwareSafe(va, vb, vc)) {
                safeIdx_.insert(safeIdx_.end(), {a, b, c});
                continue;
            }
            if (depth >= 40) continue;  // a sliver no halving makes safe shows nothing
            // Halve across the longest edge.
            auto len = [](const Vertex& p, const Vertex& q) {
                float dx = p.position.x - q.position.x, dy = p.position.y - q.position.y;
                return dx * dx + dy * dy;
            };
            float lab = len(va, vb), lbc = len(vb, vc), lca = len(vc, va);
            int p = a, q = b, o = c;  // the edge p-q is halved, o is the opposite corner
            if (lbc >= lab && lbc >= lca) {
                p = b, q = c, o = a;
            } else if (lca >= lab && lca >= lbc) {
                p = c, q = a, o = b;
            }
            const Vertex &vp = verts_[static_cast<size_t>(p)], &vq = verts_[static_cast<size_t>(q)];
            auto mid8 = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x + y + 1) / 2); };
            Vertex m{{(vp.position.x + vq.position.x) * 0.5f, (vp.position.y + vq.position.y) * 0.5f},
                     {mid8(vp.color.r, vq.color.r), mid8(vp.color.g, vq.color.g),
                      mid8(vp.color.b, vq.color.b), mid8(vp.color.a, vq.color.a)},
                     {(vp.uv.x + vq.uv.x) * 0.5f, (vp.uv.y + vq.uv.y) * 0.5f}};
            int mi = static_cast<int>(verts_.size());
            verts_.push_back(m);  // may move the vertices: the references above are not used again
            pieces_.push_back({p, mi, o, depth + 1});
            pieces_.push_back({mi, q, o, depth + 1});
        }
    }
    idx_.swap(safeIdx_);
}

}  // namespace hh
