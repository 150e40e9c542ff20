// The driver's head on the ground.
#include "vehicle/driver_colision.h"

#include "level/CunterSpeed.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "vehicle/CarControlls.h"
#include "vehicle/wheeloncollision.h"

void driver_colision::onTriggerEnter(hh::Collider* other) {
    if (!other || !other->gameObject || other->gameObject->name != "bodyCollisionColl") return;
    // The head touches the ground once; the truck is wrecked whatever its health.
    if (hitOnce_) return;
    hitOnce_ = true;
    if (carControll && carControll->driverNeakBroken) carControll->driverNeakBroken->play();
    if (wheeloncollision && wheeloncollision->bigFire) wheeloncollision->bigFire->setActive(true);
    // The routine belongs to the controller on "Cars", which stays shown when the truck is hidden.
    if (carControll)
        carControll->startRoutine(DriverRoutine());
    else
        startRoutine(DriverRoutine());
}

hh::Routine driver_colision::DriverRoutine() {
    co_await hh::nextFrame();
    if (carControll && carControll->cunterSpeed) carControll->cunterSpeed->health = 0;
    co_await hh::wait(1.8);
    if (wheeloncollision) wheeloncollision->healthbar0();
}
