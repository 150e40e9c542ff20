#include "app/Frontend.h"

#include "platform/Engine.h"
#include "platform/render/Window.h"

namespace hh {
namespace {

// No window and no audio device: the fixed frame step, as fast as the machine allows.
struct HeadlessFrontend : Frontend {
    int run(Engine& engine, unsigned long long maxFrames) override {
        for (unsigned long long i = 0; !engine.quitRequested() && (maxFrames == 0 || i < maxFrames); ++i)
            engine.runHeadlessFrame();
        return 0;
    }
};

struct WindowFrontend : Frontend {
    std::unique_ptr<Window> window;
    int run(Engine& engine, unsigned long long maxFrames) override { return window->run(engine, maxFrames); }
};

}  // namespace

std::unique_ptr<Frontend> makeFrontend(Engine& engine, Presentation presentation) {
    if (presentation != Presentation::Windowed) return std::make_unique<HeadlessFrontend>();
    auto f = std::make_unique<WindowFrontend>();
    f->window = Window::open(engine, "Hillhaul");
    if (!f->window) return nullptr;
    return f;
}

}  // namespace hh
