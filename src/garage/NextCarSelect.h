// A physics push-pager: nudges the first truck card with an impulse and freezes it 0.2 s later.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace hh {
class Rigidbody;
class Inspector;
}  // namespace hh

class NextCarSelect : public hh::Component {
public:
    // ---- Set by the scene author ----
    int32_t carNumber = 0;
    int32_t addForceX = 0;
    std::vector<hh::Rigidbody*> carsSelect = std::vector<hh::Rigidbody*>(10, nullptr);

    void inspect(hh::Inspector& in) override;

    void NextCars();
    void PreviousCars();
    void nextCar();
    void PrevuosCar();

    hh::Routine FreezNext();

private:
    void push(float x);
};
