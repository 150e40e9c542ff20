/*
 * Turns named SVG art into textures, one rasterization per name and pixel size. A request enters
 * at art(), which looks in slots_ first; on a miss it rasterizes the SVG, gets room on the last
 * page from placeInAtlas() and uploads the pixels there, or makes a separate texture when no room
 * can be had. The atlas owns the textures until release() destroys them, and the pointers art()
 * hands out lead into slots_, so they end there too.
 */
#include "platform/render/Atlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

#include "platform/Log.h"
#include "platform/render/SvgArt.h"

namespace hh {

int bucketPixels(float pixels) {
    if (!(pixels > 4)) return 4;  // also a size that is not a number
    if (pixels >= 4096) return 4096;
    // Four steps to each doubling, rounded up: for 100, log2 is 6.64, times four 26.6, so step 27,
    // and 2^6.75 rounds up to 108. The small subtraction keeps an exact step such as 64 from
    // slipping to the next through rounding error.
    float steps = std::ceil(std::log2(pixels) * 4.0f - 1e-4f);
    return std::min(4096, static_cast<int>(std::ceil(std::exp2(steps / 4.0f))));
}

Atlas::~Atlas() {
    release();
}

// The overload for Key comes through here too, so a stored key and a view of it hash alike, which
// look-up by view depends on.
size_t Atlas::KeyHash::operator()(const KeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.name);
    h ^= static_cast<size_t>(k.w) * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= static_cast<size_t>(k.h) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    return h;
}

void Atlas::release() {
    for (Page& p : pages_)
        SDL_DestroyTexture(p.tex);
    pages_.clear();
    if (spare_) SDL_DestroyTexture(spare_);
    spare_ = nullptr;
    for (SDL_Texture* t : ownTextures_)
        SDL_DestroyTexture(t);
    ownTextures_.clear();
    slots_.clear();
}

// A page texture. Not cleared: each art is uploaded with its clear border (see art()), and nothing
// reads a page outside them. Clearing a whole page cost a dropped frame or two mid-level.
SDL_Texture* Atlas::makePage() {
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kPage, kPage);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    ++pagesMade_;
    return tex;
}

void Atlas::makeRoomAhead() {
    if (renderer_ && !spare_) spare_ = makePage();
}

// A place for a w x h image: a new shelf or page when the current one is full.
bool Atlas::placeInAtlas(int w, int h, Page*& page, int& x, int& y) {
    int pw = w + 2 * kPad, ph = h + 2 * kPad;
    if (pw > kPage || ph > kPage) return false;
    auto newPage = [this] {
        Page p;
        // The exchange empties spare_ as the page takes the texture over, so release() cannot
        // destroy it twice.
        p.tex = spare_ ? std::exchange(spare_, nullptr) : makePage();
        if (!p.tex) return false;
        pages_.push_back(p);
        return true;
    };
    if (pages_.empty() && !newPage()) return false;
    // Only the last page is tried; room left on earlier ones stays unused.
    Page* pg = &pages_.back();
    if (pg->x + pw > kPage) {  // next shelf
        pg->y += pg->shelf;
        pg->x = 0;
        pg->shelf = 0;
    }
    if (pg->y + ph > kPage) {
        if (!newPage()) return false;
        pg = &pages_.back();
    }
    // On a fresh page a 100 x 50 image lands at 2, 2 and moves the shelf's next free x to 104.
    x = pg->x + kPad;
    y = pg->y + kPad;
    pg->x += pw;
    pg->shelf = std::max(pg->shelf, ph);
    page = pg;
    return true;
}

const ArtSlot* Atlas::art(std::string_view name, int w, int h) {
    auto it = slots_.find(KeyView{name, w, h});
    if (it != slots_.end()) return it->second.tex ? &it->second : nullptr;
    ArtSlot slot;
    const SvgInfo& in = SvgArt::info(name);
    if (in.ok) {
        std::string sized = SvgArt::resized(in.source, w, h);
        // The stream reads the string in place, so sized must outlive it.
        SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
        SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
        SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        if (s) {
            Page* page = nullptr;
            int x = 0, y = 0;
            if (placeInAtlas(s->w, s->h, page, x, y)) {
                // The art and the clear border around it that filtering reads at its edges.
                const int pw = s->w + 2 * kPad;
                border_.assign(static_cast<size_t>(pw) * (s->h + 2 * kPad), 0);
                for (int row = 0; row < s->h; ++row)
                    std::memcpy(&border_[static_cast<size_t>(row + kPad) * pw + kPad],
                                static_cast<const Uint8*>(s->pixels) +
                                    static_cast<size_t>(row) * static_cast<size_t>(s->pitch),
                                static_cast<size_t>(s->w) * 4);
                SDL_Rect dst{x - kPad, y - kPad, pw, s->h + 2 * kPad};
                SDL_UpdateTexture(page->tex, &dst, border_.data(), pw * 4);
                slot = {page->tex, static_cast<float>(x) / kPage, static_cast<float>(y) / kPage,
                        static_cast<float>(x + s->w) / kPage, static_cast<float>(y + s->h) / kPage};
            } else if (SDL_Texture* own = SDL_CreateTextureFromSurface(renderer_, s)) {
                SDL_SetTextureBlendMode(own, SDL_BLENDMODE_BLEND);
                ownTextures_.push_back(own);
                slot.tex = own;
            }
            SDL_FreeSurface(s);
            ++rasters_;
        } else {
            Log::write("Cannot rasterize the art " + std::string(name) + ": " + SDL_GetError());
        }
    }
    // Failures are stored too, with a null texture, so they are not retried before release(). Map
    // elements stay put as the map grows, which keeps earlier returned pointers good.
    auto placed = slots_.emplace(Key{std::string(name), w, h}, slot).first;
    return placed->second.tex ? &placed->second : nullptr;
}

}  // namespace hh
