// A ten-truck carousel that plays each truck's paging animation, with a direct jump to truck
// selection (not through the loading overlay).
#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace hh {
class Animator;
class Inspector;
}  // namespace hh

class SelectCarToLevelScene : public hh::Component {
public:
    // ---- Set by the scene author ----
    hh::Animator* car01NextPreviousAnim = nullptr;
    hh::Animator* car02NextPreviousAnim = nullptr;
    hh::Animator* car03NextPreviousAnim = nullptr;
    hh::Animator* car04NextPreviousAnim = nullptr;
    hh::Animator* car05NextPreviousAnim = nullptr;
    hh::Animator* car06NextPreviousAnim = nullptr;
    hh::Animator* car07NextPreviousAnim = nullptr;
    hh::Animator* car08NextPreviousAnim = nullptr;
    hh::Animator* car09NextPreviousAnim = nullptr;
    hh::Animator* car10NextPreviousAnim = nullptr;
    int32_t carNumber = 0;

    static constexpr int kCarSelectIndex = 2;

    void inspect(hh::Inspector& in) override;

    // ---- Operations (bound to buttons) ----
    void MoveToNextCar();
    void MoveToPrevusCar();
    void MoveToLevelsScene();

    // Truck n's animator (1..10), or null.
    hh::Animator* animator(int n) const;
};
