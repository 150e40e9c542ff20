// The scene author's vocabulary: one line for a UI element, a panel, a button, a text, a toggle, a
// slider, a bar or a world sprite, all in the UI kit's style. Scene files compose these; the rules
// of the game never build scenes.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Text.h"

namespace hh {
class Scene;
class GameObject;
class Image;
class Button;
class HoldButton;
class Toggle;
class Slider;
class Canvas;
class SpriteRenderer;
class AudioSource;

namespace build {

// The UI kit's palette.
inline constexpr Color kInk{0.17f, 0.15f, 0.25f, 1};
inline constexpr Color kGreen{0.36f, 0.83f, 0.33f, 1};
inline constexpr Color kOrange{1.0f, 0.62f, 0.16f, 1};
inline constexpr Color kBlue{0.36f, 0.72f, 0.98f, 1};
inline constexpr Color kRed{0.95f, 0.3f, 0.3f, 1};
inline constexpr Color kYellow{1.0f, 0.85f, 0.2f, 1};
inline constexpr Color kDim{0, 0, 0, 0.55f};

// A root canvas (1920×1080 reference) on a new top-level object.
GameObject* canvas(Scene& s, const std::string& name, int sortOrder = 0);
// A UI element: a rectangle anchored at `anchor` of its parent (0..1), its centre `pos` from there.
GameObject* element(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size);
// The same, stretched over the whole parent (with insets left, bottom, right, top).
GameObject* fill(Scene& s, GameObject* parent, const std::string& name, float inset = 0);
Image* image(GameObject* o, const std::string& sprite, Color color = Color::white());
Image* sliced(GameObject* o, const std::string& sprite, float border, Color color = Color::white());
// A plain coloured rectangle (a dimmer behind a modal panel, a strip).
Image* rect(GameObject* o, Color color);
// A text stretched over its parent.
Text* label(Scene& s, GameObject* parent, const std::string& name, std::string value, float size,
            Color color = kInk, TextAlign align = TextAlign::Center);
// A text in its own rectangle, centred on `pos` from the parent's centre.
Text* caption(Scene& s, GameObject* parent, const std::string& name, std::string value, Vec2 pos, Vec2 size,
              float font, Color color = kInk, TextAlign align = TextAlign::Center);
// A rounded panel with a title (its title text is named NAME + "Title"; an empty title adds none).
GameObject* panel(Scene& s, GameObject* parent, const std::string& name, const std::string& title, Vec2 pos,
                  Vec2 size);
// A rounded button with a white outlined label named NAME + "Label".
Button* button(Scene& s, GameObject* parent, const std::string& name, const std::string& text, Vec2 pos,
               Vec2 size, Color color = kGreen);
// One button of a row: its name, its label, its colour and what a click does.
struct RowButton {
    std::string name;
    std::string text;
    Color color = kBlue;
    std::function<void()> onClick;
};
// A row of buttons of one size under `parent`, `step` apart from left to right with the row's middle
// at `centre`; returns them left to right.
std::vector<Button*> buttonRow(Scene& s, GameObject* parent, const std::vector<RowButton>& row, Vec2 centre,
                               float step, Vec2 size);
// A button that is just an icon.
Button* iconButton(Scene& s, GameObject* parent, const std::string& name, const std::string& sprite, Vec2 pos,
                   Vec2 size, Color color = Color::white());
// A control held down while pressed (pedals, tilt arrows), anchored at the bottom centre.
HoldButton* holdButton(Scene& s, GameObject* parent, const std::string& name, const std::string& sprite,
                       Vec2 pos, Vec2 size, float turn = 0);
// A checkbox toggle; its tick is the child "Checkmark".
Toggle* toggle(Scene& s, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, bool on);
// A horizontal slider with a fill and a knob.
Slider* slider(Scene& s, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, float value,
               Color color = kBlue);
// A bar: an icon and a frame over a horizontally filled image named NAME.
Image* bar(Scene& s, GameObject* parent, const std::string& name, const std::string& icon, Vec2 pos,
           Color color, float amount);
// A world sprite on a new object at local position `pos`; `pixelsPerUnit` art units make one world unit.
SpriteRenderer* sprite(Scene& s, GameObject* parent, const std::string& name, const std::string& art,
                       Vec2 pos, float pixelsPerUnit = 100, int order = 0, Color color = Color::white());
// The button is also pressed by Escape (when no control has the keyboard focus; leave `escape` off
// where Escape is bound to something else) and by the gamepad's B, while a finger could press it:
// the back button of a menu, the close button of a modal panel.
Button* closeKey(Button* b, bool escape = true);
// A sound source on a new object under `parent`, playing the bank's sound `clip`.
AudioSource* sound(Scene& s, GameObject* parent, const std::string& name, const std::string& clip,
                   bool loop = false);
// Binds a button to a call; returns the button.
template <class F>
Button* bind(Button* b, F&& f) {
    b->onClick.addListener(std::forward<F>(f));
    return b;
}
// Binds a hold button to a call when a finger goes down on it and one when it comes up; returns the
// button.
template <class Down, class Up>
HoldButton* bind(HoldButton* b, Down&& down, Up&& up) {
    b->onDown.addListener(std::forward<Down>(down));
    b->onUp.addListener(std::forward<Up>(up));
    return b;
}

}  // namespace build
}  // namespace hh
