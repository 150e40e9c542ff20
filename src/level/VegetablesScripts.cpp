/*
 * Keeps the shared cargo count in step with what happens to a single item. onStart enters the item
 * in the saved bag list and draws its throw; contacts and triggers are ignored until arm sets
 * starColl. From then on collisions flatten the item, the loss trigger takes it out of the list,
 * and separately the fixed step watches for the truck body being switched off. Objects are
 * recognised by comparing names with the referenced ones, so another object of the same name
 * counts as well.
 */
#include "level/VegetablesScripts.h"

#include <algorithm>

#include "level/LevelsEnvaroment.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "progress/SAVEandLOAD.h"
#include "vehicle/CarControlls.h"

// Upper bounds are exclusive, so mass 2 already falls in the second band. Mass 10 with draws 10
// and 20 gives {50, 140}; from 101 up the sideways draw is reversed.
hh::Vec2 VegetablesScripts::throwImpulse(float m, float r1, float r2) {
    if (m < 2) return {r1, r2 / 3};
    if (m < 5) return {r1, r2 * 1.5f};
    if (m < 25) return {r1 * 5, r2 * 7};
    if (m < 50) return {r1 * 7, r2 * 15};
    if (m < 101) return {r1 * 9, r2 * 25};
    return {-r1, r2 * 120};
}

void VegetablesScripts::onStart() {
    collisionWheelBool = false;
    collisionEarthBool = false;
    if (saveAndLoad) {
        if (!saveAndLoad->VegetablesBagList) saveAndLoad->VegetablesBagList = newStringList();
        saveAndLoad->VegetablesBagList->push_back(gameObject->name);
        saveAndLoad->BoxsCunt += 1;
    }
    if (levelsEnvaroment) levelsEnvaroment->allBoxs += 1;
    boom = true;
    Random1 = static_cast<float>(hh::Random::range(-25, 24));
    Random2 = static_cast<float>(hh::Random::range(20, 29));
    startRoutine(arm());
}

hh::Routine VegetablesScripts::arm() {
    co_await hh::wait(3);
    starColl = true;
}

void VegetablesScripts::onCollisionEnter(const hh::Collision& collision) {
    if (!starColl || !collision.gameObject || !levelsEnvaroment) return;
    CarControlls* car = levelsEnvaroment->carControll;
    const std::string& other = collision.gameObject->name;
    hh::Vec2 scale = gameObject->transform.localScale();
    if (car && car->frontWheel && other == car->frontWheel->name && !collisionWheelBool) {
        collisionWheelBool = true;
        gameObject->transform.setLocalScale({scale.x, scale.y / 2});
        // Read again so that a body or ground squash in the same contact builds on the halved
        // height: 1 becomes 0.5, then about 0.42.
        scale = gameObject->transform.localScale();
        if (car->WheelEatingitemSound) car->WheelEatingitemSound->play();
    }
    const bool onBody = car && car->bodyCarExident && other == car->bodyCarExident->gameObject->name;
    const bool onGround = levelsEnvaroment->earth && other == levelsEnvaroment->earth->name;
    if ((onBody || onGround) && !collisionEarthBool) {
        collisionEarthBool = true;
        gameObject->transform.setLocalScale({scale.x, scale.y / 1.2f});
        if (car && car->faillingItemSound) car->faillingItemSound->play();
    }
}

void VegetablesScripts::onTriggerEnter(hh::Collider* other) {
    if (!starColl || !other || !other->gameObject || !levelsEnvaroment || !saveAndLoad) return;
    hh::EdgeCollider* line = levelsEnvaroment->loadedColl;
    if (!line || other->gameObject->name != line->gameObject->name) return;
    StringList& bag = saveAndLoad->VegetablesBagList;
    if (!bag) return;
    // The list entry decides whether a loss counts: once no entry has this name, another crossing
    // changes nothing.
    auto it = std::find(bag->begin(), bag->end(), ListEntry(gameObject->name));
    if (it == bag->end()) return;
    bag->erase(it);
    saveAndLoad->BoxsCunt -= 1;
    levelsEnvaroment->OnValueChnged();
    if (levelsEnvaroment->currentItemText)
        levelsEnvaroment->currentItemText->text = std::to_string(saveAndLoad->BoxsCunt);
}

void VegetablesScripts::onFixedStep() {
    if (!boom || !levelsEnvaroment || !levelsEnvaroment->carControll) return;
    hh::GameObject* body = levelsEnvaroment->carControll->bodyCar;
    if (!body || body->activeInHierarchy()) return;
    if (auto* rb = gameObject->getComponent<hh::Rigidbody>())
        rb->addForce(throwImpulse(rb->mass(), Random1, Random2), hh::ForceMode::Impulse);
    // Cleared even without a rigidbody, so the body is not checked again after it has once been
    // found inactive.
    boom = false;
}
