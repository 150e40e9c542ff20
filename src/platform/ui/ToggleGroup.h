// Toggles of which at most one is on: switching one on switches the others off. Unless switching
// off is allowed, the one that is on cannot be switched off by itself.
#pragma once

#include <vector>

#include "platform/Component.h"

namespace hh {

class Toggle;

class ToggleGroup : public Component {
public:
    ToggleGroup() = default;
    // A copy starts with no toggles: copied toggles join it as their tree is copied.
    ToggleGroup(const ToggleGroup& o) : Component(o), allowSwitchOff(o.allowSwitchOff) {}
    // Its toggles are left without a group, as independent switches.
    ~ToggleGroup() override;

    bool allowSwitchOff = false;

    void add(Toggle* toggle);
    void remove(Toggle* toggle);
    // A toggle of the group went on: the others go off.
    void notifyOn(Toggle* toggle);
    // Whether `toggle` may go off now.
    bool mayTurnOff(const Toggle* toggle) const;

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace hh
