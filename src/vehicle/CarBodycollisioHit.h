// The truck body's trigger: the finish flag (the finish rule) and body hits on the body-hit edge.
// ("CarBodycollisioHit" is the game's own name.)
#pragma once

#include <optional>
#include <string>

#include "platform/Component.h"

namespace hh {
class Inspector;
class BoxCollider;
class Collider;
class EdgeCollider;
}  // namespace hh
class CarControlls;
class CunterSpeed;
class SAVEandLOAD;
class Score0;
class Timer;
class wheeloncollision;

class CarBodycollisioHit : public hh::Component {
public:
    CarControlls* carControll = nullptr;
    CunterSpeed* cunterSpeed = nullptr;
    SAVEandLOAD* saveAndLoad = nullptr;
    Score0* score = nullptr;
    Timer* timer = nullptr;
    ::wheeloncollision* wheeloncollision = nullptr;
    hh::BoxCollider* flage = nullptr;        // the finish flag's collider
    hh::EdgeCollider* carbodyhit = nullptr;  // the body-hit edge, set by the level environment
    float hit = 0.2f;
    int wait = 0;
    std::optional<std::string> openLock;
    bool s = true;
    bool starHappyIsEarned01 = false;
    bool starHappyIsEarned2 = false;
    bool starHappyIsEarned3 = false;

    void inspect(hh::Inspector& in) override;
    void onStart() override;
    void onTriggerEnter(hh::Collider* other) override;

    // The finish rule: what reaching the flag records (run once per run).
    void FinishRule();

private:
    hh::Routine Cooldown();
};
