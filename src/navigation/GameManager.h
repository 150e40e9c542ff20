// Counts how often the game has been opened (stored setting "gameOpenCounter") and hands the count
// to the rate-this-app prompt.
#pragma once

#include "platform/Component.h"

namespace hh {
class RatePrompt;
}

class GameManager : public hh::Component {
public:
    // Set by the scene author.
    hh::RatePrompt* ratePrompt = nullptr;

    static constexpr const char* kOpenCounterKey = "gameOpenCounter";

    void onStart() override;
};
