// What a truck and its upgrades give, in numbers from the tuning tables, for the truck cards and
// the garage: top speed on the gauge, tank in litres, engine torque, the cargo it carries and its
// wheels. The line on a card, the truck's line in the garage and each upgrade panel's "now / next
// step" line are texts this component keeps up to date.
#pragma once

#include <string>

#include "platform/Component.h"

namespace hh {
class Text;
}
class SAVEandLOAD;

struct TruckFacts {
    int topSpeed = 0;                 // km/h on the gauge, at the engine step
    int tankLitres = 0;               // at the tank step
    int torque = 0;                   // the engine's drive, at the engine step
    int cargoLow = 0, cargoHigh = 0;  // items it carries
    int wheels = 0;
    float pull = 0;  // the gearbox's pull at its step (1.0 at the first step)

    // Truck `index` (0..9) at upgrade steps 0..9 of the tank, gearbox and engine.
    static TruckFacts of(int index, int tankStep, int transStep, int engineStep);
    // "Top speed 90 km/h   Tank 21 L   Torque 650   Cargo 2-6   2 wheels"
    std::string line() const;
};

class TruckFactsText : public hh::Component {
public:
    enum class Shows { Truck, Tank, Engine, Gearbox };
    void inspect(hh::Inspector& in) override;
    SAVEandLOAD* saveAndLoad = nullptr;
    hh::Text* factsText = nullptr;
    Shows shows = Shows::Truck;
    // The truck shown; -1: the store's selected truck at its own upgrade steps.
    int truck = -1;

    void onFrame() override;
    // The text for what this shows, the truck at these steps.
    static std::string textFor(Shows shows, int truck, int tankStep, int transStep, int engineStep);
};
