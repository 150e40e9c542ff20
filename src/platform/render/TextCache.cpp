#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"
#include "platform/ui/ColorRuns.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextWrap.h"

namespace hh {
namespace {

SDL_Color toSdl(const Color& c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// One rendering of a string in one style, shared by every text showing it.
struct Entry {
    std::string text;   // the text's value
    std::string shown;  // what is drawn: the value, or its lines laid out to fit the rectangle
    TextStyle style;
    int renderPx = 0;  // the size drawn, smaller when shrunk to fit
    TextRendering out;
    unsigned long long lastFrame = 0;
};

// What a text component last asked for, and the rendering it shares.
struct Use {
    std::string text;
    TextStyle style;
    Entry* entry = nullptr;
    unsigned long long lastFrame = 0;
};

}  // namespace

struct TextCache::State {
    SDL_Renderer* renderer = nullptr;
    bool started = false;
    std::unordered_map<int, TTF_Font*> fonts;
    std::unordered_map<long long, TTF_Font*> outlineFonts;
    // Renderings by string and style (the key: key()), and each text component's last ask.
    std::unordered_map<std::string, Entry> cache;
    std::unordered_map<const Text*, Use> uses;
    std::string keyScratch;
    unsigned long long renders = 0;

    // Per line of a render, the runs of one colour and their advances (kept from render to render).
    std::vector<std::vector<ColorRun>> lines;
    std::vector<std::vector<int>> advances;

    // The last string measured and its width: a text that shrinks to fit is measured, then measured
    // again in the same font by its render, and the shaping is the costly part of both.
    TTF_Font* sizedFont = nullptr;
    std::string sizedText;
    int sizedW = 0;

    int width(TTF_Font* f, const std::string& text) {
        if (f == sizedFont && text == sizedText) return sizedW;
        int w = 0, h = 0;
        TTF_SizeUTF8(f, text.c_str(), &w, &h);
        sizedFont = f;
        sizedText = text;
        sizedW = w;
        return w;
    }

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
    int measure(const std::string& text, int px) {
        TTF_Font* f = font(px);
        if (!f) return 0;
        std::string shown = stripColorTags(text);
        int widest = 0;
        size_t start = 0;
        while (start <= shown.size()) {
            size_t nl = shown.find('\n', start);
            std::string line = shown.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            widest = std::max(widest, line.empty() ? 0 : width(f, line));
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        return widest;
    }

    // The cache key of a string and style, into keyScratch (no allocation once it has grown).
    void key(const std::string& text, const TextStyle& s) {
        keyScratch.clear();
        auto add = [&](const auto& v) { keyScratch.append(reinterpret_cast<const char*>(&v), sizeof v); };
        add(s.color);
        add(s.px);
        add(s.fitW);
        add(s.fitH);
        add(s.outlinePx);
        add(s.outlineColor);
        add(s.align);
        keyScratch += text;
    }

    // Renders the drawn characters of `e.shown` in their runs' colours into e.out.
    void render(Entry& e) {
        if (e.out.texture) SDL_DestroyTexture(e.out.texture);
        e.out = {};
        const TextStyle& st = e.style;
        int px = e.renderPx > 0 ? e.renderPx : st.px;
        TTF_Font* f = font(px);
        if (!f) return;
        TTF_Font* of = st.outlinePx > 0 ? outlineFont(px, st.outlinePx) : nullptr;
        // Lines of runs, each run measured once: its advance places the next run in both passes.
        size_t lineCount = 1;
        auto line = [&]() -> std::vector<ColorRun>& {
            if (lines.size() < lineCount) lines.resize(lineCount);
            return lines[lineCount - 1];
        };
        line().clear();
        for (ColorRun& run : parseColorRuns(e.shown, st.color)) {
            size_t start = 0;
            while (true) {
                size_t nl = run.text.find('\n', start);
                std::string piece =
                    run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
                if (!piece.empty()) line().push_back({piece, run.color});
                if (nl == std::string::npos) break;
                ++lineCount;
                line().clear();
                start = nl + 1;
            }
        }
        if (advances.size() < lineCount) advances.resize(lineCount);
        int lineSkip = TTF_FontLineSkip(f);
        int pad = st.outlinePx;
        int maxW = 0;
        for (size_t li = 0; li < lineCount; ++li) {
            advances[li].clear();
            for (const ColorRun& run : lines[li]) {
                advances[li].push_back(width(f, run.text));
            }
        }
        auto widthOf = [&](size_t li) {
            int w = 0;
            for (int a : advances[li])
                w += a;
            return w;
        };
        for (size_t li = 0; li < lineCount; ++li)
            maxW = std::max(maxW, widthOf(li));
        if (maxW == 0) return;
        int W = maxW + 2 * pad, H = lineSkip * static_cast<int>(lineCount) + 2 * pad;
        SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!canvas) return;
        SDL_FillRect(canvas, nullptr, 0);
        int halign = st.align % 3;
        for (int pass = of ? 0 : 1; pass < 2; ++pass) {
            for (size_t li = 0; li < lineCount; ++li) {
                int w = widthOf(li);
                int x = pad + (halign == 0 ? 0 : halign == 1 ? (maxW - w) / 2 : maxW - w);
                int y = pad + lineSkip * static_cast<int>(li);
                for (size_t ri = 0; ri < lines[li].size(); ++ri) {
                    const ColorRun& run = lines[li][ri];
                    SDL_Color c = toSdl(pass == 0 ? Color(st.outlineColor.r, st.outlineColor.g,
                                                          st.outlineColor.b, st.outlineColor.a * run.color.a)
                                                  : run.color);
                    SDL_Surface* s = TTF_RenderUTF8_Blended(pass == 0 ? of : f, run.text.c_str(), c);
                    if (s) {
                        SDL_Rect dst{pass == 0 ? x - pad : x, pass == 0 ? y - pad : y, s->w, s->h};
                        // Plain letters are copied as they are (blending onto the clear surface would
                        // darken their edges); rims and the letters over them are blended.
                        SDL_SetSurfaceBlendMode(s,
                                                pass == 1 && !of ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                        SDL_BlitSurface(s, nullptr, canvas, &dst);
                        SDL_FreeSurface(s);
                    }
                    x += advances[li][ri];
                }
            }
        }
        e.out.texture = SDL_CreateTextureFromSurface(renderer, canvas);
        if (e.out.texture) SDL_SetTextureBlendMode(e.out.texture, SDL_BLENDMODE_BLEND);
        e.out.w = W;
        e.out.h = H;
        SDL_FreeSurface(canvas);
        ++renders;
    }
};

TextCache::TextCache() : s_(std::make_unique<State>()) {}

TextCache::~TextCache() {
    release();
    for (auto& [k, f] : s_->fonts)
        if (f) TTF_CloseFont(f);
    for (auto& [k, f] : s_->outlineFonts)
        if (f) TTF_CloseFont(f);
    if (s_->started) TTF_Quit();
}

bool TextCache::start() {
    if (s_->started) return true;
    if (TTF_Init() != 0) {
        Log::write(std::string("Cannot start text rendering: ") + TTF_GetError());
        return false;
    }
    s_->started = true;
    return true;
}

void TextCache::attach(SDL_Renderer* renderer) {
    s_->renderer = renderer;
}

const TextRendering& TextCache::rendering(const Text& t, const TextStyle& style, float fitWidth,
                                          unsigned long long frame) {
    State& s = *s_;
    Use& use = s.uses[&t];
    if (!use.entry || use.text != t.text || !(use.style == style)) {
        use.text = t.text;
        use.style = style;
        s.key(t.text, style);
        auto [it, made] = s.cache.try_emplace(s.keyScratch);
        Entry& entry = it->second;
        if (made) {
            entry.text = t.text;
            entry.style = style;
            entry.shown = entry.text;
            // Shrink so the widest line fits the rectangle, measured before the one render; or, for
            // a wrapped text, lay it out in the lines the rectangle holds.
            const int px = style.px;
            entry.renderPx = px;
            if (style.fitH >= 0) {
                TTF_Font* f = s.font(px);
                const int skip = f ? std::max(1, TTF_FontLineSkip(f)) : px;
                entry.shown = wrapText(entry.text, static_cast<float>(style.fitW), style.fitH / skip,
                                       [&](std::string_view line) {
                                           return static_cast<float>(s.measure(std::string(line), px));
                                       });
            } else if (style.fitW >= 0) {
                int wide = s.measure(entry.text, px);
                if (wide > fitWidth) entry.renderPx = std::max(4, static_cast<int>(px * fitWidth / wide));
            }
            s.render(entry);
        }
        use.entry = &entry;
    }
    use.lastFrame = frame;
    use.entry->lastFrame = frame;
    return use.entry->out;
}

void TextCache::sweep(unsigned long long frame) {
    State& s = *s_;
    if (frame % 120 != 0) return;
    std::erase_if(s.uses, [&](const auto& kv) { return frame - kv.second.lastFrame > 120; });
    for (auto it = s.cache.begin(); it != s.cache.end();) {
        if (frame - it->second.lastFrame > 120) {
            if (it->second.out.texture) SDL_DestroyTexture(it->second.out.texture);
            it = s.cache.erase(it);
        } else {
            ++it;
        }
    }
}

void TextCache::release() {
    for (auto& [k, e] : s_->cache)
        if (e.out.texture) SDL_DestroyTexture(e.out.texture);
    s_->cache.clear();
    s_->uses.clear();
}

unsigned long long TextCache::renders() const {
    return s_->renders;
}

}  // namespace hh
