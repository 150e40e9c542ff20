// One short line on the "Mission failed" panel saying why the run ended: the truck wrecked, too
// much cargo lost, or the tank dry after the refill offers. Worked out from the run's state each
// time the panel is shown.
#pragma once

#include <string>

#include "platform/Component.h"

namespace hh {
class Text;
}
class GameOver;

class FailureReason : public hh::Component {
public:
    void inspect(hh::Inspector& in) override;
    ::GameOver* gameOver = nullptr;
    hh::Text* reasonText = nullptr;

    void onEnable() override;
    // The line for a run that ended with this health, fuel, cargo on the truck and cargo needed.
    static std::string reason(float health, float fuel, int boxes, int required);
};
