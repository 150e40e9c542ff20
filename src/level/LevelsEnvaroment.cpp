/*
 * Sets a level up in timed stages and judges the cargo still on the truck. Starting the component
 * launches two routines side by side: the title routine fixes the cargo to deliver after 0.15 s,
 * and the other, after 0.25 s, shows the counts, gives the first verdict, finds the ground and
 * connects the contact lines to the truck. The second relies on what the first wrote, so the
 * delays must keep that order. The current count and the target live in the shared save object,
 * the full count here.
 */
#include "level/LevelsEnvaroment.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/LevelKeys.h"
#include "progress/SAVEandLOAD.h"
#include "vehicle/CarBodycollisioHit.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Movebutton.h"
#include "vehicle/WheelBackCollisionHit.h"
#include "vehicle/wheeloncollision.h"

namespace {

// Cargo each cargo truck must deliver, by level 1..12.
constexpr int kCargo03[12] = {6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 8, 8};
constexpr int kCargo06[12] = {25, 25, 11, 180, 90, 75, 75, 26, 52, 90, 49, 120};
constexpr int kCargo09[12] = {40, 40, 55, 2, 2, 4, 60, 100, 125, 45, 55, 142};
constexpr int kCargo10[12] = {8, 1, 4, 5, 75, 3, 7, 15, 11, 11, 2, 3};

constexpr hh::Color kFullBlue{0, 0.76f, 1, 1};

void setColor(hh::Text* t, hh::Color c) {
    if (t) t->color = c;
}
void setColor(hh::Image* i, hh::Color c) {
    if (i) i->color = c;
}

}  // namespace

int LevelsEnvaroment::levelNumber(const std::string& levelName) {
    return keys::levelNumber(levelName);
}

std::string LevelsEnvaroment::levelNameOf(const std::string& levelKey) {
    return keys::levelNameOf(levelKey);
}

// Levels count from 1 and the tables from 0, so car06 in level 3 reads index 2 and gives 11. The
// range test must precede the cast, which would turn level 0 into a huge index.
int LevelsEnvaroment::requiredCargo(const std::string& truck, int level) {
    if (level < 1 || level > 12) return -1;
    const size_t i = static_cast<size_t>(level - 1);
    if (truck == "car03") return kCargo03[i];
    if (truck == "car06") return kCargo06[i];
    if (truck == "car09") return kCargo09[i];
    if (truck == "car10") return kCargo10[i];
    return -1;
}

// A full icon and a raised onceStar let the first verdict pass without draining the icon.
void LevelsEnvaroment::onCreate() {
    if (iconLoadedFill0) iconLoadedFill0->setFillAmount(1);
    onceStar = true;
}

void LevelsEnvaroment::onStart() {
    startRoutine(StageTextE0());
    startRoutine(lateStar());
}

void LevelsEnvaroment::StageTextE() {
    startRoutine(StageTextE0());
}

hh::Routine LevelsEnvaroment::StageTextE0() {
    co_await hh::wait(0.15);
    if (!saveAndLoad) co_return;
    const std::string levelName = levelNameOf(saveAndLoad->levelSelected.value_or(""));
    const std::string truck = saveAndLoad->carNameSelect.value_or("");
    if (StageTextObj) StageTextObj->setActive(true);
    const int level = levelNumber(levelName);
    if (level > 0) {
        const int required = requiredCargo(truck, level);
        if (required >= 0) {
            // Only the four trucks with a table get this far, so the last branch can stand for
            // car10 without a test.
            hh::GameObject* loads = truck == "car03"   ? LoadedCar03
                                    : truck == "car06" ? LoadedCar06
                                    : truck == "car09" ? LoadedCar09
                                                       : LoadedCar10;
            if (loads && loads->child(static_cast<size_t>(level - 1)))
                loads->child(static_cast<size_t>(level - 1))->setActive(true);
            saveAndLoad->CuntVegetablesWin = required;
        } else {
            // Without a table entry the current count, the full count and the target all take the
            // same random number, so the verdict starts at "Perfect !".
            saveAndLoad->BoxsCunt = saveAndLoad->randomInt;
            allBoxs = saveAndLoad->randomInt;
            saveAndLoad->CuntVegetablesWin = saveAndLoad->randomInt;
        }
        if (StageText0) StageText0->text = "Stage -" + std::to_string(level);
        if (level == 12 && hagezCar10) hagezCar10->setActive(true);
    }
    co_await hh::wait(3);
    // 31 steps of 0.0334 take off 1.035 in about 1.9 s, a little more than a full alpha of 1, so
    // the title fades out completely.
    for (int k = 0; k < 31; ++k) {
        co_await hh::wait(0.06);
        if (StageText0) StageText0->color.a -= 0.0334f;
    }
    co_await hh::wait(0.5);
    if (StageTextObj) StageTextObj->setActive(false);
}

hh::Routine LevelsEnvaroment::lateStar() {
    co_await hh::wait(0.25);
    if (!saveAndLoad) co_return;
    if (totalItemText) totalItemText->text = std::to_string(allBoxs);
    if (currentItemText) currentItemText->text = std::to_string(saveAndLoad->BoxsCunt);
    co_await hh::wait(0.08);
    if (totalItemText) totalItemText->text = std::to_string(allBoxs);
    if (currentItemText) currentItemText->text = std::to_string(saveAndLoad->BoxsCunt);
    OnValueChnged();
    // Painted after the verdict, which colours the same icon, so the level opens with a blue icon
    // whatever the verdict was.
    setColor(iconLoadedFill0, kFullBlue);
    hh::GameObject* environment = AllEnvaroment ? AllEnvaroment->child(0) : nullptr;
    if (!environment) co_return;
    environment->name = saveAndLoad->levelSelected.value_or("");
    // UpdateOneColl does nothing until earth is set here, as it reads the ground's points from it.
    earth = environment->child(0);
    if (!earth) co_return;
    const hh::Vec3 at = earth->transform.position();
    struct Placed {
        hh::EdgeCollider* collider;
        hh::Vec2 offset;
    };
    for (Placed p : {Placed{bodyCollisionColl, {0, 5}}, Placed{wheelCollisionColl, {0, -0.12f}},
                     Placed{loadedColl, {0, 0.01f}}}) {
        if (!p.collider) continue;
        p.collider->gameObject->transform.setPosition(at);
        p.collider->setOffset(p.offset);
    }
    wire();
    if (hh::GameObject* f = earth->child(0)) flag = f->getComponent<hh::BoxCollider>();
}

// The three lines share the ground's points and differ by their vertical offsets: with the objects
// at equal positions, ground at height 2 puts the body line at 2.11, the wheel line at 1.855 and
// the cargo line at 2.12.
void LevelsEnvaroment::UpdateOneColl() {
    hh::EdgeCollider* ground = earth ? earth->getComponent<hh::EdgeCollider>() : nullptr;
    if (!ground) return;
    struct Copy {
        hh::EdgeCollider* collider;
        hh::Vec2 offset;
    };
    for (Copy c : {Copy{bodyCollisionColl, {0, 0.11f}}, Copy{wheelCollisionColl, {0, -0.145f}},
                   Copy{loadedColl, {0, 0.12f}}}) {
        if (!c.collider) continue;
        c.collider->setPoints(ground->points());
        c.collider->setOffset(c.offset);
    }
}

void LevelsEnvaroment::UpdateCollider() {
    UpdateOneColl();
    wire();
}

// The front wheel's body handler and the controller's own one must get the same body line. The
// rear wheel handler is given the object's name instead of the collider.
void LevelsEnvaroment::wire() {
    if (!carControll) return;
    if (::wheeloncollision* front = carControll->wheeloncollision) {
        front->carwheelhit = wheelCollisionColl;
        if (front->carBodycollisio) front->carBodycollisio->carbodyhit = bodyCollisionColl;
        if (front->wheelBackCollision && wheelCollisionColl)
            front->wheelBackCollision->wheelCollisionName = wheelCollisionColl->gameObject->name;
    }
    if (carControll->carBodycollisioHit) carControll->carBodycollisioHit->carbodyhit = bodyCollisionColl;
}

void LevelsEnvaroment::OnValueChnged() {
    if (!saveAndLoad) return;
    const int32_t B = saveAndLoad->BoxsCunt;
    const int32_t A = allBoxs;
    const int32_t W = saveAndLoad->CuntVegetablesWin;
    // With an icon present, the first call after creation just lowers onceStar; later calls each
    // drain one item's share.
    if (iconLoadedFill0 && iconLoadedFill0->fillAmount() <= 1 && onceStar)
        onceStar = false;
    else
        startRoutine(a());
    // With W = 100 and A = 150, a count of 150 or of 120 to 149 is perfect, 100 to 119 acceptable
    // and 99 rejected. The divisions drop fractions: W = 6 needs 7 for perfect, W = 2 just 2. A
    // full load is perfect even when it is below W.
    if (B == A || (B < A && B >= W + W / 5)) {
        setColor(currentItemText, gree);
        setColor(statusText, gree);
        if (statusText) statusText->text = "Perfect !";
        setColor(EdgeGroundCuner, kFullBlue);
        setColor(iconLoadedFill0, kFullBlue);
    } else if (W <= B && B < W + W / 4) {
        setColor(EdgeGroundCuner, yallo);
        setColor(iconLoadedFill0, yallo);
        setColor(currentItemText, {1, 0.38f, 0, 1});
        setColor(statusText, {1, 0.38f, 0, 1});
        if (statusText) statusText->text = "acceptable !";
    } else {
        setColor(EdgeGroundCuner, {0.08f, 0.06f, 0, 1});
        setColor(iconLoadedFill0, {0.08f, 0.06f, 0, 1});
        setColor(currentItemText, {1, 1, 0, 1});
        setColor(statusText, {1, 1, 0, 1});
        if (statusText) statusText->text = "Rejected !";
        RejectedLoad();
    }
}

// Takes one item's share off the icon in ten steps: with 20 items, 0.05 in steps of 0.005.
// Overlapping runs add up, because each step subtracts from the current fill.
hh::Routine LevelsEnvaroment::a() {
    lastValue = static_cast<float>(allBoxs);
    const float share = (1.0f / static_cast<float>(allBoxs)) / 10;
    for (int k = 0; k < 10; ++k) {
        co_await hh::wait(0.01);
        if (iconLoadedFill0) iconLoadedFill0->setFillAmount(iconLoadedFill0->fillAmount() - share);
    }
}

void LevelsEnvaroment::RejectedLoad() {
    if (!carControll) return;
    if (carControll->movebutton) carControll->movebutton->moveForwardEnable = false;
    for (hh::Rigidbody* b : {carControll->rb, carControll->rbFrontWheel, carControll->rbBackWheel})
        if (b) b->setDrag(5);
}

void LevelsEnvaroment::inspect(hh::Inspector& in) {
    in.field("allBoxs", allBoxs);
}
