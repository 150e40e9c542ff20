/*
 * Draws one frame of the world in painter's order. draw() clears the target to the background
 * colour, works out from the camera how world units map to pixels, gathers the active renderers
 * into items_, sorts them, and hands each to the draw function for its kind. Those functions
 * append vertices and indices to the shared Batch, first calling batch.use() to choose the
 * texture. Sprites and particles are skipped when out of view or when their art cannot be had,
 * while meshes are drawn untextured and without a view test.
 */
#include "platform/render/WorldPass.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/render/Atlas.h"
#include "platform/render/Batch.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgArt.h"

namespace hh {

void drawSprite(Batch& batch, Atlas& atlas, const WorldView& view, SpriteRenderer& s) {
    // The art's size and the object's placement, found once for the bounds and the quad.
    const SvgInfo& in = SvgArt::info(s.sprite);
    // Size in world units before the transform: art 200 pixels wide at 100 pixels per unit is 2
    // units wide. With a pivot of 0.5, lo.x below is then -1, so the object's origin falls in the
    // middle of the art.
    Vec2 size = in.ok && s.pixelsPerUnit > 0 ? in.size / s.pixelsPerUnit : Vec2{0, 0};
    Affine2 xf = s.gameObject->transform.localToWorld();
    Vec2 lo{-s.pivot.x * size.x, -s.pivot.y * size.y};
    Vec2 corners[4] = {xf.apply(lo), xf.apply({lo.x + size.x, lo.y}), xf.apply({lo.x, lo.y + size.y}),
                       xf.apply(lo + size)};
    // A rotated quad is not aligned to the axes, so the view test takes the smallest upright box
    // around all four transformed corners.
    Vec2 bmin = corners[0], bmax = corners[0];
    for (const Vec2& c : corners) {
        bmin = {std::min(bmin.x, c.x), std::min(bmin.y, c.y)};
        bmax = {std::max(bmax.x, c.x), std::max(bmax.y, c.y)};
    }
    if (!view.sees(bmin, bmax) || !in.ok) return;
    Vec2 scale = s.gameObject->transform.lossyScale();
    // The art is asked for at the size it covers on screen: 2 units at scale 1.5 and 60 pixels per
    // unit give 180 pixels to bucketPixels. The absolute value matters because a mirrored object
    // has a negative scale.
    int tw = bucketPixels(std::abs(size.x * scale.x) * view.ppu),
        th = bucketPixels(std::abs(size.y * scale.y) * view.ppu);
    const ArtSlot* art = atlas.art(s.sprite, tw, th);
    if (!art) return;
    batch.use(art->tex, art, s.additive);
    Vec2 uv0{s.flipX ? 1.0f : 0.0f, s.flipY ? 1.0f : 0.0f}, uv1{s.flipX ? 0.0f : 1.0f, s.flipY ? 0.0f : 1.0f};
    batch.quad([&](Vec2 p) { return view.toScreen(xf.apply(p)); }, lo, lo + size, uv0, uv1,
               toRgba8(s.color * s.tint));
}

void drawMesh(Batch& batch, const WorldView& view, MeshRenderer& mr) {
    batch.use(nullptr);
    Affine2 xf = mr.gameObject->transform.localToWorld();
    Color tint = mr.color * mr.tint;
    // Mesh indices count from the mesh's own first vertex, while the batch may already hold
    // others. With 40 vertices there before, mesh index 2 becomes 42.
    int base = batch.vertexCount();
    for (const MeshVertex& v : mr.vertices)
        batch.vertex(view.toScreen(xf.apply(v.position)), toRgba8(v.color * tint), {0, 0});
    std::vector<int>& idx = batch.indices();
    size_t first = idx.size();
    for (uint32_t i : mr.indices)
        if (i < mr.vertices.size()) idx.push_back(base + static_cast<int>(i));
    // Indices past the vertex list were left out above, so the number added may no longer divide
    // by three. Cutting back to whole triangles (8 added leaves 6) keeps whatever is batched next
    // from being joined to a leftover corner.
    idx.resize(first + (idx.size() - first) / 3 * 3);
}

void drawParticles(Batch& batch, Atlas& atlas, const WorldView& view, ParticleEmitter& pe) {
    if (!view.sees(pe.boundsMin(), pe.boundsMax())) return;
    const SvgInfo& in = SvgArt::info(pe.sprite);
    if (!in.ok) return;
    // World-space particles already hold world positions, so the emitter's transform and scale
    // must not be applied to them again.
    Affine2 xf = pe.worldSpace ? Affine2{} : pe.gameObject->transform.localToWorld();
    Vec2 scale = pe.worldSpace ? Vec2{1, 1} : pe.gameObject->transform.lossyScale();
    float unit = std::max(std::abs(scale.x), std::abs(scale.y));
    float aspect = in.size.x > 0 ? in.size.y / in.size.x : 1;
    // Sized for the larger end of the particle's life, so one atlas slot serves the whole emitter
    // and the loop below never has to switch textures.
    int tw = bucketPixels(std::max(pe.startSize, pe.endSize) * unit * view.ppu);
    const ArtSlot* art = atlas.art(pe.sprite, tw, bucketPixels(tw * aspect));
    if (!art) return;
    batch.use(art->tex, art, pe.additive);
    Color tint = pe.color * pe.tint;
    std::vector<int>& idx = batch.indices();
    for (const ParticleEmitter::Particle& p : pe.particles()) {
        float half = 0.5f * pe.sizeAt(p) * unit * view.ppu;
        // Skips particles no more than a tenth of a pixel wide. Written as a negated test, it also
        // drops a size that is not a number.
        if (!(half > 0.05f)) continue;
        Vec2 at = view.toScreen(xf.apply(p.position));
        float a = -p.spin * kDegToRad;  // screen y runs down
        float cs = std::cos(a), sn = std::sin(a);
        // Half-extents of the quad along its turned axes, in pixels. The four corners are the
        // centre plus or minus these two, with the height scaled by the art's aspect.
        Vec2 ax{cs * half, sn * half}, ay{-sn * half * aspect, cs * half * aspect};
        Rgba8 col = toRgba8(pe.colorAt(p) * tint);
        int base = batch.vertexCount();
        batch.vertex(at - ax - ay, col, {0, 0});
        batch.vertex(at + ax - ay, col, {1, 0});
        batch.vertex(at + ax + ay, col, {1, 1});
        batch.vertex(at - ax + ay, col, {0, 1});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

void WorldPass::draw(SDL_Renderer* renderer, Batch& batch, Atlas& atlas, Vec2 out) {
    Camera* cam = Camera::main();
    Color bg = cam ? cam->backgroundColor : Color{0.47f, 0.75f, 0.94f, 1};
    Rgba8 c = toRgba8(bg);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer);
    // The clear comes first, so a scene without a usable camera still shows a plain background.
    // Returning here also avoids dividing by zero below.
    if (!cam || cam->orthographicSize <= 0) return;
    WorldView view;
    view.out = out;
    view.centre = cam->gameObject->transform.position().xy();
    // orthographicSize is half the visible height: 720 pixels with a size of 5 give 72 pixels per
    // unit, and a width of 1280 then shows about 8.9 units either side of the centre.
    view.ppu = out.y / (2 * cam->orthographicSize);
    view.halfW = out.x / 2 / view.ppu;
    view.halfH = out.y / 2 / view.ppu;

    items_.clear();
    size_t seq = 0;
    for (SpriteRenderer* s : SpriteRenderer::all())
        if (s->isActiveAndEnabled() && !s->sprite.empty())
            items_.push_back({s->sortingLayer, s->sortingOrder, seq++, s, nullptr, nullptr});
    for (MeshRenderer* mr : MeshRenderer::all())
        if (mr->isActiveAndEnabled() && !mr->indices.empty())
            items_.push_back({mr->sortingLayer, mr->sortingOrder, seq++, nullptr, mr, nullptr});
    for (ParticleEmitter* pe : ParticleEmitter::all())
        if (pe->isActiveAndEnabled() && pe->aliveCount() > 0 && !pe->sprite.empty())
            items_.push_back({pe->sortingLayer, pe->sortingOrder, seq++, nullptr, nullptr, pe});
    // std::sort does not keep equal elements in order, so seq breaks ties. Without it, overlapping
    // items with the same layer and order could swap places between frames.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    for (const Item& it : items_) {
        if (it.particles)
            drawParticles(batch, atlas, view, *it.particles);
        else if (it.mesh)
            drawMesh(batch, view, *it.mesh);
        else
            drawSprite(batch, atlas, view, *it.sprite);
    }
}

}  // namespace hh
