#include "navigation/GameManager.h"

#include "platform/RatePrompt.h"
#include "platform/Settings.h"

void GameManager::onStart() {
    int count = hh::Settings::getInt(kOpenCounterKey, 0) + 1;
    hh::Settings::setInt(kOpenCounterKey, count);
    if (ratePrompt) ratePrompt->init(count);
}
