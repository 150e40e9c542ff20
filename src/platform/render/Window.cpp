#include "platform/render/Window.h"

#include <SDL.h>

#include <cstdio>

#include "platform/Engine.h"
#include "platform/Input.h"

namespace hh {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

namespace {
Key keyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: return Key::Return;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_F11: return Key::F11;
        default: return Key::Unknown;
    }
}
}  // namespace

std::unique_ptr<Window> Window::open(Engine&, const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "hillhaul: cannot open a window: %s\n", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    w->impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->impl_->window) {
        std::fprintf(stderr, "hillhaul: cannot open a window: %s\n", SDL_GetError());
        return nullptr;
    }
    w->impl_->renderer = SDL_CreateRenderer(w->impl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->impl_->renderer) w->impl_->renderer = SDL_CreateRenderer(w->impl_->window, -1, 0);
    return w;
}

Window::~Window() {
    if (!impl_) return;
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::run(Engine& engine, unsigned long long maxFrames) {
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    for (unsigned long long frame = 0; !engine.quitRequested() && (maxFrames == 0 || frame < maxFrames); ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) engine.requestQuit();
            if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && !e.key.repeat)
                Input::queueKey(keyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        }
        if (engine.quitRequested()) break;
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / freq;
        last = now;
        engine.runFrame(dt);
        if (impl_->renderer) {
            SDL_SetRenderDrawColor(impl_->renderer, 120, 190, 240, 255);
            SDL_RenderClear(impl_->renderer);
            SDL_RenderPresent(impl_->renderer);
        }
    }
    return 0;
}

}  // namespace hh
