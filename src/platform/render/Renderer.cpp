/*
 * Owns the SDL renderer and drives each frame through the world pass, the UI pass and the batch
 * that both draw with. One of the attach calls must succeed first; until then, and again after the
 * window closes, drawing does nothing. Screenshots asked for inside a frame wait in a queue that
 * render() empties after drawing, while those asked for outside one are drawn and saved at once.
 * Reading pixels back, scaling them and writing the PNG all work from the last drawn frame.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/DrawnPose.h"
#include "platform/render/Atlas.h"
#include "platform/render/Batch.h"
#include "platform/render/ScreenshotQueue.h"
#include "platform/render/TextCache.h"
#include "platform/render/UiPass.h"
#include "platform/render/WorldPass.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace hh {

// The window data naming the renderer that draws in a window.
constexpr const char* kWindowRendererKey = "hillhaul.renderer";

struct Renderer::Impl {
    SDL_Renderer* r = nullptr;
    SDL_Window* window = nullptr;  // the window drawn in, if any
    SDL_Surface* surface = nullptr;
    RenderBackend backend = RenderBackend::Software;

    Atlas atlas;
    TextCache texts;
    Batch batch;
    WorldPass world;
    ScreenshotQueue screenshots;

    unsigned long long frame = 0;
    bool drawn = false;

    ~Impl() {
        // The SDL renderer goes before the surface, since an offscreen renderer draws into that
        // surface's memory.
        releaseDrawing();
        if (surface) SDL_FreeSurface(surface);
    }

    // Gives back the textures and the SDL renderer (and with it the window's OpenGL context). It must
    // happen while the window is still there: once it has gone, SDL can no longer free the context,
    // and the context keeps every texture made in it.
    void releaseDrawing() {
        // Runs twice when windowClosing() came first: once there and again from the destructor.
        // Clearing r makes draw(), render() and present() return early afterwards, and clearing
        // the window data keeps a later windowClosing() from finding this Impl once it is freed.
        atlas.release();
        texts.release();
        atlas.attach(nullptr);
        texts.attach(nullptr);
        if (r) SDL_DestroyRenderer(r);
        r = nullptr;
        if (window) SDL_SetWindowData(window, kWindowRendererKey, nullptr);
        window = nullptr;
    }

    // The renderer is made: the art and texts are made in it from now on.
    void attached() {
        atlas.attach(r);
        texts.attach(r);
        texts.start();
    }
};

Renderer::Renderer(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
    // The handler holds references to this renderer and its Impl, so it is removed before either
    // goes away.
    Application::setScreenshotHandler(nullptr);
    impl_.reset();
}

static void installScreenshots(Renderer& renderer, Engine& engine, Renderer::Impl& m) {
    Application::setScreenshotHandler([&renderer, &engine, &m](const std::string& path, int scale) {
        if (engine.inFrame()) {
            // The frame this request belongs to is drawn at the end of it.
            m.screenshots.add(path, scale);
            return;
        }
        // Outside a frame no render() is sure to follow, so the current state is drawn now and
        // saved straight away.
        renderer.draw();
        renderer.savePng(path, scale);
    });
}

bool Renderer::attachWindow(void* sdlWindow, bool vsync) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    // SDL reads the driver hint when a renderer is created, so it has to be set before
    // SDL_CreateRenderer, and again before the software attempt below.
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
        // The driver's own name decides the backend, since the hint is only a preference and SDL
        // may pick another driver.
        impl_->backend =
            std::string(info.name) == "software" ? RenderBackend::Software : RenderBackend::OpenGL;
    }
    if (!impl_->r) {
        Log::write(std::string("Cannot draw in the window: ") + SDL_GetError());
        return false;
    }
    impl_->window = window;
    // Leaves a way back from the window to this Impl, so the static windowClosing() can find it
    // with nothing but the window handle.
    SDL_SetWindowData(window, kWindowRendererKey, impl_.get());
    impl_->attached();
    drawEveryFrame = true;
    installScreenshots(*this, engine_, *impl_);
    return true;
}

bool Renderer::attachOffscreen(int width, int height) {
    // The surface belongs to Impl and stays alive as long as the renderer made on it. A non-null
    // surface is also what marks offscreen drawing for vsync() and present().
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface) return false;
    impl_->r = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->r) {
        Log::write(std::string("Cannot draw offscreen: ") + SDL_GetError());
        return false;
    }
    impl_->backend = RenderBackend::Software;
    impl_->attached();
    // Offscreen, render() draws only when a screenshot is waiting; a direct draw() still works.
    drawEveryFrame = false;
    installScreenshots(*this, engine_, *impl_);
    return true;
}

void Renderer::windowClosing(void* sdlWindow) {
    if (!sdlWindow) return;
    // A window that no renderer draws in has no data under this key and is left alone. Releasing
    // clears the key, so a second call for the same window finds nothing.
    if (auto* m =
            static_cast<Impl*>(SDL_GetWindowData(static_cast<SDL_Window*>(sdlWindow), kWindowRendererKey)))
        m->releaseDrawing();
}

bool Renderer::attached() const {
    return impl_->r != nullptr;
}
bool Renderer::vsync() const {
    SDL_RendererInfo info;
    // Asks the renderer for the flags it really got rather than trusting the request made in
    // attachWindow(). Offscreen drawing has no display to wait for and reports false.
    return impl_->r && !impl_->surface && SDL_GetRendererInfo(impl_->r, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}
RenderBackend Renderer::backend() const {
    return impl_->backend;
}
unsigned long long Renderer::rasterCount() const {
    return impl_->atlas.rasters();
}
unsigned long long Renderer::textRenderCount() const {
    return impl_->texts.renders();
}

Vec2 Renderer::outputSize() const {
    int w = 0, h = 0;
    // Stays 0 by 0 while nothing is attached.
    if (impl_->r) SDL_GetRendererOutputSize(impl_->r, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

int Renderer::atlasPagesMade() const {
    return impl_->atlas.pagesMade();
}

int Renderer::atlasPagesInUse() const {
    return impl_->atlas.pagesInUse();
}

void Renderer::sceneLoaded() {
    impl_->atlas.makeRoomAhead();
}

void Renderer::render() {
    if (!impl_->r) return;
    // Drawing comes before the queue is emptied, because savePng() reads back what the target
    // holds. With drawEveryFrame off and an empty queue, neither step does any work.
    if (drawEveryFrame || !impl_->screenshots.empty()) draw();
    impl_->screenshots.takeAll([this](const std::string& path, int scale) { savePng(path, scale); });
}

void Renderer::present() {
    if (impl_->r && !impl_->surface) SDL_RenderPresent(impl_->r);
}

void Renderer::draw() {
    Impl& m = *impl_;
    if (!m.r) return;
    // The frame number goes to the UI pass and then to the text sweep, so both count the same
    // frame.
    ++m.frame;
    // Bodies (and what rides on them) stand where they are drawn while the frame is drawn.
    DrawnPoses::Scope drawnPoses;
    Vec2 out = outputSize();
    // The canvases learn the target's size before the UI is drawn, so a resized window counts from
    // this frame on.
    Canvas::setScreenSize(static_cast<int>(out.x), static_cast<int>(out.y));
    SDL_SetRenderDrawBlendMode(m.r, SDL_BLENDMODE_BLEND);
    m.batch.begin(m.r, m.backend, out);
    m.world.draw(m.r, m.batch, m.atlas, out);
    // Without a UI system the UI is still drawn, just with nothing focused.
    UiSystem* ui = engine_.findSystem<UiSystem>();
    drawUi(m.batch, m.atlas, m.texts, m.frame, ui ? ui->focused() : nullptr);
    m.batch.flush();
    m.texts.sweep(m.frame);
    m.drawn = true;
}

bool Renderer::readPixels(Pixels& out, int scale) {
    Impl& m = *impl_;
    out = {};
    if (!m.r) return false;
    // Draws only if no frame has been drawn yet; otherwise the existing frame is read, even if the
    // scene has changed since.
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
            // Integer division repeats each source pixel in a scale by scale block: at scale 2,
            // output columns 4 and 5 both read source column 2.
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
