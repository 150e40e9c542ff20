// What the garage's colour buttons and tyre buttons do alike. Each button object is named by its
// key ("color01", "tire03", ...): an item is owned per truck (its key followed by the truck's name in
// an ownership list), the selected item's check mark and label are redrawn across all the buttons,
// an owned item is recorded in the truck's selection list, and a purchase runs a coin count-down.
// Each button component keeps its own fields under its own names and hands them to a
// GarageItemButton for the length of a call; colours and tyres differ in their GarageItemKind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "garage/CoinCountDown.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "progress/ProgressLists.h"

namespace hh {
class AudioSource;
class Component;
class GameObject;
class Text;
}  // namespace hh
class Garage2;
class SAVEandLOAD;

// The number a key gives: `text` is `prefix` followed by two digits naming 1 .. `count`; 0 otherwise.
int itemKeyNumber(std::string_view text, std::string_view prefix, int count);
// The store's paint colour `n` (1 .. 12); null for any other number.
const hh::Color* paintColor(const SAVEandLOAD& store, int n);

// What sets colours apart from tyres.
struct GarageItemKind {
    // The key's prefix ("color") and the number of items (keys prefix01 .. prefixNN).
    std::string_view keyPrefix;
    int count;
    // The store's list of ownership keys.
    StringList SAVEandLOAD::*owners;
    // Entry of the truck's selection list that records the selected item.
    size_t listEntry;
    // The garage animator's state played on a purchase.
    const char* buyAnim;
    // The garage's labels and check marks of the buttons, and the number of the item shown.
    std::vector<hh::Text*> Garage2::*labels;
    std::vector<hh::GameObject*> Garage2::*marks;
    int Garage2::*shown;
};

// A view of one button component's fields. It refers only to the component's own fields, so the
// count-down routine that keeps it is as safe as one that keeps the component itself.
struct GarageItemButton {
    // Steps of the count-down and the time between them.
    static constexpr int kPaySteps = 20;
    static constexpr double kPayDelay = 0.035;

    hh::Component& owner;
    const GarageItemKind& kind;
    Garage2*& garage2;
    SAVEandLOAD*& saveAndLoad;
    hh::Text*& subPriceText;
    int32_t& subPriceInt;
    hh::GameObject*& buyGroup;
    hh::GameObject*& ownedMark;
    CoinCountDown& pay;

    // The item number the button's name gives (1 .. count), 0 when the name is no key.
    int key() const;
    // Whether the selected truck owns the item.
    bool owned() const;
    // Hides the count-down text and finds the buy group (child 1), the owned mark (child 2) and the
    // price text (child `priceChild` of the buy group), which it returns.
    hh::Text* findParts(size_t priceChild);
    // The buy group or the owned mark, whichever fits.
    void showOwned(bool isOwned);
    // Redraws every button's check mark and label from the garage's shown item number.
    void markSelected() const;
    // Records the button's item in the truck's selection list (when a truck is selected) and makes
    // the working list the truck's own.
    void recordSelected() const;
    // The buy button: when the balance reaches `threshold`, the item is not owned yet and no
    // count-down runs, starts the count-down of `price`, plays the purchase state and adds the
    // ownership key; otherwise the not-enough-coins state and sound. Whether it was bought.
    bool startPurchase(float threshold, int32_t price);
    // Takes the rest of a running count-down at once.
    void settle();
    // The application quits: a running count-down is finished and the save file written.
    void quit();

    // The coin count-down of `price`: kPaySteps steps, kPayDelay s apart, the amount still owed
    // shown before each.
    static hh::Routine countDown(GarageItemButton button, int32_t price);

private:
    void endCountDown();
};
