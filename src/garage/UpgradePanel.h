// What the garage's three upgrade panels (fuel tank, engine, transmission) do alike: the start-up,
// the price of the next step, the purchase with its rising bar and coin count-down, the flash of
// the panel and the finish of a purchase cut short. Each panel component keeps its own fields under
// its own names and hands them to an UpgradePanel for the length of a call (the garage scene sets
// them through the same view); the panels differ only in their UpgradeKind.
#pragma once

#include <cstddef>
#include <cstdint>

#include "garage/CoinCountDown.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace hh {
class AudioSource;
class Component;
class GameObject;
class Image;
class Text;
}  // namespace hh
class AllSoundGarage2;
class Garage2;
class SAVEandLOAD;

// What sets one upgrade apart from the other two.
struct UpgradeKind {
    // Entry of the truck's selection list that holds the upgrade's step.
    size_t listEntry;
    // The store's base price of the upgrade.
    float SAVEandLOAD::*basePrice;
    // The garage animator's state played on a purchase.
    const char* buyAnim;
    hh::AudioSource* AllSoundGarage2::*buySound;
};

// A view of one panel component's fields. It refers only to the component's own fields, so a
// routine that keeps it is as safe as one that keeps the component itself: the component owns its
// routines and they end with it.
struct UpgradePanel {
    // The panel's four images, in the order of their colours.
    struct Images {
        hh::Image*& highLight;
        hh::Image*& fill;
        hh::Image*& backgroundFill;
        hh::Image*& backgroundIcon;
    };
    // One set of the four images' colours.
    struct Tints {
        hh::Color& highLight;
        hh::Color& backgroundFill;
        hh::Color& fill;
        hh::Color& backgroundIcon;
    };
    // A purchase under way, kept by the panel component between calls.
    struct Purchase {
        bool paying = false;
        bool stepRaised = false;
        float fromStep = 0;
        CoinCountDown pay;
        hh::RoutineId buyRoutine;
    };

    hh::Component& owner;
    const UpgradeKind& kind;
    SAVEandLOAD*& saveAndLoad;
    Garage2*& garage2;
    Images images;
    Tints normal;
    Tints change;
    hh::Text*& priceText;
    hh::Text*& subPriceText;
    hh::GameObject*& buyButton;
    hh::GameObject*& perfect;
    int32_t& priceInt;
    int32_t& subPriceInt;
    float& basePrice;
    float& step;
    Purchase& purchase;

    // Resting colours, the base price and the step read from the store, the price shown.
    void start();
    // The price of the next step, or the top-step object in place of the buy button.
    void showPrice();
    // The buy button: the flash, then a purchase when the balance covers the price.
    void buyPressed();
    // Finishes a purchase under way: the rest of the count-down is charged, the step is raised and
    // recorded, and the buy button is usable again.
    void settle();
    // The application quits: a purchase under way is finished and the save file written.
    void quit();

    // The purchase: the count-down starts, the bar rises by one tenth, the step is recorded.
    static hh::Routine rise(UpgradePanel panel);
    // The purchase's coin count-down: ten steps, 0.035 s apart, the amount still owed shown before
    // each.
    static hh::Routine countDown(UpgradePanel panel);
    // The four images in their flash colours for a moment.
    static hh::Routine flash(UpgradePanel panel);

private:
    void tint(const Tints& colors);
    void raiseStep();
    void setBuyInteractable(bool on);
    void endCountDown();
};
