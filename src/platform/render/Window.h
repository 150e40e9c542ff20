// The game's desktop window and its real-time frame loop: SDL events become input (keys, mouse,
// fingers, game controllers plugged in or out at any time), F11 switches fullscreen, and each frame
// is drawn by the renderer and shown with vsync, or capped at a rate without it (FramePacer).
#pragma once

#include <memory>
#include <string>

#include "platform/FramePacer.h"

namespace hh {

class Engine;
class Renderer;

class Window {
public:
    // Opens a resizable, high-DPI aware window ready for OpenGL; prints one line and returns nothing
    // when there is no display.
    static std::unique_ptr<Window> open(const std::string& title, int width = 1280, int height = 720);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The SDL window, for the renderer.
    void* nativeWindow() const;
    // How frames are paced from now on; `vsync` says whether presenting waits for the display.
    void setPacing(FramePacing pacing, bool vsync);

    // One frame in real time: events, the game's frame (drawn by the renderer) and the picture shown.
    // False once the game quits or the window is closed. A loop the host drives (a browser) calls
    // this alone; run() adds the wait for the next frame.
    bool frame(Engine& engine, Renderer* renderer);
    // Runs frames in real time until the game quits (or `maxFrames` frames, when not zero).
    int run(Engine& engine, Renderer* renderer, unsigned long long maxFrames = 0);

private:
    // F11 switches between the window and the whole screen.
    void setFullscreen(bool fullscreen);
    // Turns pending SDL events into input for the next frame. False once the window was closed.
    bool pumpEvents(Engine& engine, const Renderer* renderer);
    // The display's refresh rate, 0 when it is not known.
    double refreshRate() const;

    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hh
