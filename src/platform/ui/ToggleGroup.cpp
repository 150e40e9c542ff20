/*
 * Holds the member list and enforces the rule on it, while `Toggle` keeps the list right by
 * calling `add` and `remove` from `setGroup`.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace hh {

ToggleGroup::~ToggleGroup() {
    std::vector<Toggle*> members;
    // `setGroup(nullptr)` calls back into `remove`, which erases from `toggles_`; looping over a
    // separate list keeps the iteration valid.
    members.swap(toggles_);
    for (Toggle* t : members)
        t->setGroup(nullptr);
}

void ToggleGroup::add(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::remove(Toggle* toggle) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), toggle), toggles_.end());
}

void ToggleGroup::notifyOn(Toggle* toggle) {
    for (Toggle* t : toggles_)
        if (t != toggle) t->setFromGroup(false);
}

bool ToggleGroup::mayTurnOff(const Toggle* toggle) const {
    if (allowSwitchOff) return true;
    for (const Toggle* t : toggles_)
        if (t != toggle && t->isOn()) return true;
    return false;
}

}  // namespace hh
