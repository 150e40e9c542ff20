/*
 * Keeps the state, the check mark and the group in step. Clicks and code go through `setIsOn`,
 * which asks the group before switching off; the group switches toggles through `setFromGroup`,
 * which neither asks nor notifies it, so the two do not call each other in circles.
 */
#include "platform/ui/Toggle.h"
#include "platform/Inspector.h"

#include "platform/Graphic.h"
#include "platform/Prefab.h"
#include "platform/ui/ToggleGroup.h"

namespace hh {

void Toggle::remapReferences(const CopyMap& map) {
    Selectable::remapReferences(map);
    graphic = map(graphic);
    // The copy constructor parks the group here; `setGroup` then also puts the copy on the group's
    // list.
    ToggleGroup* g = map(pendingGroup_);
    pendingGroup_ = nullptr;
    setGroup(g);
}

Toggle::~Toggle() {
    if (group_) group_->remove(this);
}

void Toggle::showMark() {
    if (graphic) graphic->controlAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    if (!on && group_ && !group_->mayTurnOff(this)) return;
    isOn_ = on;
    showMark();
    // The others go off first, so their listeners run before this toggle's.
    if (on && group_) group_->notifyOn(this);
    onValueChanged.invoke(isOn_);
}

void Toggle::setFromGroup(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    showMark();
    onValueChanged.invoke(isOn_);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group_) group_->remove(this);
    group_ = group;
    if (group_) {
        group_->add(this);
        if (isOn_) group_->notifyOn(this);
    }
}

void Toggle::pointerClick(const PointerEvent& e) {
    if (tap) tap->controlEvent(*this, ControlTap::Kind::Click, e);
    if (!isInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::onEnable() {
    Selectable::onEnable();
    showMark();
}

void Toggle::inspect(Inspector& in) {
    in.field("isOn", isOn_);
    in.field("interactable", interactable);
}

}  // namespace hh
