// The loose parts a wrecked truck throws off: its body and wheels, painted and shod as the truck was.
#pragma once

#include "platform/Component.h"

namespace hh {
class GameObject;
class SpriteRenderer;
}  // namespace hh
class SAVEandLOAD;
class CarControlls;

class Car_part_explosion : public hh::Component {
public:
    SAVEandLOAD* saveAndLoad = nullptr;  // "SAVEandLoadScript", at start
    CarControlls* carControll = nullptr;
    hh::GameObject* car_part_ex = nullptr;
    hh::SpriteRenderer* frontWheel = nullptr;
    hh::SpriteRenderer* backWheel = nullptr;
    hh::SpriteRenderer* backWheel2 = nullptr;
    hh::SpriteRenderer* backWheel3 = nullptr;
    hh::SpriteRenderer* backWheel4 = nullptr;
    hh::SpriteRenderer* backWheel5 = nullptr;
    hh::SpriteRenderer* bodyCarColor = nullptr;
    hh::SpriteRenderer* bodyCarColor2 = nullptr;  // may be absent

    void onStart() override;
    void UnActivePartExplosion();
    void car_part_exp();

private:
    hh::Routine PaintLater();
    hh::Routine ThrowParts();
};
