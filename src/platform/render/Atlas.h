// Art rasterized from SVG at the sizes it is drawn, kept for the renderer's life. Most art shares
// atlas pages so that sprites and images draw in a few batches; art too big for a page gets a
// texture of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace hh {

// Where a rasterization lies: its texture and the part of it (texture coordinates, v down).
struct ArtSlot {
    SDL_Texture* tex = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// The size art is rasterized at to be drawn `pixels` wide or tall: sizes come in steps of about
// 19 % so that zooms and tweens reuse a few rasterizations instead of making a new one every frame.
int bucketPixels(float pixels);

class Atlas {
public:
    Atlas() = default;
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // The renderer the textures are made in; null until attached.
    void attach(SDL_Renderer* renderer) { renderer_ = renderer; }
    // The art rasterized at w x h pixels: rasterized on first use and kept. Null (and one log line,
    // once) when the art cannot be drawn.
    const ArtSlot* art(std::string_view name, int w, int h);
    // Gives back every texture; the renderer must still be there.
    void release();
    // Rasterizations done so far (the cache's misses).
    unsigned long long rasters() const { return rasters_; }
    // Making a page costs the driver a frame's worth of time, so a spare page is kept, made here
    // (call it where a stall goes unseen: a scene's load), and the page that fills next takes it at
    // no cost. At most one page is ever spare.
    void makeRoomAhead();
    // Pages made so far, the spare included, and pages holding art.
    int pagesMade() const { return pagesMade_; }
    int pagesInUse() const { return static_cast<int>(pages_.size()); }

private:
    struct Page {
        SDL_Texture* tex = nullptr;
        int x = 0, y = 0, shelf = 0;
    };
    // A rasterization's key: the art's name and its size in pixels. Found by a view of the name, so
    // a look-up builds no string.
    struct Key {
        std::string name;
        int w = 0, h = 0;
    };
    struct KeyView {
        std::string_view name;
        int w = 0, h = 0;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const { return (*this)(KeyView{k.name, k.w, k.h}); }
    };
    struct KeyEqual {
        using is_transparent = void;
        static KeyView view(const Key& k) { return {k.name, k.w, k.h}; }
        static KeyView view(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            KeyView x = view(a), y = view(b);
            return x.w == y.w && x.h == y.h && x.name == y.name;
        }
    };

    bool placeInAtlas(int w, int h, Page*& page, int& x, int& y);
    SDL_Texture* makePage();

    static constexpr int kPage = 2048;
    static constexpr int kPad = 2;
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<Key, ArtSlot, KeyHash, KeyEqual> slots_;
    std::vector<uint32_t> border_;  // an art with its clear border, on its way to a page
    std::vector<Page> pages_;
    SDL_Texture* spare_ = nullptr;  // a page made ahead, holding nothing yet
    int pagesMade_ = 0;
    std::vector<SDL_Texture*> ownTextures_;
    unsigned long long rasters_ = 0;
};

}  // namespace hh
