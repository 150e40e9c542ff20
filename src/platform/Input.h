// Keyboard, virtual buttons, pointers and gamepad state for the current frame. The window (or the
// scenario runner) queues events; the engine applies them at the start of each frame, so "went down
// this frame" holds for exactly one frame. Each engine has its own input (see EngineContext.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace hh {

enum class Key : uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    F11,
    Plus,   // "+" ("=" unshifted on most layouts, and the keypad's)
    Minus,  // "-" (and the keypad's)
    Shift,  // either Shift key
    Count
};

// "C", "7", "Left", "Space", ... as scenario scripts write them; Unknown when not a key name.
Key keyFromName(std::string_view name);
std::string_view keyName(Key key);

// The named virtual buttons the game reads.
enum class VirtualButton : uint8_t { Verticalpos, Verticalneg, Horizontalpos, Horizontalneg, Count };
std::optional<VirtualButton> virtualButtonFromName(std::string_view name);

enum class GamepadAxis : uint8_t { LeftX, LeftY, TriggerLeft, TriggerRight, Count };
enum class GamepadButton : uint8_t {
    South,
    East,
    West,
    North,
    Start,
    Back,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
// The names players know them by: "A", "B", "X", "Y", "Start", "Back", "LB", "RB", and the d-pad's
// "DpadUp", "DpadDown", "DpadLeft", "DpadRight".
std::string_view gamepadButtonName(GamepadButton button);
std::string_view gamepadAxisName(GamepadAxis axis);

// A finger or the mouse. Screen positions are in window pixels, y down.
struct Pointer {
    int id = 0;
    Vec2 position;
    bool down = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

class Input {
public:
    // ---- Reading (game code) ----
    static bool key(Key k);      // held
    static bool keyDown(Key k);  // went down this frame
    static bool keyUp(Key k);    // went up this frame
    static bool button(VirtualButton b);
    static float gamepadAxis(GamepadAxis axis);  // sticks -1..1, triggers 0..1
    static bool gamepadButton(GamepadButton b);
    static bool gamepadButtonDown(GamepadButton b);
    static const std::vector<Pointer>& pointers();

    // ---- Feeding (window, scenario runner) ----
    static void queueKey(Key k, bool down);
    static void queuePointer(int id, Vec2 position, bool down);
    static void queuePointerMove(int id, Vec2 position);
    static void queueGamepadAxis(GamepadAxis axis, float value);
    static void queueGamepadButton(GamepadButton b, bool down);
    static void setGamepadConnected(bool connected);

    // Applies queued events; the engine calls this at the start of each frame.
    static void beginFrame();
    // Forgets every key, pointer and pad state (scene tests, focus loss).
    static void reset();
};

}  // namespace hh
