// The coin count-down of a purchase in the garage or on the truck strip: the price comes off the
// balance in equal steps, each the price divided by the number of steps (the remainder is not
// charged).
#pragma once

#include <cstdint>
#include <string>

#include "platform/Routine.h"

class SAVEandLOAD;

struct CoinCountDown {
    // Steps still to take; 0 when no count-down is running.
    int left = 0;
    int32_t perStep = 0;
    // The routine that takes the steps one by one.
    hh::RoutineId routine;

    bool running() const { return left > 0; }
    // Sets up `steps` steps for `price`.
    void begin(int32_t price, int steps);
    // One step: the amount still owed and the store's balance go down by the per-step amount.
    void take(int32_t& owed, SAVEandLOAD* store);
    // Every step still to come, at once, each as it would have been taken.
    void takeRest(int32_t& owed, SAVEandLOAD* store);
    // What the count-down text shows before a step: "-<owed>$".
    static std::string owedText(int32_t owed);
};
