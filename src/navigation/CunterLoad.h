// The level's cargo counter: how many items must arrive and how many are still on the truck, green
// while nothing is lost and red once the count drops below the requirement.
#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace hh {
class Inspector;
class Text;
}  // namespace hh
class SAVEandLOAD;

// The game's name for its cargo counter ("Cunter" as elsewhere in the game).
class CunterLoad : public hh::Component {
public:
    SAVEandLOAD* saveAndLoad = nullptr;
    hh::Text* totalItemText = nullptr;
    hh::Text* currentItemText = nullptr;
    int32_t allBoxs = 0;

    // Waits for the cargo to be loaded, then shows the required and the loaded count.
    void onStart() override;
    // The fields scenarios may check.
    void inspect(hh::Inspector& in) override;
    void onFixedStep() override;

    hh::Routine Start0();
};
