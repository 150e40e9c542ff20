/*
 * Pays a price in equal steps: begin fixes the step size, take lowers the amount owed and the
 * balance together, and takeRest repeats take until no step is left.
 */
#include "garage/CoinCountDown.h"

#include "garage/UpgradeSteps.h"
#include "progress/SAVEandLOAD.h"

void CoinCountDown::begin(int32_t price, int steps) {
    perStep = UpgradeSteps::perStep(price, steps);
    left = steps;
}

void CoinCountDown::take(int32_t& owed, SAVEandLOAD* store) {
    owed -= perStep;
    if (store) store->Balance00 -= static_cast<float>(perStep);
    left -= 1;
}

void CoinCountDown::takeRest(int32_t& owed, SAVEandLOAD* store) {
    while (left > 0)
        take(owed, store);
}

std::string CoinCountDown::owedText(int32_t owed) {
    return "-" + std::to_string(owed) + "$";
}
