#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/DrawnPose.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorRuns.h"
#include "platform/ui/FillGeometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextWrap.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace hh {
namespace {

SDL_Color toSdl(const Color& c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Raster sizes come in steps of about 19 % so that zooms and tweens reuse a few rasterizations
// instead of making a new one every frame.
int bucket(float pixels) {
    if (!(pixels > 4)) return 4;  // also a size that is not a number
    if (pixels >= 4096) return 4096;
    float steps = std::ceil(std::log2(pixels) * 4.0f - 1e-4f);
    return std::min(4096, static_cast<int>(std::ceil(std::exp2(steps / 4.0f))));
}

// One rendering of a string in one style, shared by every text showing it.
struct TextEntry {
    std::string text;   // the text's value
    std::string shown;  // what is drawn: the value, or its lines laid out to fit the rectangle
    Color color;
    int px = 0;        // the size asked for (the cache key)
    int fitW = -1;     // the width in pixels it was shrunk or wrapped to fit, -1 when neither
    int fitH = -1;     // the height in pixels a wrapped text fits, -1 when it does not wrap
    int renderPx = 0;  // the size drawn, smaller when shrunk to fit
    int outlinePx = 0;
    Color outlineColor;
    int align = 0;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    unsigned long long lastFrame = 0;
};

// What a text component last asked for, and the rendering it shares: a text that changes back to a
// string it showed (a gauge, the clock, a pulsing size) finds its rendering in the cache.
struct TextUse {
    std::string text;
    Color color;
    int px = 0;
    int fitW = -1;
    int fitH = -1;
    int outlinePx = 0;
    Color outlineColor;
    int align = 0;
    TextEntry* entry = nullptr;
    unsigned long long lastFrame = 0;
};

struct WorldItem {
    int layer, order;
    size_t seq;
    SpriteRenderer* sprite;
    MeshRenderer* mesh;
    ParticleEmitter* particles = nullptr;
};

}  // namespace

// The window data naming the renderer that draws in a window.
constexpr const char* kWindowRendererKey = "hillhaul.renderer";

struct Renderer::Impl {
    SDL_Renderer* r = nullptr;
    SDL_Window* window = nullptr;  // the window drawn in, if any
    SDL_Surface* surface = nullptr;
    RenderBackend backend = RenderBackend::Software;
    bool ttfStarted = false;

    // Art lives in shared atlas pages so that most sprites and images draw in one batch; art too big
    // for a page gets a texture of its own.
    struct ArtSlot {
        SDL_Texture* tex = nullptr;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    struct Page {
        SDL_Texture* tex = nullptr;
        int x = 0, y = 0, shelf = 0;
    };
    static constexpr int kPage = 2048;
    static constexpr int kPad = 2;
    std::unordered_map<std::string, ArtSlot> textures;
    std::vector<Page> pages;
    std::vector<SDL_Texture*> ownTextures;
    SDL_Texture* current = nullptr;
    int currentW = 0, currentH = 0;  // the size of `current` in texels
    bool currentAdditive = false;
    Vec2 drawSize;  // the drawing size of the frame being drawn
    ArtSlot map;
    std::unordered_map<int, TTF_Font*> fonts;
    std::unordered_map<long long, TTF_Font*> outlineFonts;
    // Renderings by string and style (the key: textKey), and each text component's last ask.
    std::unordered_map<std::string, TextEntry> textCache;
    std::unordered_map<const Text*, TextUse> texts;

    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    // Triangles still to be checked (three vertex indices and the times they were halved) and the
    // checked ones, while a software batch is made safe.
    std::vector<std::array<int, 4>> pieces;
    std::vector<int> safeIdx;
    std::vector<WorldItem> world;
    std::vector<Vec2> scratch;
    std::string keyScratch;

    unsigned long long frame = 0;
    unsigned long long rasters = 0;
    unsigned long long textRenders = 0;
    bool drawn = false;

    struct Pending {
        std::string path;
        int scale = 1;
    };
    std::vector<Pending> pending;

    ~Impl() {
        releaseDrawing();
        for (auto& [k, f] : fonts)
            TTF_CloseFont(f);
        for (auto& [k, f] : outlineFonts)
            TTF_CloseFont(f);
        if (surface) SDL_FreeSurface(surface);
        if (ttfStarted) TTF_Quit();
    }

    // Gives back the textures and the SDL renderer (and with it the window's OpenGL context). It must
    // happen while the window is still there: once it has gone, SDL can no longer free the context,
    // and the context keeps every texture made in it.
    void releaseDrawing() {
        for (Page& p : pages)
            SDL_DestroyTexture(p.tex);
        pages.clear();
        for (SDL_Texture* t : ownTextures)
            SDL_DestroyTexture(t);
        ownTextures.clear();
        textures.clear();
        map = {};
        for (auto& [k, e] : textCache)
            if (e.texture) SDL_DestroyTexture(e.texture);
        textCache.clear();
        texts.clear();
        current = nullptr;
        if (r) SDL_DestroyRenderer(r);
        r = nullptr;
        if (window) SDL_SetWindowData(window, kWindowRendererKey, nullptr);
        window = nullptr;
    }

    // ---- Art ----

    // A place for a w x h image: a new shelf or page when the current one is full.
    bool placeInAtlas(int w, int h, Page*& page, int& x, int& y) {
        int pw = w + 2 * kPad, ph = h + 2 * kPad;
        if (pw > kPage || ph > kPage) return false;
        auto newPage = [this] {
            Page p;
            p.tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kPage, kPage);
            if (!p.tex) return false;
            SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
            std::vector<Uint32> clear(static_cast<size_t>(kPage) * kPage, 0);
            SDL_UpdateTexture(p.tex, nullptr, clear.data(), kPage * 4);
            pages.push_back(p);
            return true;
        };
        if (pages.empty() && !newPage()) return false;
        Page* pg = &pages.back();
        if (pg->x + pw > kPage) {  // next shelf
            pg->y += pg->shelf;
            pg->x = 0;
            pg->shelf = 0;
        }
        if (pg->y + ph > kPage) {
            if (!newPage()) return false;
            pg = &pages.back();
        }
        x = pg->x + kPad;
        y = pg->y + kPad;
        pg->x += pw;
        pg->shelf = std::max(pg->shelf, ph);
        page = pg;
        return true;
    }

    // The art rasterized at w x h pixels: rasterized on first use and kept.
    const ArtSlot* art(const std::string& name, int w, int h) {
        keyScratch.clear();
        keyScratch += name;
        keyScratch += '@';
        keyScratch += std::to_string(w);
        keyScratch += 'x';
        keyScratch += std::to_string(h);
        auto it = textures.find(keyScratch);
        if (it != textures.end()) return it->second.tex ? &it->second : nullptr;
        ArtSlot slot;
        const SvgInfo& in = SvgArt::info(name);
        if (in.ok) {
            std::string sized = SvgArt::resized(in.source, w, h);
            SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
            SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
            if (rw) SDL_RWclose(rw);
            SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
            if (raw) SDL_FreeSurface(raw);
            if (s) {
                Page* page = nullptr;
                int x = 0, y = 0;
                if (placeInAtlas(s->w, s->h, page, x, y)) {
                    SDL_Rect dst{x, y, s->w, s->h};
                    SDL_UpdateTexture(page->tex, &dst, s->pixels, s->pitch);
                    slot = {page->tex, static_cast<float>(x) / kPage, static_cast<float>(y) / kPage,
                            static_cast<float>(x + s->w) / kPage, static_cast<float>(y + s->h) / kPage};
                } else if (SDL_Texture* own = SDL_CreateTextureFromSurface(r, s)) {
                    SDL_SetTextureBlendMode(own, SDL_BLENDMODE_BLEND);
                    ownTextures.push_back(own);
                    slot.tex = own;
                }
                SDL_FreeSurface(s);
                ++rasters;
            } else {
                Log::write("Cannot rasterize the art " + name + ": " + SDL_GetError());
            }
        }
        auto placed = textures.emplace(keyScratch, slot).first;
        return placed->second.tex ? &placed->second : nullptr;
    }

    // ---- Fonts ----

    TTF_Font* font(int px) {
        auto it = fonts.find(px);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(HILLHAUL_FONT_PATH, px);
        if (!f) Log::write(std::string("Cannot open the font: ") + TTF_GetError());
        fonts.emplace(px, f);
        return f;
    }

    TTF_Font* outlineFont(int px, int outline) {
        long long key = static_cast<long long>(px) * 1000 + outline;
        auto it = outlineFonts.find(key);
        if (it != outlineFonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(HILLHAUL_FONT_PATH, px);
        if (f) TTF_SetFontOutline(f, outline);
        outlineFonts.emplace(key, f);
        return f;
    }

    // Width in pixels of the widest line of drawn characters.
    int measureText(const std::string& text, int px) {
        TTF_Font* f = font(px);
        if (!f) return 0;
        std::string shown = stripColorTags(text);
        int widest = 0;
        size_t start = 0;
        while (start <= shown.size()) {
            size_t nl = shown.find('\n', start);
            std::string line = shown.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            int w = 0, h = 0;
            if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &w, &h);
            widest = std::max(widest, w);
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        return widest;
    }

    // The cache key of a text's string and style, into keyScratch (no allocation once it has grown).
    void textKey(const TextUse& u) {
        keyScratch.clear();
        auto add = [&](const auto& v) { keyScratch.append(reinterpret_cast<const char*>(&v), sizeof v); };
        add(u.color);
        add(u.px);
        add(u.fitW);
        add(u.fitH);
        add(u.outlinePx);
        add(u.outlineColor);
        add(u.align);
        keyScratch += u.text;
    }

    // Renders the drawn characters of `e.shown` in their runs' colours into e.texture.
    void renderText(TextEntry& e) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
        e.w = e.h = 0;
        int px = e.renderPx > 0 ? e.renderPx : e.px;
        TTF_Font* f = font(px);
        if (!f) return;
        TTF_Font* of = e.outlinePx > 0 ? outlineFont(px, e.outlinePx) : nullptr;
        // Lines of runs.
        std::vector<std::vector<ColorRun>> lines(1);
        for (ColorRun& run : parseColorRuns(e.shown, e.color)) {
            size_t start = 0;
            while (true) {
                size_t nl = run.text.find('\n', start);
                std::string piece =
                    run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
                if (!piece.empty()) lines.back().push_back({piece, run.color});
                if (nl == std::string::npos) break;
                lines.emplace_back();
                start = nl + 1;
            }
        }
        int lineSkip = TTF_FontLineSkip(f);
        int pad = e.outlinePx;
        std::vector<int> widths;
        int maxW = 0;
        for (const auto& line : lines) {
            int w = 0;
            for (const ColorRun& run : line) {
                int rw = 0, rh = 0;
                TTF_SizeUTF8(f, run.text.c_str(), &rw, &rh);
                w += rw;
            }
            widths.push_back(w);
            maxW = std::max(maxW, w);
        }
        if (maxW == 0) return;
        int W = maxW + 2 * pad, H = lineSkip * static_cast<int>(lines.size()) + 2 * pad;
        SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!canvas) return;
        SDL_FillRect(canvas, nullptr, 0);
        int halign = e.align % 3;
        for (int pass = of ? 0 : 1; pass < 2; ++pass) {
            for (size_t li = 0; li < lines.size(); ++li) {
                int x = pad + (halign == 0 ? 0 : halign == 1 ? (maxW - widths[li]) / 2 : maxW - widths[li]);
                int y = pad + lineSkip * static_cast<int>(li);
                for (const ColorRun& run : lines[li]) {
                    SDL_Color c = toSdl(pass == 0 ? Color(e.outlineColor.r, e.outlineColor.g,
                                                          e.outlineColor.b, e.outlineColor.a * run.color.a)
                                                  : run.color);
                    SDL_Surface* s = TTF_RenderUTF8_Blended(pass == 0 ? of : f, run.text.c_str(), c);
                    int advance = 0, rh = 0;
                    TTF_SizeUTF8(f, run.text.c_str(), &advance, &rh);
                    if (s) {
                        SDL_Rect dst{pass == 0 ? x - pad : x, pass == 0 ? y - pad : y, s->w, s->h};
                        // Plain letters are copied as they are (blending onto the clear surface would
                        // darken their edges); rims and the letters over them are blended.
                        SDL_SetSurfaceBlendMode(s,
                                                pass == 1 && !of ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                        SDL_BlitSurface(s, nullptr, canvas, &dst);
                        SDL_FreeSurface(s);
                    }
                    x += advance;
                }
            }
        }
        e.texture = SDL_CreateTextureFromSurface(r, canvas);
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        e.w = W;
        e.h = H;
        SDL_FreeSurface(canvas);
        ++textRenders;
    }

    // ---- Geometry ----

    // Draws what has been gathered since the texture last changed.
    void flush() {
        dropUnsafeTriangles();
        if (backend == RenderBackend::Software) {
            if (!current) snapToPixels();
            splitForSoftwareRasterizer();
        }
        if (!idx.empty()) {
            // Atlas pages are shared: an additive batch switches the page's mode for its own draw only.
            SDL_BlendMode mode = currentAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            if (current)
                SDL_SetTextureBlendMode(current, mode);
            else
                SDL_SetRenderDrawBlendMode(r, mode);
            SDL_RenderGeometry(r, current, verts.data(), static_cast<int>(verts.size()), idx.data(),
                               static_cast<int>(idx.size()));
            if (currentAdditive) {
                if (current)
                    SDL_SetTextureBlendMode(current, SDL_BLENDMODE_BLEND);
                else
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            }
        }
        verts.clear();
        idx.clear();
    }

    // Triangles with a corner that is not a number, or absurdly far off the screen, are dropped: SDL's
    // rasterizers turn positions into integers, and nothing sensible would show. Big triangles that
    // stay are cut down for the software rasterizer below.
    void dropUnsafeTriangles() {
        const float bound = 1e6f;
        auto ok = [bound](const SDL_Vertex& v) {
            return std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
                   std::abs(v.position.x) < bound && std::abs(v.position.y) < bound &&
                   std::isfinite(v.tex_coord.x) && std::isfinite(v.tex_coord.y);
        };
        size_t out = 0;
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            if (!ok(verts[static_cast<size_t>(idx[i])]) || !ok(verts[static_cast<size_t>(idx[i + 1])]) ||
                !ok(verts[static_cast<size_t>(idx[i + 2])]))
                continue;
            idx[out++] = idx[i];
            idx[out++] = idx[i + 1];
            idx[out++] = idx[i + 2];
        }
        idx.resize(out);
    }

    // SDL's software renderer cuts positions down to whole pixels, and fills two plain triangles that
    // form an upright rectangle as a rectangle whose corner and size are cut down each on their own:
    // such a rectangle can end a pixel short of its right or bottom edge, and neighbouring ground
    // columns then show a crack. Corners on whole pixels are cut down exactly. (Art is drawn in fans
    // of four triangles, which are never taken for a rectangle.)
    void snapToPixels() {
        for (SDL_Vertex& v : verts) {
            v.position.x = std::round(v.position.x);
            v.position.y = std::round(v.position.y);
        }
    }

    // SDL's software rasterizer works on 32-bit integers: corner positions doubled, twice the
    // triangle's doubled area, and that area times the third corner's texel position. A big triangle
    // sampling far into a texture (a full-screen backdrop, art deep in an atlas page) overflows
    // them, and the rasterizer then reads texels outside the texture: garbled art, or a crash.
    // These limits keep every product within half the integer range.
    static constexpr long long kSoftwareAreaLimit = 1ll << 30;

    // Whether SDL's software rasterizer handles the triangle a, b, c (in this order) exactly.
    bool softwareSafe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) const {
        // Positions as the rasterizer takes them: truncated to whole pixels, then doubled.
        auto fx = [](float v) { return static_cast<long long>(static_cast<int>(v)) * 2; };
        long long ax = fx(a.position.x), ay = fx(a.position.y), bx = fx(b.position.x), by = fx(b.position.y),
                  cx = fx(c.position.x), cy = fx(c.position.y);
        long long area = std::llabs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
        long long w = std::max({ax, bx, cx}) - std::min({ax, bx, cx});
        long long h = std::max({ay, by, cy}) - std::min({ay, by, cy});
        // The edge functions run over the triangle's bounding box.
        if (area > kSoftwareAreaLimit || 2 * w * h > kSoftwareAreaLimit) return false;
        if (!current) return true;
        long long su = std::abs(static_cast<long long>(static_cast<int>(c.tex_coord.x * currentW))) + 1;
        long long sv = std::abs(static_cast<long long>(static_cast<int>(c.tex_coord.y * currentH))) + 1;
        return area * std::max(su, sv) <= kSoftwareAreaLimit;
    }

    bool onScreen(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) const {
        float x0 = std::min({a.position.x, b.position.x, c.position.x});
        float x1 = std::max({a.position.x, b.position.x, c.position.x});
        float y0 = std::min({a.position.y, b.position.y, c.position.y});
        float y1 = std::max({a.position.y, b.position.y, c.position.y});
        return x1 >= -1 && y1 >= -1 && x0 <= drawSize.x + 1 && y0 <= drawSize.y + 1;
    }

    // Makes every triangle of the batch safe for the software rasterizer: its corners turned so the
    // corner nearest the texture's origin comes last, and when that is not enough, halved across its
    // longest edge until it is. Pieces off the screen are dropped. Big quads arrive already cut into
    // cells (quad()), so this rarely halves anything and leaves no seams there.
    void splitForSoftwareRasterizer() {
        auto texel = [this](const SDL_Vertex& v) {
            return std::max(std::abs(v.tex_coord.x * currentW), std::abs(v.tex_coord.y * currentH));
        };
        safeIdx.clear();
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            pieces.clear();
            pieces.push_back({idx[t], idx[t + 1], idx[t + 2], 0});
            while (!pieces.empty()) {
                auto [i0, i1, i2, depth] = pieces.back();
                pieces.pop_back();
                const SDL_Vertex* v[3] = {&verts[static_cast<size_t>(i0)], &verts[static_cast<size_t>(i1)],
                                          &verts[static_cast<size_t>(i2)]};
                if (!onScreen(*v[0], *v[1], *v[2])) continue;
                int ids[3] = {i0, i1, i2};
                // Turning the corners keeps the winding.
                int last = 2;
                if (current) {
                    float t0 = texel(*v[0]), t1 = texel(*v[1]), t2 = texel(*v[2]);
                    last = t0 <= t1 && t0 <= t2 ? 0 : t1 <= t2 ? 1 : 2;
                }
                int a = ids[(last + 1) % 3], b = ids[(last + 2) % 3], c = ids[last];
                const SDL_Vertex &va = verts[static_cast<size_t>(a)], &vb = verts[static_cast<size_t>(b)],
                                 &vc = verts[static_cast<size_t>(c)];
                if (softwareSafe(va, vb, vc)) {
                    safeIdx.insert(safeIdx.end(), {a, b, c});
                    continue;
                }
                if (depth >= 40) continue;  // a sliver no halving makes safe shows nothing
                // Halve across the longest edge.
                auto len = [](const SDL_Vertex& p, const SDL_Vertex& q) {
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
                const SDL_Vertex &vp = verts[static_cast<size_t>(p)], &vq = verts[static_cast<size_t>(q)];
                auto mid8 = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
                SDL_Vertex m{
                    {(vp.position.x + vq.position.x) * 0.5f, (vp.position.y + vq.position.y) * 0.5f},
                    {mid8(vp.color.r, vq.color.r), mid8(vp.color.g, vq.color.g), mid8(vp.color.b, vq.color.b),
                     mid8(vp.color.a, vq.color.a)},
                    {(vp.tex_coord.x + vq.tex_coord.x) * 0.5f, (vp.tex_coord.y + vq.tex_coord.y) * 0.5f}};
                int mi = static_cast<int>(verts.size());
                verts.push_back(m);  // may move the vertices: the references above are not used again
                pieces.push_back({p, mi, o, depth + 1});
                pieces.push_back({mi, q, o, depth + 1});
            }
        }
        idx.swap(safeIdx);
    }

    // The texture (and the part of it) the next vertices sample; null for plain colour.
    void use(SDL_Texture* tex, const ArtSlot* part = nullptr, bool additive = false) {
        if (tex != current || additive != currentAdditive) {
            flush();
            current = tex;
            currentAdditive = additive;
            currentW = currentH = 0;
            if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &currentW, &currentH);
        }
        map = part ? *part : ArtSlot{};
    }

    void vertex(Vec2 screen, SDL_Color c, Vec2 uv) {
        verts.push_back({{screen.x, screen.y},
                         c,
                         {map.u0 + uv.x * (map.u1 - map.u0), map.v0 + uv.y * (map.v1 - map.v0)}});
    }

    // A quad of local corners (x0,y0)-(x1,y1) with texture coordinates (u0,v0)-(u1,v1), v down.
    template <class Map>
    void quad(const Map& toScreen, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, SDL_Color c) {
        if (backend == RenderBackend::Software) {
            softwareQuad(toScreen, p0, p1, uv0, uv1, c);
            return;
        }
        int base = static_cast<int>(verts.size());
        vertex(toScreen({p0.x, p0.y}), c, {uv0.x, uv1.y});
        vertex(toScreen({p1.x, p0.y}), c, {uv1.x, uv1.y});
        vertex(toScreen({p1.x, p1.y}), c, {uv1.x, uv0.y});
        vertex(toScreen({p0.x, p1.y}), c, {uv0.x, uv0.y});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    // The software renderer's quad: cells small enough for its integer rasterizer (see
    // softwareSafe) sharing their corners exactly, so a big picture shows no seams. Each cell is four
    // triangles around its centre: SDL's software renderer turns two triangles that form an upright
    // rectangle into a plain copy and loses a quarter turn or a flip on the way.
    template <class Map>
    void softwareQuad(const Map& toScreen, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, SDL_Color c) {
        Vec2 s00 = toScreen({p0.x, p0.y}), s10 = toScreen({p1.x, p0.y}), s01 = toScreen({p0.x, p1.y});
        Vec2 ex = s10 - s00, ey = s01 - s00;
        // A cell's triangles are a quarter of it; twice a triangle's doubled area, times a texel
        // position up to the texture's size, stays within the limit.
        float texels = static_cast<float>(std::max({currentW, currentH, 1}));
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
                int base = static_cast<int>(verts.size());
                vertex(toScreen({xa, ya}), c, {ua, va});
                vertex(toScreen({xb, ya}), c, {ub, va});
                vertex(toScreen({xb, yb}), c, {ub, vb});
                vertex(toScreen({xa, yb}), c, {ua, vb});
                vertex(toScreen({(xa + xb) * 0.5f, (ya + yb) * 0.5f}), c,
                       {(ua + ub) * 0.5f, (va + vb) * 0.5f});
                int m = base + 4;
                idx.insert(idx.end(), {base, base + 1, m, base + 1, base + 2, m, base + 2, base + 3, m,
                                       base + 3, base, m});
            }
    }
};

Renderer::Renderer(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
    Application::setScreenshotHandler(nullptr);
    impl_.reset();
}

namespace {
void startLibraries(Renderer::Impl& m) {
    if (!m.ttfStarted) {
        if (TTF_Init() == 0)
            m.ttfStarted = true;
        else
            Log::write(std::string("Cannot start text rendering: ") + TTF_GetError());
    }
}
}  // namespace

static void installScreenshots(Renderer& renderer, Engine& engine, Renderer::Impl& m) {
    Application::setScreenshotHandler([&renderer, &engine, &m](const std::string& path, int scale) {
        if (engine.inFrame()) {
            // The frame this request belongs to is drawn at the end of it.
            m.pending.push_back({path, scale});
            return;
        }
        renderer.draw();
        renderer.savePng(path, scale);
    });
}

bool Renderer::attachWindow(void* sdlWindow, bool vsync) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    impl_->r = SDL_CreateRenderer(window, -1, flags);
    if (!impl_->r) {
        Log::write(std::string("No OpenGL renderer (") + SDL_GetError() + "), drawing in software");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        impl_->r = SDL_CreateRenderer(window, -1, 0);
        impl_->backend = RenderBackend::Software;
    } else {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(impl_->r, &info);
        impl_->backend =
            std::string(info.name) == "software" ? RenderBackend::Software : RenderBackend::OpenGL;
    }
    if (!impl_->r) {
        Log::write(std::string("Cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    impl_->window = window;
    SDL_SetWindowData(window, kWindowRendererKey, impl_.get());
    startLibraries(*impl_);
    drawEveryFrame = true;
    installScreenshots(*this, engine_, *impl_);
    return true;
}

bool Renderer::attachOffscreen(int width, int height) {
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface) return false;
    impl_->r = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->r) {
        Log::write(std::string("Cannot draw offscreen: ") + SDL_GetError());
        return false;
    }
    impl_->backend = RenderBackend::Software;
    startLibraries(*impl_);
    drawEveryFrame = false;
    installScreenshots(*this, engine_, *impl_);
    return true;
}

void Renderer::windowClosing(void* sdlWindow) {
    if (!sdlWindow) return;
    if (auto* m =
            static_cast<Impl*>(SDL_GetWindowData(static_cast<SDL_Window*>(sdlWindow), kWindowRendererKey)))
        m->releaseDrawing();
}

bool Renderer::attached() const {
    return impl_->r != nullptr;
}
bool Renderer::vsync() const {
    SDL_RendererInfo info;
    return impl_->r && !impl_->surface && SDL_GetRendererInfo(impl_->r, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}
RenderBackend Renderer::backend() const {
    return impl_->backend;
}
unsigned long long Renderer::rasterCount() const {
    return impl_->rasters;
}
unsigned long long Renderer::textRenderCount() const {
    return impl_->textRenders;
}

Vec2 Renderer::outputSize() const {
    int w = 0, h = 0;
    if (impl_->r) SDL_GetRendererOutputSize(impl_->r, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Renderer::render() {
    if (!impl_->r) return;
    if (drawEveryFrame || !impl_->pending.empty()) draw();
    std::vector<Impl::Pending> pending;
    pending.swap(impl_->pending);
    for (const auto& p : pending)
        savePng(p.path, p.scale);
}

void Renderer::present() {
    if (impl_->r && !impl_->surface) SDL_RenderPresent(impl_->r);
}

namespace {

void drawWorld(Renderer::Impl& m, Vec2 out) {
    Camera* cam = Camera::main();
    Color bg = cam ? cam->backgroundColor : Color{0.47f, 0.75f, 0.94f, 1};
    SDL_Color c = toSdl(bg);
    SDL_SetRenderDrawColor(m.r, c.r, c.g, c.b, 255);
    SDL_RenderClear(m.r);
    if (!cam || cam->orthographicSize <= 0) return;
    Vec2 centre = cam->gameObject->transform.position().xy();
    float ppu = out.y / (2 * cam->orthographicSize);
    auto toScreen = [&](Vec2 w) {
        return Vec2{out.x / 2 + (w.x - centre.x) * ppu, out.y / 2 - (w.y - centre.y) * ppu};
    };
    float halfW = out.x / 2 / ppu, halfH = out.y / 2 / ppu;

    m.world.clear();
    size_t seq = 0;
    for (SpriteRenderer* s : SpriteRenderer::all())
        if (s->isActiveAndEnabled() && !s->sprite.empty())
            m.world.push_back({s->sortingLayer, s->sortingOrder, seq++, s, nullptr});
    for (MeshRenderer* mr : MeshRenderer::all())
        if (mr->isActiveAndEnabled() && !mr->indices.empty())
            m.world.push_back({mr->sortingLayer, mr->sortingOrder, seq++, nullptr, mr});
    for (ParticleEmitter* pe : ParticleEmitter::all())
        if (pe->isActiveAndEnabled() && pe->aliveCount() > 0 && !pe->sprite.empty())
            m.world.push_back({pe->sortingLayer, pe->sortingOrder, seq++, nullptr, nullptr, pe});
    std::sort(m.world.begin(), m.world.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });

    for (const WorldItem& it : m.world) {
        if (it.particles) {
            ParticleEmitter& pe = *it.particles;
            Vec2 lo = pe.boundsMin(), hi = pe.boundsMax();
            if (hi.x < centre.x - halfW || lo.x > centre.x + halfW || hi.y < centre.y - halfH ||
                lo.y > centre.y + halfH)
                continue;
            const SvgInfo& in = SvgArt::info(pe.sprite);
            if (!in.ok) continue;
            Affine2 xf = pe.worldSpace ? Affine2{} : pe.gameObject->transform.localToWorld();
            Vec2 scale = pe.worldSpace ? Vec2{1, 1} : pe.gameObject->transform.lossyScale();
            float unit = std::max(std::abs(scale.x), std::abs(scale.y));
            float aspect = in.size.x > 0 ? in.size.y / in.size.x : 1;
            int tw = bucket(std::max(pe.startSize, pe.endSize) * unit * ppu);
            const Renderer::Impl::ArtSlot* art = m.art(pe.sprite, tw, bucket(tw * aspect));
            if (!art) continue;
            m.use(art->tex, art, pe.additive);
            Color tint = pe.color * pe.tint;
            for (const ParticleEmitter::Particle& p : pe.particles()) {
                float half = 0.5f * pe.sizeAt(p) * unit * ppu;
                if (!(half > 0.05f)) continue;
                Vec2 at = toScreen(xf.apply(p.position));
                float a = -p.spin * kDegToRad;  // screen y runs down
                float cs = std::cos(a), sn = std::sin(a);
                Vec2 ax{cs * half, sn * half}, ay{-sn * half * aspect, cs * half * aspect};
                SDL_Color col = toSdl(pe.colorAt(p) * tint);
                int base = static_cast<int>(m.verts.size());
                m.vertex(at - ax - ay, col, {0, 0});
                m.vertex(at + ax - ay, col, {1, 0});
                m.vertex(at + ax + ay, col, {1, 1});
                m.vertex(at - ax + ay, col, {0, 1});
                for (int k : {0, 1, 2, 0, 2, 3})
                    m.idx.push_back(base + k);
            }
            continue;
        }
        if (it.mesh) {
            m.use(nullptr);
            MeshRenderer& mr = *it.mesh;
            Affine2 xf = mr.gameObject->transform.localToWorld();
            Color tint = mr.color * mr.tint;
            int base = static_cast<int>(m.verts.size());
            for (const MeshVertex& v : mr.vertices)
                m.vertex(toScreen(xf.apply(v.position)), toSdl(v.color * tint), {0, 0});
            size_t first = m.idx.size();
            for (uint32_t i : mr.indices)
                if (i < mr.vertices.size()) m.idx.push_back(base + static_cast<int>(i));
            m.idx.resize(first + (m.idx.size() - first) / 3 * 3);
            continue;
        }
        SpriteRenderer& s = *it.sprite;
        Bounds b = s.bounds();
        if (b.max.x < centre.x - halfW || b.min.x > centre.x + halfW || b.max.y < centre.y - halfH ||
            b.min.y > centre.y + halfH)
            continue;
        Vec2 size = s.localSize();
        Vec2 scale = s.gameObject->transform.lossyScale();
        const SvgInfo& in = SvgArt::info(s.sprite);
        if (!in.ok) continue;
        int tw = bucket(std::abs(size.x * scale.x) * ppu), th = bucket(std::abs(size.y * scale.y) * ppu);
        const Renderer::Impl::ArtSlot* art = m.art(s.sprite, tw, th);
        if (!art) continue;
        m.use(art->tex, art, s.additive);
        Affine2 xf = s.gameObject->transform.localToWorld();
        Vec2 lo{-s.pivot.x * size.x, -s.pivot.y * size.y};
        Vec2 uv0{s.flipX ? 1.0f : 0.0f, s.flipY ? 1.0f : 0.0f},
            uv1{s.flipX ? 0.0f : 1.0f, s.flipY ? 0.0f : 1.0f};
        Color col = s.color * s.tint;
        m.quad([&](Vec2 p) { return toScreen(xf.apply(p)); }, lo, lo + size, uv0, uv1, toSdl(col));
    }
}

// The pixel scale of an element: screen pixels per unit of its own space.
float pixelScale(const Affine2& m) {
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    return std::max(sx, sy) * Canvas::scale();
}

void drawImage(Renderer::Impl& m, const UiElement& e, Image& img) {
    Color col = img.color * img.tint;
    col.a *= img.controlAlpha * e.alpha;
    if (col.a <= 0) return;
    SDL_Color c = toSdl(col);
    const UiRect& r = e.rect;
    auto toScreen = [&](Vec2 p) { return Canvas::canvasToScreen(e.toCanvas.apply(p)); };
    if (img.sprite.empty()) {
        m.use(nullptr);
        m.quad(toScreen, {r.x, r.y}, {r.x + r.w, r.y + r.h}, {0, 0}, {1, 1}, c);
        return;
    }
    const SvgInfo& in = SvgArt::info(img.sprite);
    if (!in.ok || r.w <= 0 || r.h <= 0) return;
    float ps = Canvas::scale();
    if (img.type == ImageType::Sliced) {
        float k = pixelScale(e.toCanvas);
        int tw = bucket(in.size.x * k), th = bucket(in.size.y * k);
        const Renderer::Impl::ArtSlot* art = m.art(img.sprite, tw, th);
        if (!art) return;
        m.use(art->tex, art);
        // Borders keep their size in canvas units; they shrink together when the rectangle is smaller.
        float l = img.border[0], b = img.border[1], rt = img.border[2], t = img.border[3];
        float fit = std::min({1.0f, l + rt > 0 ? r.w / (l + rt) : 1.0f, b + t > 0 ? r.h / (b + t) : 1.0f});
        float xs[4] = {r.x, r.x + l * fit, r.x + r.w - rt * fit, r.x + r.w};
        float ys[4] = {r.y, r.y + b * fit, r.y + r.h - t * fit, r.y + r.h};
        float us[4] = {0, l / in.size.x, 1 - rt / in.size.x, 1};
        float vs[4] = {1, 1 - b / in.size.y, t / in.size.y, 0};  // texture v runs down
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m.quad(toScreen, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]},
                       {us[i + 1], vs[j]}, c);
        return;
    }
    UiRect dr = r;
    if (img.preserveAspect && img.type == ImageType::Simple) {
        float aspect = in.size.x / in.size.y;
        if (dr.w / dr.h > aspect) {
            float w = dr.h * aspect;
            dr.x += (dr.w - w) / 2;
            dr.w = w;
        } else {
            float h = dr.w / aspect;
            dr.y += (dr.h - h) / 2;
            dr.h = h;
        }
    }
    int tw = bucket(dr.w * ps), th = bucket(dr.h * ps);
    const Renderer::Impl::ArtSlot* art = m.art(img.sprite, tw, th);
    if (!art) return;
    m.use(art->tex, art);
    if (img.type == ImageType::Filled) {
        m.scratch = fillTriangles(img.fillMethod, img.fillOrigin, img.fillClockwise, img.fillAmount());
        int base = static_cast<int>(m.verts.size());
        for (size_t i = 0; i < m.scratch.size(); ++i) {
            Vec2 u = m.scratch[i];
            m.vertex(toScreen({dr.x + u.x * dr.w, dr.y + u.y * dr.h}), c, {u.x, 1 - u.y});
            m.idx.push_back(base + static_cast<int>(i));
        }
        return;
    }
    m.quad(toScreen, {dr.x, dr.y}, {dr.x + dr.w, dr.y + dr.h}, {0, 0}, {1, 1}, c);
}

void drawText(Renderer::Impl& m, const UiElement& e, Text& t) {
    if (t.text.empty()) return;
    Color tint = t.tint;
    tint.a *= t.controlAlpha * e.alpha;
    if (tint.a <= 0) return;
    float k = pixelScale(e.toCanvas);
    // Letters between 4 and 256 pixels tall, whatever the size asked (a size that is not a number draws
    // at the smallest).
    float wanted = t.fontSize * k;
    int px = wanted > 4 ? static_cast<int>(std::lround(std::min(wanted, 256.0f))) : 4;
    // The rim stays thin next to the letters (SDL's software renderer fails on very thick rims).
    int outlinePx = t.outline > 0
                        ? std::clamp(static_cast<int>(std::lround(std::min(t.outline * k, px / 10.0f))), 1,
                                     std::max(1, px / 10))
                        : 0;
    TextUse& use = m.texts[&t];
    // A text that shrinks to fit is measured again when its rectangle's width changes.
    float maxW = e.rect.w * k;
    int fitW = (t.shrinkToFit || t.wrap) && maxW > 0 ? static_cast<int>(std::lround(maxW)) : -1;
    int fitH = t.wrap && maxW > 0 ? static_cast<int>(std::lround(e.rect.h * k)) : -1;
    const int align = static_cast<int>(t.align);
    if (!use.entry || use.text != t.text || !(use.color == t.color) || use.px != px ||
        use.outlinePx != outlinePx || !(use.outlineColor == t.outlineColor) || use.align != align ||
        use.fitW != fitW || use.fitH != fitH) {
        use.text = t.text;
        use.color = t.color;
        use.px = px;
        use.outlinePx = outlinePx;
        use.outlineColor = t.outlineColor;
        use.align = align;
        use.fitW = fitW;
        use.fitH = fitH;
        m.textKey(use);
        auto [it, made] = m.textCache.try_emplace(m.keyScratch);
        TextEntry& entry = it->second;
        if (made) {
            entry.text = t.text;
            entry.color = t.color;
            entry.px = px;
            entry.outlinePx = outlinePx;
            entry.outlineColor = t.outlineColor;
            entry.align = align;
            entry.fitW = fitW;
            entry.fitH = fitH;
            entry.shown = entry.text;
            // Shrink so the widest line fits the rectangle, measured before the one render; or, for
            // a wrapped text, lay it out in the lines the rectangle holds.
            entry.renderPx = px;
            if (fitH >= 0) {
                TTF_Font* f = m.font(px);
                const int skip = f ? std::max(1, TTF_FontLineSkip(f)) : px;
                entry.shown =
                    wrapText(entry.text, static_cast<float>(fitW), fitH / skip, [&](std::string_view line) {
                        return static_cast<float>(m.measureText(std::string(line), px));
                    });
            } else if (fitW >= 0) {
                int wide = m.measureText(entry.text, px);
                if (wide > maxW) entry.renderPx = std::max(4, static_cast<int>(px * maxW / wide));
            }
            m.renderText(entry);
        }
        use.entry = &entry;
    }
    use.lastFrame = m.frame;
    TextEntry& entry = *use.entry;
    entry.lastFrame = m.frame;
    if (!entry.texture) return;
    float w = entry.w / k, h = entry.h / k;
    const UiRect& r = e.rect;
    int ha = static_cast<int>(t.align) % 3, va = static_cast<int>(t.align) / 3;
    float x = ha == 0 ? r.x : ha == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
    float y = va == 0 ? r.y + r.h - h : va == 1 ? r.y + (r.h - h) / 2 : r.y;
    auto toScreen = [&](Vec2 p) { return Canvas::canvasToScreen(e.toCanvas.apply(p)); };
    m.use(entry.texture);
    m.quad(toScreen, {x, y}, {x + w, y + h}, {0, 0}, {1, 1}, toSdl(tint));
}

// The keyboard and gamepad focus: a bright frame with a dark rim just outside the control's
// rectangle, a few canvas units thick whatever the control's own scale.
void drawFocusRing(Renderer::Impl& m, const UiElement& e) {
    const float k = pixelScale(e.toCanvas) / Canvas::scale();  // canvas units per unit of the element
    if (!(k > 0) || e.alpha <= 0) return;
    const UiRect& r = e.rect;
    auto toScreen = [&](Vec2 p) { return Canvas::canvasToScreen(e.toCanvas.apply(p)); };
    auto frame = [&](float inner, float outer, Color c) {
        c.a *= e.alpha;
        SDL_Color col = toSdl(c);
        float i = inner / k, o = outer / k;
        float x0 = r.x - o, x1 = r.x + r.w + o, y0 = r.y - o, y1 = r.y + r.h + o;
        m.quad(toScreen, {x0, y0}, {x1, r.y - i}, {0, 0}, {1, 1}, col);                        // bottom
        m.quad(toScreen, {x0, r.y + r.h + i}, {x1, y1}, {0, 0}, {1, 1}, col);                  // top
        m.quad(toScreen, {x0, r.y - i}, {r.x - i, r.y + r.h + i}, {0, 0}, {1, 1}, col);        // left
        m.quad(toScreen, {r.x + r.w + i, r.y - i}, {x1, r.y + r.h + i}, {0, 0}, {1, 1}, col);  // right
    };
    m.use(nullptr);
    frame(4, 16, Color{0.16f, 0.14f, 0.24f, 1});
    frame(7, 13, Color{1, 0.86f, 0.2f, 1});
}

}  // namespace

void Renderer::draw() {
    Impl& m = *impl_;
    if (!m.r) return;
    ++m.frame;
    // Bodies (and what rides on them) stand where they are drawn while the frame is drawn.
    DrawnPoses::Scope drawnPoses;
    Vec2 out = outputSize();
    Canvas::setScreenSize(static_cast<int>(out.x), static_cast<int>(out.y));
    m.drawSize = out;
    SDL_SetRenderDrawBlendMode(m.r, SDL_BLENDMODE_BLEND);
    m.current = nullptr;
    m.currentW = m.currentH = 0;
    drawWorld(m, out);
    UiSystem* ui = engine_.findSystem<UiSystem>();
    Selectable* focused = ui ? ui->focused() : nullptr;
    UiLayout::forEach([&m, focused](const UiElement& e) {
        for (const auto& comp : e.object->components()) {
            if (!comp->enabled()) continue;
            if (auto* img = dynamic_cast<Image*>(comp.get()))
                drawImage(m, e, *img);
            else if (auto* t = dynamic_cast<Text*>(comp.get()))
                drawText(m, e, *t);
        }
        // Over the control itself, under whatever is drawn above it.
        if (focused && focused->gameObject == e.object) drawFocusRing(m, e);
    });
    m.flush();
    // Renderings not drawn for a while give their textures back. A text drawn since then drew its
    // rendering in the same frame, so no text is left pointing at one that goes.
    if (m.frame % 120 == 0) {
        std::erase_if(m.texts, [&](const auto& kv) { return m.frame - kv.second.lastFrame > 120; });
        for (auto it = m.textCache.begin(); it != m.textCache.end();) {
            if (m.frame - it->second.lastFrame > 120) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = m.textCache.erase(it);
            } else {
                ++it;
            }
        }
    }
    m.drawn = true;
}

bool Renderer::readPixels(Pixels& out, int scale) {
    Impl& m = *impl_;
    out = {};
    if (!m.r) return false;
    if (!m.drawn) draw();
    Vec2 size = outputSize();
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    std::vector<uint8_t> frame(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(m.r, nullptr, SDL_PIXELFORMAT_ABGR8888, frame.data(), w * 4) != 0) {
        Log::write(std::string("Cannot read the frame: ") + SDL_GetError());
        return false;
    }
    scale = std::max(1, scale);
    out.width = w * scale;
    out.height = h * scale;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const uint8_t* src = frame.data() + (static_cast<size_t>(y / scale) * w + x / scale) * 4;
            uint8_t* dst = out.rgba.data() + (static_cast<size_t>(y) * out.width + x) * 4;
            // The frame is opaque whatever the art's alpha left in the target.
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = 255;
        }
    return true;
}

bool Renderer::savePng(const std::string& path, int scale) {
    Pixels p;
    if (!readPixels(p, scale)) return false;
    if (!PngFile::save(path, p)) {
        Log::write("Cannot write the screenshot " + path);
        return false;
    }
    return true;
}

}  // namespace hh
