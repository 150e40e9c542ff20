// The blast sequence.
#include "vehicle/Explosion.h"

#include "level/CunterSpeed.h"
#include "level/GameOver.h"
#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleEmitter.h"
#include "vehicle/CarControlls.h"

// Runs the blast as one timed sequence: car_explosion looks up the game-over component if it is
// not set yet, then timedelay zeroes the health, fires the effect and hides the truck after 0.3 s,
// and ends the game 0.6 s later. The effect object starts hidden and is also the source of the
// spawned copy.
void Explosion::onCreate() {
    if (explosion_pref) explosion_pref->setActive(false);
}

void Explosion::car_explosion() {
    if (!gameOver)
        if (hh::GameObject* o = hh::GameObject::find("GameOver", hh::FindInactive::yes))
            gameOver = o->getComponent<::GameOver>();
    startRoutine(timedelay());
}

hh::Routine Explosion::timedelay() {
    // Health drops before the first wait, so a check such as Movebutton's wreck test can see the
    // wreck while the truck is still visible.
    if (cunterSpeed) cunterSpeed->health = 0;
    co_await hh::wait(0.3);
    if (explosion_pref && explosionpos) {
        explosion_pref->transform.setPosition(explosionpos->transform.position());
        explosion_pref->setActive(true);
        if (auto* sparks = explosion_pref->getComponent<hh::ParticleEmitter>()) sparks->burst(60);
        hh::Prefab::instantiate(*explosion_pref, explosionpos->transform.position().xy(), 0, explosionpos);
    }
    // The truck disappears in the blast; this component sits outside the truck, so the sequence
    // goes on after the truck is hidden.
    if (car) car->setActive(false);
    co_await hh::wait(0.6);
    if (CarControll && CarControll->gameOverSound) CarControll->gameOverSound->play();
    if (gameOver) gameOver->gameOver01();
}
