#include "app/Frontend.h"

#include <cstdio>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/audio/Mixer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"

namespace hh {
namespace {

int offscreenWidth = 1280;
int offscreenHeight = 720;

// Frames at the fixed step, as fast as the machine allows. Without a window the UI still lays out
// at the reference size and takes the scenario runner's clicks; offscreen, a software renderer draws
// a frame whenever a screenshot wants one.
struct FixedStepFrontend : Frontend {
    int run(Engine& engine, unsigned long long maxFrames) override {
        for (unsigned long long i = 0; !engine.quitRequested() && (maxFrames == 0 || i < maxFrames); ++i)
            engine.runHeadlessFrame();
        return 0;
    }
};

struct WindowFrontend : Frontend {
    std::unique_ptr<Window> window;
    Renderer* renderer = nullptr;
    int run(Engine& engine, unsigned long long maxFrames) override {
        return window->run(engine, renderer, maxFrames);
    }
    // Sound plays only in a window: headless and offscreen runs open no audio device.
    ~WindowFrontend() override { Mixer::close(); }
};

}  // namespace

void setOffscreenSize(int width, int height) {
    offscreenWidth = width;
    offscreenHeight = height;
}

std::unique_ptr<Frontend> makeFrontend(Engine& engine, Presentation presentation, FramePacing pacing) {
    // Every run of the scenes measures or draws the art, so none can start without its folder.
    if (AssetFolder::path().empty()) {
        std::fprintf(stderr, "hillhaul: %s\n", AssetFolder::missing().c_str());
        return nullptr;
    }
    engine.system<UiSystem>();
    if (presentation == Presentation::Headless) return std::make_unique<FixedStepFrontend>();
    if (presentation == Presentation::Offscreen) {
        if (!engine.system<Renderer>().attachOffscreen(offscreenWidth, offscreenHeight)) return nullptr;
        return std::make_unique<FixedStepFrontend>();
    }
    auto f = std::make_unique<WindowFrontend>();
    f->window = Window::open("Hillhaul");
    if (!f->window) return nullptr;
    f->renderer = &engine.system<Renderer>();
    if (!f->renderer->attachWindow(f->window->nativeWindow(), pacing.vsync)) return nullptr;
    const bool vsync = f->renderer->vsync();
    if (pacing.vsync && !vsync) Log::write("The display driver refused vsync");
    f->window->setPacing(pacing, vsync);
    Mixer::open();
    return f;
}

}  // namespace hh
