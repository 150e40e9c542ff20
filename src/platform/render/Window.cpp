/*
 * Opens the SDL window, turns SDL's events into queued input, and paces the engine's frames. Each
 * pass of run calls frame, which pumps the events, runs one engine frame with the measured time,
 * and presents it; run then waits for the next frame's turn. The window handle, open controllers,
 * finger numbers and pacer live in Impl, shared by these steps. The pacer must exist before a
 * frame is timed, so frame makes a default one when setPacing was not called.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/render/Renderer.h"

namespace hh {

struct Window::Impl {
    SDL_Window* window = nullptr;
    // Keyed by joystick instance id, which is what the removal event carries.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::map<SDL_FingerID, int> fingers;
    // Numbers start at 1 because the mouse is pointer 0, and a lifted finger's number is not
    // handed out again.
    int nextFinger = 1;
    // The last mode SDL accepted, which F11 flips.
    bool fullscreen = false;
    std::unique_ptr<FramePacer> pacer;
    // Performance counter ticks at the last frame's start; 0 until the first frame.
    Uint64 lastFrame = 0;
};

namespace {

// Letters and digits are mapped by offset, so Key must keep A to Z and Num0 to Num9 in unbroken
// order: SDLK_d becomes Key::A + 3.
Key keyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    switch (k) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_F11:
            return Key::F11;
        // SDL's key codes ignore Shift, so on layouts where plus is the shifted equals key the
        // press arrives as SDLK_EQUALS.
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        default:
            return Key::Unknown;
    }
}

// When it returns false, `out` is left untouched, so the caller must check the result before using
// it.
bool padButton(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = GamepadButton::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = GamepadButton::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = GamepadButton::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = GamepadButton::North;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = GamepadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = GamepadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = GamepadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = GamepadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = GamepadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = GamepadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = GamepadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = GamepadButton::DpadRight;
            return true;
        default:
            return false;
    }
}

// Sticks to -1..1 (y up) with a small dead zone; triggers to 0..1.
float axisValue(Uint8 axis, Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1, which the next line clamps.
    float v = raw / 32767.0f;
    if (v < -1) v = -1;
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return v < 0.02f ? 0 : v;
    // Values outside the dead zone are not rescaled, so a stick leaving it jumps from 0 to about
    // 0.15.
    if (v > -0.15f && v < 0.15f) return 0;
    // SDL reports a stick pushed up as negative, so the vertical axis is negated.
    return axis == SDL_CONTROLLER_AXIS_LEFTY ? -v : v;
}

}  // namespace

// Returns null when no usable window can be had, with the reason on stderr.
std::unique_ptr<Window> Window::open(const std::string& title, int width, int height) {
    // Stops SDL from making mouse events out of touches and touches out of the mouse; otherwise
    // one tap would arrive twice, as a finger and as pointer 0.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "hillhaul: cannot open a window: %s\n", SDL_GetError());
        return nullptr;
    }
    // A display that is named but cannot be reached makes SDL fall back to an invisible driver, where
    // the game would run unseen: say so and stop, unless that driver was asked for by name.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((!asked || !*asked) && driver &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        const char* display = SDL_getenv("DISPLAY");
        std::fprintf(stderr,
                     "hillhaul: no display could be opened (DISPLAY=%s); run it from a desktop session, or "
                     "use --headless\n",
                     display ? display : "");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Controllers are optional: a failure here is logged and the window still opens.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::write(std::string("No game controllers: ") + SDL_GetError());
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    // High-DPI drawing is allowed, so the drawing area can have more pixels than the window has
    // points; pumpEvents converts between the two.
    w->impl_->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
    if (!w->impl_->window) {
        std::fprintf(stderr, "hillhaul: cannot open a window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return w;
}

// Takes things down in dependency order: controllers close before their subsystem quits, and the
// renderer is told about the closing window while the window still exists.
Window::~Window() {
    if (!impl_) return;
    for (auto& [id, pad] : impl_->pads)
        SDL_GameControllerClose(pad);
    if (impl_->window) {
        Renderer::windowClosing(impl_->window);
        SDL_DestroyWindow(impl_->window);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void* Window::nativeWindow() const {
    return impl_->window;
}

void Window::setFullscreen(bool fullscreen) {
    // Desktop fullscreen keeps the desktop's resolution instead of switching the display mode. The
    // flag changes only on success, so the next F11 toggles from the mode really shown.
    if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        impl_->fullscreen = fullscreen;
}

// Drains SDL's whole queue, even after a quit event, and returns false if one was seen. Without a
// renderer the output size is taken to be the window size.
bool Window::pumpEvents(Engine& engine, const Renderer* renderer) {
    // Pointer positions are in drawing pixels, which differ from window points on high-DPI screens.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    Vec2 out = renderer ? renderer->outputSize() : Vec2{static_cast<float>(ww), static_cast<float>(wh)};
    // A window 800 points wide with 1600 pixels of output gives kx = 2, so a click at 100 is
    // queued at 200. A side of zero length falls back to 1 instead of dividing by zero.
    float kx = ww > 0 ? out.x / static_cast<float>(ww) : 1, ky = wh > 0 ? out.y / static_cast<float>(wh) : 1;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine.requestQuit();
                open = false;
                break;
            case SDL_WINDOWEVENT:
                // Switching away while a pedal or key is held would leave it held: let go of all.
                // The fingers lift far off the screen, so the button under one is released without
                // being clicked: switching away is not a choice.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    for (const Pointer& p : Input::pointers())
                        if (p.down) Input::queuePointer(p.id, {-1e6f, -1e6f}, false);
                    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
                        if (Input::key(static_cast<Key>(k))) Input::queueKey(static_cast<Key>(k), false);
                }
                // The new display may refresh at another rate, and the pacer was built with the
                // old one.
                if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED && impl_->pacer)
                    impl_->pacer->setDisplayRate(refreshRate());
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so a held key counts as one press and holding F11 does
                // not keep flipping the mode.
                if (e.key.repeat) break;
                // F11 is handled here and still goes on to Input like the other keys.
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) setFullscreen(!impl_->fullscreen);
                Input::queueKey(keyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Events SDL derived from a touch are skipped because the finger cases below
                // report the touch itself.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                Input::queuePointer(0, {e.button.x * kx, e.button.y * ky}, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::queuePointerMove(0, {e.motion.x * kx, e.motion.y * ky});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // A finger gets its number at its first event and keeps it until it lifts, so its
                // down, moves and up all name the same pointer.
                auto it = impl_->fingers.find(e.tfinger.fingerId);
                if (it == impl_->fingers.end())
                    it = impl_->fingers.emplace(e.tfinger.fingerId, impl_->nextFinger++).first;
                // SDL gives finger positions as fractions of the window, so they are scaled by the
                // output size and not by kx and ky: 0.5 across 1600 pixels is 800.
                Vec2 p{e.tfinger.x * out.x, e.tfinger.y * out.y};
                int id = it->second;
                if (e.type == SDL_FINGERMOTION)
                    Input::queuePointerMove(id, p);
                else
                    Input::queuePointer(id, p, e.type == SDL_FINGERDOWN);
                // Erased only after the release is queued; if SDL uses the same finger id again,
                // that touch counts as a new pointer.
                if (e.type == SDL_FINGERUP) impl_->fingers.erase(it);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Here `which` is a device index, unlike in the removal event, so the instance id
                // is asked of the opened controller. SDL also sends this event for controllers
                // already plugged in at the start.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    impl_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                    Input::setGamepadConnected(true);
                    Log::write(std::string("Game controller connected: ") + SDL_GameControllerName(pad));
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = impl_->pads.find(e.cdevice.which);
                if (it != impl_->pads.end()) {
                    SDL_GameControllerClose(it->second);
                    impl_->pads.erase(it);
                }
                // Stays connected while another controller is still open.
                Input::setGamepadConnected(!impl_->pads.empty());
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                GamepadAxis a;
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX:
                        a = GamepadAxis::LeftX;
                        break;
                    case SDL_CONTROLLER_AXIS_LEFTY:
                        a = GamepadAxis::LeftY;
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                        a = GamepadAxis::TriggerLeft;
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                        a = GamepadAxis::TriggerRight;
                        break;
                    default:
                        // Goes on to the next event; a break would leave only the inner switch and
                        // queue an axis that was never set.
                        continue;
                }
                Input::queueGamepadAxis(a, axisValue(e.caxis.axis, e.caxis.value));
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                GamepadButton b;
                // Buttons without a mapping are dropped.
                if (padButton(e.cbutton.button, b))
                    Input::queueGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            default:
                break;
        }
    }
    return open;
}

// Returns 0 when the display cannot be queried; SDL also uses 0 for a rate it does not know.
double Window::refreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// Replaces any earlier pacer, so its state starts afresh. Needs the open window, whose display
// supplies the rate.
void Window::setPacing(FramePacing pacing, bool vsync) {
    impl_->pacer = std::make_unique<FramePacer>(pacing, refreshRate(), vsync);
    if (!vsync)
        Log::write("Frames capped at " +
                   std::to_string(static_cast<int>(std::lround(1 / impl_->pacer->period()))) +
                   " a second (no vsync)");
}

// Returns false when the game should stop. Events come first, so the input is queued before the
// frame that follows, and a quit among them skips that frame altogether.
bool Window::frame(Engine& engine, Renderer* renderer) {
    if (!impl_->pacer) setPacing({}, true);
    if (!pumpEvents(engine, renderer) || engine.quitRequested()) return false;
    Uint64 now = SDL_GetPerformanceCounter();
    // The first frame has no earlier one to measure from, so it takes the pacer's period. Later
    // ones divide ticks by ticks per second: 20,000 ticks at 1,000,000 a second is 0.02.
    double dt = impl_->lastFrame ? static_cast<double>(now - impl_->lastFrame) /
                                       static_cast<double>(SDL_GetPerformanceFrequency())
                                 : impl_->pacer->period();
    impl_->lastFrame = now;
    // The measured time goes through the pacer first, so the engine steps by the pacer's figure
    // and not by the raw one.
    engine.runFrame(impl_->pacer->frameTime(dt));  // the renderer draws in the frame's render step
    if (renderer) renderer->present();
    // A quit asked for during the frame takes effect after that frame has been presented.
    return !engine.quitRequested();
}

// In a browser the page's own frame callback drives the frames (WindowWeb.cpp).
#ifndef __EMSCRIPTEN__
int Window::run(Engine& engine, Renderer* renderer, unsigned long long maxFrames) {
    // A maxFrames of 0 means no limit; otherwise the loop ends after that many frames or at a
    // quit, whichever is sooner.
    for (unsigned long long n = 0; maxFrames == 0 || n < maxFrames; ++n) {
        if (!frame(engine, renderer)) break;
        // The pacer is sure to exist here, because frame creates one if there was none.
        impl_->pacer->waitForNextFrame();
    }
    return 0;
}
#endif

}  // namespace hh
