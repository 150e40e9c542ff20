/*
 * Moves the first card either by a short physics push or by setting its position outright. A push
 * frees the card sideways, applies the impulse and starts a routine that freezes it again after
 * 0.2 s.
 */
#include "garage/NextCarSelect.h"

#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/physics/Rigidbody.h"

void NextCarSelect::push(float x) {
    // Only the first card is ever moved, and only on the first truck.
    if (carNumber != 1 || carsSelect.empty() || !carsSelect[0]) return;
    // Replaces the full freeze left by an earlier push, which would hold the card against the
    // impulse.
    carsSelect[0]->setConstraints(hh::RigidbodyConstraints::FreezePositionY);
    carsSelect[0]->addForce({x, 0}, hh::ForceMode::Impulse);
    startRoutine(FreezNext());
}

void NextCarSelect::NextCars() {
    push(static_cast<float>(addForceX));
}

void NextCarSelect::PreviousCars() {
    push(-static_cast<float>(addForceX));
}

hh::Routine NextCarSelect::FreezNext() {
    co_await hh::wait(0.2);
    if (!carsSelect.empty() && carsSelect[0])
        carsSelect[0]->setConstraints(hh::RigidbodyConstraints::FreezeAll);
}

// Jumps straight to x = 5, without the carNumber check or the timed freeze.
void NextCarSelect::nextCar() {
    if (!carsSelect.empty() && carsSelect[0])
        carsSelect[0]->gameObject->transform.setPosition(hh::Vec3{5, 0, 0});
}

void NextCarSelect::PrevuosCar() {
    if (!carsSelect.empty() && carsSelect[0])
        carsSelect[0]->gameObject->transform.setPosition(hh::Vec3{-2, 0, 0});
}

void NextCarSelect::inspect(hh::Inspector& in) {
    in.field("carNumber", carNumber);
    in.field("addForceX", addForceX);
}
