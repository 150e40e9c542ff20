// The front wheel's hits, the fire and the explosion check.
#include "vehicle/wheeloncollision.h"

#include "level/CunterSpeed.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/EdgeCollider.h"
#include "vehicle/CarBodycollisioHit.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Car_part_explosion.h"
#include "vehicle/Explosion.h"
#include "vehicle/Movebutton.h"

// Takes health off when the wheel enters the wheel-hit edge and turns lost health into one
// explosion. A hit that empties health first switches the hit edges off, then starts a check that
// waits a frame before the blast. The same check is reached from the back wheel and, through
// healthbar0, from the driver's head trigger.
void wheeloncollision::onTriggerEnter(hh::Collider* other) {
    if (!other || !carwheelhit || other->gameObject != carwheelhit->gameObject || !cunterSpeed) return;
    if (carControll && carControll->crashWheelSmall) carControll->crashWheelSmall->play();
    cunterSpeed->health -= hit;
    if (cunterSpeed->healthAnim) cunterSpeed->healthAnim->play("healthAnim");
    cunterSpeed->Health();
    if (cunterSpeed->health <= 0) {
        disableHits();
        startRoutine(healthbar01());
    }
}

void wheeloncollision::disableHits() {
    if (carwheelhit) carwheelhit->setEnabled(false);
    if (carBodycollisio && carBodycollisio->carbodyhit) carBodycollisio->carbodyhit->setEnabled(false);
}

void wheeloncollision::CarFire() {
    if (carfire) carfire->setActive(true);
}

void wheeloncollision::healthbar0() {
    startRoutine(healthbar01());
}

hh::Routine wheeloncollision::healthbar01() {
    co_await hh::nextFrame();
    // Health is read again because a frame has passed. When several callers have queued this
    // check, the first to get through clears explosionbool before it could suspend again, so the
    // later ones end here.
    if (!cunterSpeed || cunterSpeed->health > 0 || !explosionbool) co_return;
    if (explosion_script) explosion_script->car_explosion();
    cunterSpeed->health = 0;
    if (movebutton && movebutton->keyEngineOnOff)
        movebutton->keyEngineOnOff->setBool("engineIsOnAnim", false);
    if (car_Part_Explosion) car_Part_Explosion->car_part_exp();
    explosionbool = false;
}

void wheeloncollision::inspect(hh::Inspector& in) {
    in.field("hit", hit);
    in.field("explosionbool", explosionbool);
    in.field("carFirebool", carFirebool);
}
