// Keys and gamepad inputs bound to an on-screen control (a Button, HoldButton or Toggle on the same
// object): while any of them is held the control is pressed exactly as a finger would press it, and
// letting go releases it (a Button clicks, a Toggle flips, a HoldButton reports down and up). A
// control a finger could not press (hidden, see-through, not interactable) is not pressed by its keys
// either. The legend lists what is bound, for a help text.
//
//     bindControl(*ignition, {Key::E}, {GamepadButton::Start}).label = "ignition";
//     bindControl(*accelerator, {Key::Right, Key::D}, {}, {{GamepadAxis::TriggerRight}});
//     bindControl(*tiltBack, {Key::Up, Key::W}, {}, {{GamepadAxis::LeftY, +1}});
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Input.h"

namespace hh {

class Selectable;

class ControlBinding;

// Stands between the keys and pads and the bindings: a recorder notes what each binding sees, a
// replay answers for them with what was recorded.
class BindingInput {
public:
    virtual ~BindingInput() = default;
    // Whether `binding` counts as held now; `live` is what the keys and pads say.
    virtual bool held(const ControlBinding& binding, bool live) = 0;
    // A canvas of the input's own laid over the game (a replay's playback bar and the sheet that keeps
    // the viewer's fingers off the game): the controls it answers for are reached as if it were not
    // there, as they were when their presses were recorded. Its own controls are reached as they stand.
    virtual const GameObject* overlay() const { return nullptr; }
};

class ControlBinding : public Component {
public:
    // The one in place, if any.
    static BindingInput* input;

    // A stick or trigger held past `threshold` in `direction` (+1 or -1) counts as held.
    struct Axis {
        GamepadAxis axis = GamepadAxis::TriggerRight;
        float direction = 1;
        float threshold = 0.5f;
    };

    ControlBinding() = default;
    // A copy binds the same inputs to the copied control, pressing nothing yet.
    ControlBinding(const ControlBinding& o)
        : Component(o), keys(o.keys), buttons(o.buttons), axes(o.axes), label(o.label) {}

    std::vector<Key> keys;
    std::vector<GamepadButton> buttons;
    std::vector<Axis> axes;
    // What the control does, for the legend; its object's name when empty.
    std::string label;

    // Whether any bound input is held this frame.
    bool inputHeld() const;
    // Whether this binding is pressing its control now.
    bool pressing() const { return pressing_; }
    // Whether pressing the gamepad button would press this binding's control now (bound, and the
    // control is shown and takes input).
    bool answers(GamepadButton b) const;
    // "E / Start", "Right / D / RT", "Up / W / Left stick up".
    std::string describe() const;
    // One line per enabled binding, in the order they were enabled: "E / Start: ignition".
    static std::string legend();
    static const std::vector<ControlBinding*>& all();

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void inspect(Inspector& in) override;

    // The pointer id of presses made through bindings.
    static constexpr int kBindingPointer = -102;

private:
    Selectable* control() const;
    void release(bool click);
    bool pressing_ = false;
    bool wasHeld_ = false;
    Selectable* pressed_ = nullptr;
};

// Adds a binding to the control's object and returns it.
ControlBinding& bindControl(GameObject& control, std::initializer_list<Key> keys,
                            std::initializer_list<GamepadButton> buttons = {},
                            std::initializer_list<ControlBinding::Axis> axes = {});

}  // namespace hh
