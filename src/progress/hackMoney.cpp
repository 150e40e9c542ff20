/*
 * Counts presses and, on the kPresses-th, restarts the count and pays into the store; without a
 * store the presses are still used up.
 */
#include "progress/hackMoney.h"

#include <string>

#include "progress/SAVEandLOAD.h"

void hackMoney::AddMoney() {
    ++m;
    if (m < kPresses) return;
    m = 0;
    if (saveAndLoad) saveAndLoad->Balance00 += 100000;
}

void hackMoney::AddStar() {
    ++s;
    if (s < kPresses) return;
    if (saveAndLoad && saveAndLoad->storgeStar)
        for (int i = 0; i < 20; ++i)
            saveAndLoad->storgeStar->push_back(std::to_string(i));
    s = 0;
}
