// The back wheel's hits.
#include "vehicle/WheelBackCollisionHit.h"

#include "level/CunterSpeed.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "vehicle/CarControlls.h"
#include "vehicle/wheeloncollision.h"

void WheelBackCollisionHit::onCreate() {
    // The level environment on "earthAndSkyAllLevel" names the wheel-hit edge; its object carries
    // that name in every level scene.
}

void WheelBackCollisionHit::onTriggerEnter(hh::Collider* other) {
    if (!other || !other->gameObject || other->gameObject->name != wheelCollisionName) return;
    if (!cunterSpeed || !wheeloncollision) return;
    cunterSpeed->health -= wheeloncollision->hit;
    if (cunterSpeed->healthAnim) cunterSpeed->healthAnim->play("healthAnim");
    hh::AudioSource* crash = carControll ? carControll->crashWheelSmall : nullptr;
    if (crash) crash->play();
    cunterSpeed->Health();
    if (cunterSpeed->health < 1) wheeloncollision->CarFire();
    if (crash) crash->play();
    if (cunterSpeed->health <= 0) {
        wheeloncollision->disableHits();
        wheeloncollision->startRoutine(wheeloncollision->healthbar01());
    }
}
