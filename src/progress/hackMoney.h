// The developer counters behind two hidden buttons: enough presses pay 100000 coins or twenty stars.
#pragma once

#include <cstdint>

#include "platform/Component.h"

class SAVEandLOAD;

class hackMoney : public hh::Component {
public:
    int32_t m = 0;
    int32_t s = 0;
    SAVEandLOAD* saveAndLoad = nullptr;

    // Presses a counter needs before it pays (a build setting).
    static constexpr int32_t kPresses = HILLHAUL_HACK_PRESSES;

    // Every kPresses-th press adds 100000 coins. Does not save.
    void AddMoney();
    // Every kPresses-th press adds the twenty entries "0".."19" to the stars. Does not save.
    void AddStar();
};
