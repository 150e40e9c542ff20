// Draws each frame: the world through the main camera (sprites and meshes by sorting layer and
// order), then the UI canvases in order, each tree depth first. Art is rasterized from SVG at the
// size it is drawn and cached; texts are rendered once per change and cached. It also takes the
// screenshots (Application::captureScreenshot).
#pragma once

#include <memory>
#include <string>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/render/PngFile.h"

namespace hh {

class Engine;

enum class RenderBackend { OpenGL, Software };

class Renderer : public EngineSystem {
public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;

    // Draws into a window (an SDL window handle from Window::nativeWindow()) with SDL's renderer on
    // its OpenGL back end and vsync. False (and a log line) when it cannot.
    bool attachWindow(void* sdlWindow, bool vsync = true);
    // Draws into a surface of `width` x `height` pixels with the software renderer (headless
    // screenshots and golden images).
    bool attachOffscreen(int width, int height);
    bool attached() const;
    // Whether presenting waits for the display's vertical sync (the driver may refuse it).
    bool vsync() const;
    // A window is about to go: the renderer drawing in it (if any) gives back its textures and its
    // drawing context first, and draws nothing from then on.
    static void windowClosing(void* sdlWindow);
    RenderBackend backend() const;
    // The drawing size in pixels.
    Vec2 outputSize() const;

    // Whether render() draws every frame (a window) or only when a screenshot wants the frame.
    bool drawEveryFrame = true;

    void render() override;
    // Makes room in the art atlas ahead of need, while the new scene is still being shown in.
    void sceneLoaded() override;
    // Draws the current state of the scenes into the target (without presenting).
    void draw();
    // Shows the drawn frame in the window.
    void present();
    // The last drawn frame, opaque, scaled by a whole factor.
    bool readPixels(Pixels& out, int scale = 1);
    // Writes the last drawn frame as PNG, scaled by a whole factor. False (and a log line) on error.
    bool savePng(const std::string& path, int scale = 1);

    // Rasterizations and text renders done so far (the caches' misses).
    unsigned long long rasterCount() const;
    unsigned long long textRenderCount() const;
    // Atlas pages: made so far (a spare included) and holding art.
    int atlasPagesMade() const;
    int atlasPagesInUse() const;

    struct Impl;

private:
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hh
