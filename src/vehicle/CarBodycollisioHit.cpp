// The truck body's trigger: the finish flag and body hits.
#include "vehicle/CarBodycollisioHit.h"

#include <string>

#include "level/CunterSpeed.h"
#include "level/Score0.h"
#include "level/Timer.h"
#include "level/rangeKm.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "progress/LevelKeys.h"
#include "progress/SAVEandLOAD.h"
#include "vehicle/CarControlls.h"
#include "vehicle/wheeloncollision.h"

namespace {

// Turns contacts of the truck body into the end of the run or into damage. onStart prepares the
// next level's unlock key, and the trigger calls FinishRule at the flag or takes health off at the
// body-hit edge. FinishRule stops the drive, records the level, the key and the stars in the saved
// lists, and saves before and after the star count-up. The starHappyIsEarned flags mark the stars
// that are new in this run.
void addIfAbsent(StringList& list, const std::string& key) {
    // The list may be unset, so it is created before the lookup and the push.
    if (!list) list = newStringList();
    if (!listContains(list, key)) list->push_back(key);
}

}  // namespace

void CarBodycollisioHit::onStart() {
    // Without the wheel script the field keeps its own value, 0.2 by default.
    if (wheeloncollision) hit = wheeloncollision->hit;
    s = true;
    openLock.reset();
    if (!saveAndLoad || !saveAndLoad->levelSelected || !saveAndLoad->carNameSelect) return;
    const std::string& level = *saveAndLoad->levelSelected;
    // The text must be long enough for a truck id and a level name. If it is shorter, openLock
    // stays empty and FinishRule adds no unlock key.
    if (level.size() < keys::kTruckIdLength + keys::kLevelNameLength) return;
    const int n = keys::levelNumber(keys::levelNameOf(level));
    if (n == 0) return;
    // The last level has no next one, so openLock stays empty here too.
    if (n == keys::kLevels) {
        hh::Log::write("Bravoo!!");
        return;
    }
    openLock = keys::unlockKey(*saveAndLoad->carNameSelect, n + 1);
}

void CarBodycollisioHit::onTriggerEnter(hh::Collider* other) {
    if (!other || !other->gameObject) return;
    const std::string& name = other->gameObject->name;
    // 1. The finish flag, once.
    if (flage && flage->gameObject && name == flage->gameObject->name && s) {
        // Cleared before the call, so a second contact with the flag cannot record the finish
        // again.
        s = false;
        FinishRule();
    } else if (carControll && carControll->missionComplate) {
        // 2.
        carControll->missionComplate->setBool("missionComplate", false);
    }
    // 3. A body hit, at most one a second.
    if (carbodyhit && carbodyhit->gameObject && name == carbodyhit->gameObject->name && wait == 0 &&
        cunterSpeed) {
        if (cunterSpeed->healthAnim) cunterSpeed->healthAnim->play("healthAnim");
        if (carControll && carControll->crashCarBigSound) carControll->crashCarBigSound->play();
        // With hit at 0.2 one contact costs 0.4 health.
        cunterSpeed->health -= 2 * hit;
        wait = 1;
        // Comes after the subtraction, so the call finds the new health value.
        cunterSpeed->Health();
        if (cunterSpeed->health <= 0 && wheeloncollision) wheeloncollision->healthbar0();
        startRoutine(Cooldown());
    }
}

// wait is the lock that the trigger tests: 1 ignores body hits, 0 lets the next one count.
hh::Routine CarBodycollisioHit::Cooldown() {
    co_await hh::wait(1);
    wait = 0;
}

// The order matters: the meter and the push come first and happen for a wrecked truck too, while
// everything that counts as a finish comes after the health test.
void CarBodycollisioHit::FinishRule() {
    // 1. The distance meter shows the whole road, and a push over the line.
    if (carControll && carControll->bodyCar)
        if (auto* meter = carControll->bodyCar->getComponent<::rangeKm>(); meter && meter->rangeText)
            meter->rangeText->text = "100 %";
    if (carControll && carControll->rb) carControll->rb->addForce({0, 2}, hh::ForceMode::Impulse);
    // 2. A wrecked truck finishes nothing.
    if (!cunterSpeed || cunterSpeed->health <= 0 || !carControll) return;
    CarControlls& car = *carControll;
    // 3. Brake, and show the flag's first child.
    if (car.rb) car.rb->setDrag(100);
    for (hh::Rigidbody* w : {car.rbFrontWheel, car.rbBackWheel})
        if (w) w->setDrag(10);
    if (flage && flage->gameObject && flage->gameObject->child(0))
        flage->gameObject->child(0)->setActive(true);
    // 4. The mission is over.
    if (saveAndLoad) saveAndLoad->missionComplatebool = true;
    car.takeMission = true;
    car.takeMission2 = true;
    if (car.takeMissioneffect) car.takeMissioneffect->setActive(true);
    car.FireWork0();
    if (timer && timer->clockAnimSound) timer->clockAnimSound->setBool("clockSoundBool", false);
    if (car.missionComplate) car.missionComplate->setBool("missionComplate", true);
    // With both drive speeds at zero the controller's on-screen drive buttons give no movement.
    car.speedforward = 0;
    car.speedback = 0;
    // Without a selected level nothing is recorded or saved, and yourFree is not set, though the
    // steps above have already taken effect.
    if (!saveAndLoad || !saveAndLoad->levelSelected) return;
    // 5. The level and the next level's unlock key.
    const std::string level = *saveAndLoad->levelSelected;
    // Finishing a level again adds no second entry.
    addIfAbsent(saveAndLoad->storgeLevelComplate, level);
    if (openLock) addIfAbsent(saveAndLoad->storgeLevelComplate, *openLock);
    // 6..8. The stars: mission complete, vehicle condition and time (the last two need the clock's
    // thresholds).
    starHappyIsEarned01 = false;
    starHappyIsEarned2 = false;
    starHappyIsEarned3 = false;
    // Read before the star is added, because it tells a repeated finish from a first one and
    // decides whether the already-passed text is shown.
    const bool before = listContains(saveAndLoad->storgeStar, keys::starKey(level, 1));
    if (!before) {
        addIfAbsent(saveAndLoad->storgeStar, keys::starKey(level, 1));
        starHappyIsEarned01 = true;
    }
    if (score && score->youPassedThiStageTextLevel0) score->youPassedThiStageTextLevel0->setActive(before);
    // Health equal to the threshold is enough. A star owned from an earlier run leaves its flag
    // false, so the flag means newly earned; the time star below works the same way.
    if (timer && !listContains(saveAndLoad->storgeStar, keys::starKey(level, 2)) &&
        cunterSpeed->health >= static_cast<float>(timer->shipeingValidtoWin)) {
        addIfAbsent(saveAndLoad->storgeStar, keys::starKey(level, 2));
        starHappyIsEarned2 = true;
    }
    if (timer && !listContains(saveAndLoad->storgeStar, keys::starKey(level, 3)) &&
        timer->totalTime0 >= timer->acquiredTimetoWin) {
        addIfAbsent(saveAndLoad->storgeStar, keys::starKey(level, 3));
        starHappyIsEarned3 = true;
    }
    // 9. Save, the result count-up, save again.
    saveAndLoad->SavePlayer();
    if (score) score->Stars0();
    // The first save keeps the records before Stars0 runs; this one covers any change Stars0 makes
    // to the saved progress.
    saveAndLoad->SavePlayer();
    car.yourFree = true;
}

void CarBodycollisioHit::inspect(hh::Inspector& in) {
    in.field("hit", hit);
    in.field("wait", wait);
    in.field("openLock", openLock);
    in.field("s", s);
    in.field("starHappyIsEarned01", starHappyIsEarned01);
    in.field("starHappyIsEarned2", starHappyIsEarned2);
    in.field("starHappyIsEarned3", starHappyIsEarned3);
}
