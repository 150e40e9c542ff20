// The loose parts of a wrecked truck.
#include "vehicle/Car_part_explosion.h"

#include "platform/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/SAVEandLOAD.h"
#include "vehicle/CarControlls.h"

// Dresses a set of loose truck parts like the selected truck and swaps them in after a wreck.
// PaintLater copies the body colour three seconds after start, UnActivePartExplosion copies the
// tyre sprite and hides the set, and car_part_exp brings it back at the truck's pose. The look
// comes from the shared controller, so without one the parts keep their own.
void Car_part_explosion::onStart() {
    if (hh::GameObject* o = hh::GameObject::find("SAVEandLoadScript"))
        saveAndLoad = o->getComponent<SAVEandLOAD>();
    startRoutine(PaintLater());
}

hh::Routine Car_part_explosion::PaintLater() {
    co_await hh::wait(3);
    if (!carControll) co_return;
    if (bodyCarColor) bodyCarColor->color = carControll->carColors;
    if (bodyCarColor2) bodyCarColor2->color = carControll->carColors;
}

void Car_part_explosion::UnActivePartExplosion() {
    if (carControll && carControll->carTires) {
        const std::string& tyre = carControll->carTires->sprite;
        const int t = carControll->selectedIndex();
        std::vector<hh::SpriteRenderer*> wheels = {frontWheel, backWheel};
        // Index 0 to 4, or -1 for no selection, dresses two wheels; 5 and 6 three, 7 and 8 five, 9
        // six.
        if (t == 5 || t == 6) wheels.push_back(backWheel2);
        if (t == 7 || t == 8) wheels.insert(wheels.end(), {backWheel2, backWheel3, backWheel4});
        if (t == 9) wheels.insert(wheels.end(), {backWheel2, backWheel3, backWheel4, backWheel5});
        for (hh::SpriteRenderer* w : wheels)
            if (w) w->sprite = tyre;
    }
    if (car_part_ex) car_part_ex->setActive(false);
}

void Car_part_explosion::car_part_exp() {
    // This component sits on the truck body, which the blast hides 0.3 s from now; the controller on
    // "Cars" runs the sequence so it is not ended with the body.
    if (carControll)
        carControll->startRoutine(ThrowParts());
    else
        startRoutine(ThrowParts());
}

hh::Routine Car_part_explosion::ThrowParts() {
    co_await hh::wait(0.3);
    if (!car_part_ex || !gameObject) co_return;
    hh::Vec3 p = gameObject->transform.localPosition();
    // Local values are copied, so the parts line up with the body where both share a parent frame;
    // a body at y 2 puts them at y 1.5.
    car_part_ex->transform.setLocalPosition({p.x, p.y - 0.5f, 0});
    car_part_ex->transform.setLocalEulerAngles(gameObject->transform.localEulerAngles());
    car_part_ex->setActive(true);
}
