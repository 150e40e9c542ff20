/*
 * Turns queued window events into a per-frame picture of keys, pointers and gamepad. The queue
 * methods only append to the current engine's State; beginFrame clears the one-frame flags,
 * replays the queue in order and empties it, and the reading methods look at the result. A reader
 * therefore sees the same keys and pointers throughout a frame, unless reset is called. Names for
 * keys, buttons and axes are translated here too.
 */
#include "platform/Input.h"

#include <algorithm>
#include <bitset>
#include <mutex>
#include <string>

#include "platform/EngineContext.h"

namespace hh {
namespace {

constexpr size_t kKeys = static_cast<size_t>(Key::Count);
constexpr size_t kPadButtons = static_cast<size_t>(GamepadButton::Count);

// One queued event of any type. `code` is the key, pointer id, axis or button, depending on
// `type`; fields that a type does not use are filled with zero or false.
struct Event {
    enum Type { KeyEvent, PointerEvent, PointerMove, PadAxis, PadButton } type;
    int code;
    bool down;
    Vec2 position;
    float value;
};

struct State {
    // `held` lasts from frame to frame, while `pressed` and `released` mark changes found by the
    // latest beginFrame.
    std::bitset<kKeys> held, pressed, released;
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
    std::bitset<kPadButtons> padHeld, padPressed;
    std::vector<Pointer> pointers;
    std::vector<Event> queue;
};

// The current engine's input.
State& state() {
    return EngineContext::current().get<State>();
}

constexpr std::string_view kNames[] = {
    "Unknown", "A",     "B",      "C",      "D",   "E",         "F",   "G",    "H",     "I",
    "J",       "K",     "L",      "M",      "N",   "O",         "P",   "Q",    "R",     "S",
    "T",       "U",     "V",      "W",      "X",   "Y",         "Z",   "0",    "1",     "2",
    "3",       "4",     "5",      "6",      "7",   "8",         "9",   "Left", "Right", "Up",
    "Down",    "Space", "Escape", "Return", "Tab", "Backspace", "F11", "Plus", "Minus", "Shift"};
// Catches a key added without a name, or the reverse. It checks the count only: the names must
// also stand in the order of the enum, since they are looked up by its value.
static_assert(std::size(kNames) == kKeys);

size_t idx(Key k) {
    return static_cast<size_t>(k);
}

}  // namespace

Key keyFromName(std::string_view name) {
    // Starts at 1 so that the word "Unknown" is not matched as a key.
    for (size_t i = 1; i < kKeys; ++i) {
        std::string_view n = kNames[i];
        // Equal lengths also keep name[j] in range below.
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t j = 0; j < n.size() && same; ++j)
            same = std::tolower(static_cast<unsigned char>(n[j])) ==
                   std::tolower(static_cast<unsigned char>(name[j]));
        if (same) return static_cast<Key>(i);
    }
    // Extra spellings for three keys, compared exactly, unlike the table: "space" finds Space, but
    // "enter" does not find Return.
    if (name == "Enter") return Key::Return;
    if (name == "+") return Key::Plus;
    if (name == "-") return Key::Minus;
    return Key::Unknown;
}

std::string_view keyName(Key key) {
    return idx(key) < kKeys ? kNames[idx(key)] : "Unknown";
}

std::string_view gamepadButtonName(GamepadButton button) {
    constexpr std::string_view names[] = {"A",  "B",  "X",      "Y",        "Start",    "Back",
                                          "LB", "RB", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
    static_assert(std::size(names) == static_cast<size_t>(GamepadButton::Count));
    size_t i = static_cast<size_t>(button);
    return i < std::size(names) ? names[i] : "Unknown";
}

std::string_view gamepadAxisName(GamepadAxis axis) {
    // Both directions of the stick share one name, so the text does not tell LeftX from LeftY.
    constexpr std::string_view names[] = {"Left stick", "Left stick", "LT", "RT"};
    static_assert(std::size(names) == static_cast<size_t>(GamepadAxis::Count));
    size_t i = static_cast<size_t>(axis);
    return i < std::size(names) ? names[i] : "Unknown";
}

std::optional<VirtualButton> virtualButtonFromName(std::string_view name) {
    if (name == "Verticalpos") return VirtualButton::Verticalpos;
    if (name == "Verticalneg") return VirtualButton::Verticalneg;
    if (name == "Horizontalpos") return VirtualButton::Horizontalpos;
    if (name == "Horizontalneg") return VirtualButton::Horizontalneg;
    return std::nullopt;
}

bool Input::key(Key k) {
    // The index is not checked, so `k` must be below Key::Count; the same holds for the other key,
    // axis and button readers.
    return state().held[idx(k)];
}
bool Input::keyDown(Key k) {
    return state().pressed[idx(k)];
}
bool Input::keyUp(Key k) {
    return state().released[idx(k)];
}

namespace {
// Each virtual button is an arrow key and its W/A/S/D twin.
std::pair<Key, Key> keysOf(VirtualButton b) {
    switch (b) {
        case VirtualButton::Verticalpos:
            return {Key::Up, Key::W};
        case VirtualButton::Verticalneg:
            return {Key::Down, Key::S};
        case VirtualButton::Horizontalpos:
            return {Key::Right, Key::D};
        case VirtualButton::Horizontalneg:
            return {Key::Left, Key::A};
        default:
            // Reads as not held, because queueKey drops Unknown and its bit is never set.
            return {Key::Unknown, Key::Unknown};
    }
}
}  // namespace

bool Input::button(VirtualButton b) {
    auto [k1, k2] = keysOf(b);
    return key(k1) || key(k2);
}

float Input::gamepadAxis(GamepadAxis axis) {
    return state().axes[static_cast<size_t>(axis)];
}
bool Input::gamepadButton(GamepadButton b) {
    return state().padHeld[static_cast<size_t>(b)];
}
bool Input::gamepadButtonDown(GamepadButton b) {
    return state().padPressed[static_cast<size_t>(b)];
}
const std::vector<Pointer>& Input::pointers() {
    // This is the live list, not a copy: beginFrame edits it in place, so references to its
    // elements should not be kept across frames.
    return state().pointers;
}

void Input::queueKey(Key k, bool down) {
    if (k == Key::Unknown) return;
    state().queue.push_back({Event::KeyEvent, static_cast<int>(k), down, {}, 0});
}

void Input::queuePointer(int id, Vec2 position, bool down) {
    state().queue.push_back({Event::PointerEvent, id, down, position, 0});
}

void Input::queuePointerMove(int id, Vec2 position) {
    state().queue.push_back({Event::PointerMove, id, false, position, 0});
}

void Input::queueGamepadAxis(GamepadAxis axis, float value) {
    state().queue.push_back({Event::PadAxis, static_cast<int>(axis), false, {}, value});
}

void Input::queueGamepadButton(GamepadButton b, bool down) {
    state().queue.push_back({Event::PadButton, static_cast<int>(b), down, {}, 0});
}

// Takes effect at once instead of going through the queue. Connecting changes nothing.
void Input::setGamepadConnected(bool connected) {
    // The last pad gone: nothing of it stays held.
    State& s = state();
    if (!connected) {
        s.axes.fill(0);
        s.padHeld.reset();
    }
}

void Input::beginFrame() {
    State& s = state();
    s.pressed.reset();
    s.released.reset();
    s.padPressed.reset();
    // Released pointers are forgotten one frame after they went up.
    std::erase_if(s.pointers, [](const Pointer& p) { return !p.down && !p.releasedThisFrame; });
    // A pointer released last frame loses its flag here and is then removed by the erase below, so
    // readers see it for one frame after it goes up. One that only hovers is also dropped, and
    // comes back with its next move event.
    for (auto& p : s.pointers) {
        if (p.releasedThisFrame) p.releasedThisFrame = false;
        p.pressedThisFrame = false;
    }
    std::erase_if(s.pointers, [](const Pointer& p) { return !p.down && !p.releasedThisFrame; });
    for (const Event& e : s.queue) {
        switch (e.type) {
            case Event::KeyEvent:
                // Only a change counts, so a repeated down event for a held key is not a new
                // press. A down and an up in the same batch set both `pressed` and `released` and
                // leave `held` false, so a quick tap is still seen by keyDown.
                if (e.down && !s.held[e.code]) s.pressed[e.code] = true;
                if (!e.down && s.held[e.code]) s.released[e.code] = true;
                s.held[e.code] = e.down;
                break;
            case Event::PointerEvent:
            case Event::PointerMove: {
                auto it = std::find_if(s.pointers.begin(), s.pointers.end(),
                                       [&](const Pointer& p) { return p.id == e.code; });
                if (it == s.pointers.end()) {
                    if (e.type == Event::PointerMove) {
                        // A move for an unknown id adds a pointer that is up, so hovering has a
                        // position without a press.
                        s.pointers.push_back({e.code, e.position, false, false, false});
                        break;
                    }
                    s.pointers.push_back({e.code, e.position, false, false, false});
                    // Found again because push_back may reallocate and invalidate the old
                    // iterator.
                    it = s.pointers.end() - 1;
                }
                it->position = e.position;
                if (e.type == Event::PointerEvent) {
                    // Compared with the old `down`, so this has to run before the assignment
                    // below.
                    if (e.down && !it->down) it->pressedThisFrame = true;
                    if (!e.down && it->down) it->releasedThisFrame = true;
                    it->down = e.down;
                }
                break;
            }
            case Event::PadAxis:
                s.axes[e.code] = e.value;
                break;
            case Event::PadButton:
                if (e.down && !s.padHeld[e.code]) s.padPressed[e.code] = true;
                s.padHeld[e.code] = e.down;
                break;
        }
    }
    s.queue.clear();
}

void Input::reset() {
    // Also discards events still in the queue. A key held through the reset gives no keyUp when it
    // is let go, and a further down event for it counts as a new press.
    state() = State{};
}

}  // namespace hh
