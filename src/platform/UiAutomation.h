// What the headless scenario runner asks of the UI layer. The UI layer installs one in
// Engine::automation; without it the runner reports those commands as failures.
#pragma once

#include <optional>
#include <string>

namespace hh {

class GameObject;

class UiAutomation {
public:
    virtual ~UiAutomation() = default;
    // Press and release the control on `object`. Empty on success, otherwise why it could not be done.
    virtual std::string click(GameObject& object) = 0;
    // Pointer down (true) or up (false) on the control, for hold controls.
    virtual std::string press(GameObject& object, bool down) = 0;
    // Whether the control takes input; nothing when the object has no control.
    virtual std::optional<bool> interactable(GameObject& object) = 0;
    // Whether it is drawn (active, and not fully transparent); nothing when it is not a UI element.
    virtual std::optional<bool> visible(GameObject& object) {
        (void)object;
        return std::nullopt;
    }
};

}  // namespace hh
