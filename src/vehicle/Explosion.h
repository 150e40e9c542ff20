// The blast: hides the truck, shows the blast effect where the truck was, then hands over to the
// game-over screen.
#pragma once

#include "platform/Component.h"

namespace hh {
class GameObject;
}
class CunterSpeed;
class CarControlls;
class GameOver;

class Explosion : public hh::Component {
public:
    CunterSpeed* cunterSpeed = nullptr;
    CarControlls* CarControll = nullptr;
    ::GameOver* gameOver = nullptr;
    hh::GameObject* car = nullptr;
    hh::GameObject* explosionpos = nullptr;
    hh::GameObject* explosion_pref = nullptr;

    void onCreate() override;
    void car_explosion();

private:
    hh::Routine timedelay();
};
