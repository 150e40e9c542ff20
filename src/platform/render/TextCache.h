// Texts rendered with the game's display font, kept by string and style and shared by every text
// showing the same: a text renders once per change, and a text that changes back to a string it
// showed (a gauge, the clock, a pulsing size) finds its rendering kept. Renderings left undrawn for
// a while give their textures back.
#pragma once

#include <memory>
#include <string>

#include "platform/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace hh {

class Text;

// How a string is drawn: in pixels at the size it shows.
struct TextStyle {
    Color color;
    int px = 0;
    int fitW = -1;  // the width in pixels it is shrunk or wrapped to fit, -1 when neither
    int fitH = -1;  // the height in pixels a wrapped text fits, -1 when it does not wrap
    int outlinePx = 0;
    Color outlineColor;
    int align = 0;

    bool operator==(const TextStyle&) const = default;
};

struct TextRendering {
    SDL_Texture* texture = nullptr;  // null when nothing shows
    int w = 0, h = 0;                // in pixels
};

class TextCache {
public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Starts the font library once; false (and a log line) when it cannot.
    bool start();
    // The renderer the textures are made in; null until attached.
    void attach(SDL_Renderer* renderer);
    // The rendering `text` shows this frame: its string in `style`, shrunk so its widest line fits
    // `fitWidth` pixels (when style.fitW is set), rendered on a miss.
    const TextRendering& rendering(const Text& text, const TextStyle& style, float fitWidth,
                                   unsigned long long frame);
    // Every 120 frames: renderings not drawn in that time give their textures back. A text drawn
    // since then drew its rendering in the same frame, so no text is left pointing at one that goes.
    void sweep(unsigned long long frame);
    // Gives back every texture (the fonts stay); the renderer must still be there.
    void release();
    // Renders done so far (the cache's misses).
    unsigned long long renders() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace hh
