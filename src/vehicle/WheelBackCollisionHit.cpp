// The back wheel's hits.
#include "vehicle/WheelBackCollisionHit.h"

#include "level/CunterSpeed.h"
#include "level/LevelsEnvaroment.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/EdgeCollider.h"
#include "vehicle/CarControlls.h"
#include "vehicle/wheeloncollision.h"

// Takes health off the truck when the back wheel enters the level's wheel-hit edge. Creation looks
// up the level environment, and a trigger then matches that edge by its object's name, falling
// back on a stored name. The hit size, the fire and the explosion check are borrowed from the
// front wheel's component, so without it a touch costs nothing.
void WheelBackCollisionHit::onCreate() {
    if (hh::GameObject* o = hh::GameObject::find("earthAndSkyAllLevel", hh::FindInactive::yes))
        levelsEnvaroment = o->getComponent<LevelsEnvaroment>();
}

void WheelBackCollisionHit::onTriggerEnter(hh::Collider* other) {
    if (!other || !other->gameObject) return;
    // The level environment's wheel-hit edge, by its object's name (a scene without one names it here).
    const std::string& edge = levelsEnvaroment && levelsEnvaroment->wheelCollisionColl &&
                                      levelsEnvaroment->wheelCollisionColl->gameObject
                                  ? levelsEnvaroment->wheelCollisionColl->gameObject->name
                                  : wheelCollisionName;
    if (other->gameObject->name != edge) return;
    if (!cunterSpeed || !wheeloncollision) return;
    cunterSpeed->health -= wheeloncollision->hit;
    if (cunterSpeed->healthAnim) cunterSpeed->healthAnim->play("healthAnim");
    hh::AudioSource* crash = carControll ? carControll->crashWheelSmall : nullptr;
    if (crash) crash->play();
    cunterSpeed->Health();
    // With a hit of 0.5, health 1 drops to 0.5 and lights the fire; the next hit brings it to 0
    // and also starts the explosion check.
    if (cunterSpeed->health < 1) wheeloncollision->CarFire();
    if (crash) crash->play();
    if (cunterSpeed->health <= 0) {
        wheeloncollision->disableHits();
        wheeloncollision->startRoutine(wheeloncollision->healthbar01());
    }
}
