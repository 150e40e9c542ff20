// The game's desktop window and its real-time frame loop.
#pragma once

#include <memory>
#include <string>

namespace hh {

class Engine;

class Window {
public:
    // Opens a resizable window; prints one line and returns nothing when there is no display.
    static std::unique_ptr<Window> open(Engine& engine, const std::string& title);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Runs frames in real time until the game quits (or `maxFrames` frames, when not zero).
    int run(Engine& engine, unsigned long long maxFrames = 0);

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hh
