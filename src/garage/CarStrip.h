// The strip of ten truck cards that both truck selection screens page through: the selected
// truck's card put on view, and its check mark and "Selected" label against the others'.
#pragma once

#include <vector>

namespace hh {
class Button;
class RectTransform;
class Text;
class Toggle;
}  // namespace hh
class SAVEandLOAD;

namespace CarStrip {

// Card k is on view when the strip is at x = -kCardSpacing × k.
inline constexpr float kCardSpacing = 1750;

// Puts the selected truck's card on view with the strip at height `y`, sets `step` to the truck's
// index and ticks its check mark. Nothing when no truck is selected.
void showSelected(SAVEandLOAD* store, hh::RectTransform* cars, float y, const std::vector<hh::Toggle*>& ticks,
                  int& step);
// The selected truck's check mark on and its label a green "Selected", every other truck's check
// mark off and its label a red "Un Select". With no truck selected, the selection becomes "none".
void markSelected(SAVEandLOAD* store, const std::vector<hh::Toggle*>& ticks,
                  const std::vector<hh::Text*>& labels);
// The paging buttons usable or not.
void setPaging(hh::Button* previous, hh::Button* next, bool on);

}  // namespace CarStrip
