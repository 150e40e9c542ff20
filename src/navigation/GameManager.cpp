#include "navigation/GameManager.h"

#include <climits>

#include "platform/Settings.h"
#include "platform/services/RatePrompt.h"

void GameManager::onStart() {
    // Stops at the largest count it can hold rather than running over.
    const int stored = hh::Settings::getInt(kOpenCounterKey, 0);
    const int count = stored < INT_MAX ? stored + 1 : INT_MAX;
    hh::Settings::setInt(kOpenCounterKey, count);
    if (ratePrompt) ratePrompt->init(count);
}
