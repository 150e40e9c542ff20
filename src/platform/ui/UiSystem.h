// Routes pointers to UI controls once per frame and answers the scenario runner. The topmost visible
// control under a pointer takes it; every finger holds its own control, so the accelerator and a tilt
// button can be held together; releasing a finger anywhere releases what it held, and a release over
// the control it pressed is a click. Keyboard: Tab moves a focus through the controls that take input
// (in drawing order) and Shift-Tab back, Return or Space then presses and releases the focused one like
// a finger, and Left/Right step a focused slider; without Tab nothing is focused and keys are left to
// the game. Gamepad: the d-pad moves the focus the same way (down or right to the next control, up or
// left to the one before) and A presses the focused control, unless A is bound to a control on screen
// (ControlBinding): that control keeps A. Installed in Engine::automation while it lives.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/UiAutomation.h"

namespace hh {

class Engine;
class Selectable;

class UiSystem : public EngineSystem, public UiAutomation {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    // Reads this frame's pointers (after the frame's hooks and routines) and updates the tints.
    void frameEnd() override;
    // The same, for tests that feed pointers and call it directly.
    void routePointers();

    // While set, the keyboard and pad focus moves only among the controls under this object (a
    // replay's playback bar keeps the focus off the game it shows).
    GameObject* focusRoot = nullptr;

    // The control with keyboard focus, if any.
    Selectable* focused() const;

    // The control a pointer holds now, if any.
    Selectable* heldBy(int pointerId) const;

    std::string click(GameObject& object) override;
    std::string press(GameObject& object, bool down) override;
    std::optional<bool> interactable(GameObject& object) override;
    std::optional<bool> visible(GameObject& object) override;

    // The pointer id the scenario runner's press and release use.
    static constexpr int kAutomationPointer = -100;
    // The pointer id of presses made with the keyboard.
    static constexpr int kKeyboardPointer = -101;

private:
    void routeKeys();
    void focus(Selectable* s);
    // The control `step` places after (+1) or before (-1) the focused one, wrapping round.
    Selectable* neighbour(int step) const;

    Engine& engine_;
    Selectable* focused_ = nullptr;
    bool keyPressing_ = false;
    bool padPressing_ = false;  // the focused control is pressed by the gamepad's A
    std::vector<std::pair<int, Selectable*>> held_;
    Selectable* hovered_ = nullptr;
};

}  // namespace hh
