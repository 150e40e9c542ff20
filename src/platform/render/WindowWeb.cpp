#include <SDL.h>
#include <emscripten.h>

#include "platform/Engine.h"
#include "platform/WebPage.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace hh {
namespace {

// One frame a browser animation frame: the page must return to the browser between frames, so the
// loop is the browser's, not ours.
struct PageLoop {
    Window* window;
    Engine* engine;
    Renderer* renderer;
    unsigned long long maxFrames;
    unsigned long long frames = 0;
    int shownScene = -1;
};

void pageFrame(void* arg) {
    auto& loop = *static_cast<PageLoop*>(arg);
    Engine& engine = *loop.engine;
    // The same frame as the desktop's (events, the game's frame with its hitch clamp, the picture);
    // the browser's animation frames pace it.
    if ((loop.maxFrames != 0 && loop.frames >= loop.maxFrames) ||
        !loop.window->frame(engine, loop.renderer)) {
        emscripten_cancel_main_loop();
        return;
    }
    if (loop.frames++ == 0) WebPage::firstFrameDrawn();
    int scene = engine.activeScene() ? engine.activeScene()->buildIndex() : -1;
    if (scene != loop.shownScene) {
        loop.shownScene = scene;
        WebPage::showScene(scene);
    }
}

}  // namespace

int Window::run(Engine& engine, Renderer* renderer, unsigned long long maxFrames) {
    // The loop outlives this call: the page keeps calling it until the game quits.
    auto* loop = new PageLoop{this, &engine, renderer, maxFrames};
    emscripten_set_main_loop_arg(pageFrame, loop, 0, 0);
    return 0;
}

}  // namespace hh
