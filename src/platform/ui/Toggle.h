// An on/off switch. Setting it, from a click or from code, fires the change listeners with the new
// value, only when the value changes and after its group's rules.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace hh {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
public:
    void inspect(Inspector& in) override;
    Toggle() = default;
    // A copy is on or off as the original; it joins the original's group (or that group's copy) once
    // its tree is copied.
    Toggle(const Toggle& o)
        : Selectable(o), graphic(o.graphic), onValueChanged(o.onValueChanged), isOn_(o.isOn_) {
        pendingGroup_ = o.group_;
    }
    // Leaves its group, so the group never calls a toggle that is gone.
    ~Toggle() override;
    void remapReferences(const CopyMap& map) override;

    // The check mark, shown while the toggle is on.
    Graphic* graphic = nullptr;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    // The group this toggle belongs to (null for none).
    void setGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_; }

    void pointerClick(const PointerEvent& e) override;
    void onEnable() override;

    // Used by the group to switch others off.
    void setFromGroup(bool on);

private:
    void showMark();
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
    ToggleGroup* pendingGroup_ = nullptr;
};

}  // namespace hh
