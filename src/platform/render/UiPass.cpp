/*
 * Turns the laid-out UI into quads and triangles for the batch. drawUi walks the elements that
 * UiLayout hands it and sends the enabled graphics to drawImage or drawText, which get their
 * textures from the atlas or the text cache. Shapes are worked out in the element's own space,
 * where y runs up, then pass through its toCanvas matrix and Canvas::canvasToScreen. A batch.use
 * call comes before the vertices it applies to, and a null texture there means plain colour.
 */
#include "platform/render/UiPass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/GameObject.h"
#include "platform/render/Atlas.h"
#include "platform/render/Batch.h"
#include "platform/render/SvgArt.h"
#include "platform/render/TextCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FillGeometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace hh {
namespace {

// The pixel scale of an element: screen pixels per unit of its own space.
float pixelScale(const Affine2& m) {
    // The larger axis scale wins, so a stretched element is drawn sharp along its longer axis.
    // Scales of 2 and 1 on a canvas scale of 1.5 give 3; a pure rotation changes nothing.
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    return std::max(sx, sy) * Canvas::scale();
}

}  // namespace

void drawImage(Batch& batch, Atlas& atlas, const UiElement& e, Image& img) {
    Color col = img.color * img.tint;
    col.a *= img.controlAlpha * e.alpha;
    // An invisible image stops before its art is looked up or rasterized.
    if (col.a <= 0) return;
    Rgba8 c = toRgba8(col);
    const UiRect& r = e.rect;
    auto toScreen = [&](Vec2 p) { return Canvas::canvasToScreen(e.toCanvas.apply(p)); };
    // Without a sprite the whole rectangle is filled with the colour, whatever the image type.
    if (img.sprite.empty()) {
        batch.use(nullptr);
        batch.quad(toScreen, {r.x, r.y}, {r.x + r.w, r.y + r.h}, {0, 0}, {1, 1}, c);
        return;
    }
    const SvgInfo& in = SvgArt::info(img.sprite);
    // An empty rectangle ends here, so dr.w / dr.h below cannot divide by zero.
    if (!in.ok || r.w <= 0 || r.h <= 0) return;
    float ps = Canvas::scale();
    if (img.type == ImageType::Sliced) {
        float k = pixelScale(e.toCanvas);
        // Sized from the art's natural size, not the rectangle's, so the corners are not stretched
        // when the panel grows.
        int tw = bucketPixels(in.size.x * k), th = bucketPixels(in.size.y * k);
        const ArtSlot* art = atlas.art(img.sprite, tw, th);
        if (!art) return;
        batch.use(art->tex, art);
        // Borders keep their size in canvas units; they shrink together when the rectangle is smaller.
        float l = img.border[0], b = img.border[1], rt = img.border[2], t = img.border[3];
        // Borders of 20 and 20 in a rectangle 30 wide give 0.75: each side takes 15 and the middle
        // column has no width. The same factor applies to both axes, so corners keep their shape.
        float fit = std::min({1.0f, l + rt > 0 ? r.w / (l + rt) : 1.0f, b + t > 0 ? r.h / (b + t) : 1.0f});
        float xs[4] = {r.x, r.x + l * fit, r.x + r.w - rt * fit, r.x + r.w};
        float ys[4] = {r.y, r.y + b * fit, r.y + r.h - t * fit, r.y + r.h};
        // The texture is cut at the full border even when the drawn border shrinks: a border of 16
        // in art 64 wide cuts at 0.25 and 0.75.
        float us[4] = {0, l / in.size.x, 1 - rt / in.size.x, 1};
        float vs[4] = {1, 1 - b / in.size.y, t / in.size.y, 0};  // texture v runs down
        // Positions go from lower left to upper right, but the texture corners go from upper left
        // to lower right, so the smaller v, vs[j + 1], is passed first.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                batch.quad(toScreen, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]},
                           {us[i + 1], vs[j]}, c);
        return;
    }
    UiRect dr = r;
    if (img.preserveAspect && img.type == ImageType::Simple) {
        // Art of 100 x 50 has aspect 2. In a 300 x 100 rectangle it is drawn 200 wide, moved 50 to
        // the right; in a 100 x 100 one it is drawn 50 high, moved up 25.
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
    int tw = bucketPixels(dr.w * ps), th = bucketPixels(dr.h * ps);
    const ArtSlot* art = atlas.art(img.sprite, tw, th);
    if (!art) return;
    batch.use(art->tex, art);
    if (img.type == ImageType::Filled) {
        std::vector<Vec2> tris =
            fillTriangles(img.fillMethod, img.fillOrigin, img.fillClockwise, img.fillAmount());
        // Taken before any vertex is added, since the indices count from the batch's start, not
        // from this image.
        int base = batch.vertexCount();
        std::vector<int>& idx = batch.indices();
        // The points lie in a unit square with y up, so v is flipped. In a 200 x 40 rectangle,
        // (0.5, 0.25) lands 100 across and 10 up, with v at 0.75.
        for (size_t i = 0; i < tris.size(); ++i) {
            Vec2 u = tris[i];
            batch.vertex(toScreen({dr.x + u.x * dr.w, dr.y + u.y * dr.h}), c, {u.x, 1 - u.y});
            idx.push_back(base + static_cast<int>(i));
        }
        return;
    }
    batch.quad(toScreen, {dr.x, dr.y}, {dr.x + dr.w, dr.y + dr.h}, {0, 0}, {1, 1}, c);
}

// Asks the cache for a texture sized in screen pixels, then divides by the same scale k to place
// it in the element's units.
void drawText(Batch& batch, TextCache& texts, unsigned long long frame, const UiElement& e, Text& t) {
    if (t.text.empty()) return;
    Color tint = t.tint;
    tint.a *= t.controlAlpha * e.alpha;
    if (tint.a <= 0) return;
    float k = pixelScale(e.toCanvas);
    // Letters between 4 and 256 pixels tall, whatever the size asked (a size that is not a number draws
    // at the smallest).
    float wanted = t.fontSize * k;
    TextStyle style;
    style.px = wanted > 4 ? static_cast<int>(std::lround(std::min(wanted, 256.0f))) : 4;
    const int px = style.px;
    // The rim stays thin next to the letters (SDL's software renderer fails on very thick rims).
    style.outlinePx = t.outline > 0
                          ? std::clamp(static_cast<int>(std::lround(std::min(t.outline * k, px / 10.0f))), 1,
                                       std::max(1, px / 10))
                          : 0;
    // A text that shrinks to fit is measured again when its rectangle's width changes.
    float maxW = e.rect.w * k;
    // Whole pixels keep the cache key steady: widths of 200.3 and 200.4 share one rendering.
    style.fitW = (t.shrinkToFit || t.wrap) && maxW > 0 ? static_cast<int>(std::lround(maxW)) : -1;
    style.fitH = t.wrap && maxW > 0 ? static_cast<int>(std::lround(e.rect.h * k)) : -1;
    // The text's own colour is part of the cache key; the tint is not, and is applied to the quad
    // instead. A fade through the tint or alpha therefore needs no new rendering.
    style.color = t.color;
    style.outlineColor = t.outlineColor;
    style.align = static_cast<int>(t.align);
    const TextRendering& shown = texts.rendering(t, style, maxW, frame);
    if (!shown.texture) return;
    float w = shown.w / k, h = shown.h / k;
    const UiRect& r = e.rect;
    // The alignment is a cell in a 3 x 3 grid counted from the top left: 5 is column 2, row 1, the
    // middle of the right edge.
    int ha = static_cast<int>(t.align) % 3, va = static_cast<int>(t.align) / 3;
    float x = ha == 0 ? r.x : ha == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
    float y = va == 0 ? r.y + r.h - h : va == 1 ? r.y + (r.h - h) / 2 : r.y;
    auto toScreen = [&](Vec2 p) { return Canvas::canvasToScreen(e.toCanvas.apply(p)); };
    batch.use(shown.texture);
    batch.quad(toScreen, {x, y}, {x + w, y + h}, {0, 0}, {1, 1}, toRgba8(tint));
}

// The keyboard and gamepad focus: a bright frame with a dark rim just outside the control's
// rectangle, a few canvas units thick whatever the control's own scale.
void drawFocusRing(Batch& batch, const UiElement& e) {
    // pixelScale includes the canvas scale, so dividing it out leaves the element's own scale.
    const float k = pixelScale(e.toCanvas) / Canvas::scale();  // canvas units per unit of the element
    // Written as a negation so that a scale that is not a number is refused too, before the
    // divisions by k.
    if (!(k > 0) || e.alpha <= 0) return;
    const UiRect& r = e.rect;
    auto toScreen = [&](Vec2 p) { return Canvas::canvasToScreen(e.toCanvas.apply(p)); };
    // Four strips between two distances from the rectangle. The bottom and top strips span the
    // full width and the sides fit between them, so a translucent ring has no doubled corners.
    auto frame = [&](float inner, float outer, Color c) {
        c.a *= e.alpha;
        Rgba8 col = toRgba8(c);
        float i = inner / k, o = outer / k;
        float x0 = r.x - o, x1 = r.x + r.w + o, y0 = r.y - o, y1 = r.y + r.h + o;
        batch.quad(toScreen, {x0, y0}, {x1, r.y - i}, {0, 0}, {1, 1}, col);                        // bottom
        batch.quad(toScreen, {x0, r.y + r.h + i}, {x1, y1}, {0, 0}, {1, 1}, col);                  // top
        batch.quad(toScreen, {x0, r.y - i}, {r.x - i, r.y + r.h + i}, {0, 0}, {1, 1}, col);        // left
        batch.quad(toScreen, {r.x + r.w + i, r.y - i}, {x1, r.y + r.h + i}, {0, 0}, {1, 1}, col);  // right
    };
    batch.use(nullptr);
    // The dark band goes first and the bright one covers its middle, leaving 3 units of dark on
    // each side.
    frame(4, 16, Color{0.16f, 0.14f, 0.24f, 1});
    frame(7, 13, Color{1, 0.86f, 0.2f, 1});
}

void drawUi(Batch& batch, Atlas& atlas, TextCache& texts, unsigned long long frame,
            const Selectable* focused) {
    UiLayout::forEach([&](const UiElement& e) {
        for (const auto& comp : e.object->components()) {
            Graphic* g = comp->asGraphic();
            // The casts below rely on kind(): whatever is neither other nor image is treated as a
            // Text, so a new kind needs its own branch.
            if (!g || g->kind() == GraphicKind::other || !g->enabled()) continue;
            if (g->kind() == GraphicKind::image)
                drawImage(batch, atlas, e, static_cast<Image&>(*g));
            else
                drawText(batch, texts, frame, e, static_cast<Text&>(*g));
        }
        // Over the control itself, under whatever is drawn above it.
        if (focused && focused->gameObject == e.object) drawFocusRing(batch, e);
    });
}

}  // namespace hh
