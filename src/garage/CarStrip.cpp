/*
 * Draws the truck selection held in the store onto a strip of ten cards. Both drawing functions
 * turn the stored truck name into an index and use it to find the tick; showSelected also moves
 * the strip and reports the index through step, while markSelected redraws the labels. A negative
 * index means no known truck, and showSelected then leaves step and the strip alone.
 */
#include "garage/CarStrip.h"

#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/SAVEandLOAD.h"

namespace CarStrip {

namespace {
constexpr size_t kTrucks = 10;

template <class T>
T* at(const std::vector<T*>& v, size_t i) {
    // A list shorter than ten gives null here, which the callers skip, so partly filled lists are
    // allowed.
    return i < v.size() ? v[i] : nullptr;
}
}  // namespace

void showSelected(SAVEandLOAD* store, hh::RectTransform* cars, float y, const std::vector<hh::Toggle*>& ticks,
                  int& step) {
    if (!store) return;
    int k = SAVEandLOAD::truckIndex(store->carNameSelect);
    if (k < 0) return;
    // Truck index 3 puts the strip at x = -1750 × 3 = -5250.
    if (cars) cars->setAnchoredPosition({-kCardSpacing * static_cast<float>(k), y});
    step = k;
    if (hh::Toggle* t = at(ticks, static_cast<size_t>(k))) t->setIsOn(true);
}

void markSelected(SAVEandLOAD* store, const std::vector<hh::Toggle*>& ticks,
                  const std::vector<hh::Text*>& labels) {
    if (!store) return;
    int k = SAVEandLOAD::truckIndex(store->carNameSelect);
    if (k < 0) {
        store->carNameSelect = "none";
        return;
    }
    size_t sel = static_cast<size_t>(k);
    if (hh::Toggle* t = at(ticks, sel)) t->setIsOn(true);
    if (hh::Text* l = at(labels, sel)) {
        l->color = hh::Color(0, 1, 0, 1);
        l->text = "Selected";
    }
    for (size_t i = 0; i < kTrucks; ++i) {
        if (i == sel) continue;
        if (hh::Toggle* t = at(ticks, i)) t->setIsOn(false);
        if (hh::Text* l = at(labels, i)) {
            l->color = hh::Color(1, 0, 0, 1);
            l->text = "Un Select";
        }
    }
}

void setPaging(hh::Button* previous, hh::Button* next, bool on) {
    if (previous) previous->interactable = on;
    if (next) next->interactable = on;
}

}  // namespace CarStrip
