// The vehicle controller: start-up, the per-truck tuning, the drive model and the timed sequences.
#include "vehicle/CarControlls.h"

#include <cstdio>
#include <string>

#include "level/CunterSpeed.h"
#include "level/GameOver.h"
#include "level/LevelsEnvaroment.h"
#include "level/Score0.h"
#include "level/Timer.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Inspector.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelJoint.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "progress/SAVEandLOAD.h"
#include "services/Network_Ads.h"
#include "vehicle/ADDWheel.h"
#include "vehicle/CarBodycollisioHit.h"
#include "vehicle/Car_part_explosion.h"
#include "vehicle/Movebutton.h"
#include "vehicle/TuningTables.h"
#include "vehicle/wheeloncollision.h"

using hh::GameObject;
using hh::Rigidbody;
using hh::Vec2;
using hh::Vec3;

namespace {

// Sets up the selected truck from the tuning tables and then drives it. startUp finds the truck's
// parts, and lookUpTyre, ActiveCar2 and ActiveCar1 apply the tyre, the truck's row and the
// upgrades in that order, the later ones building on fields the earlier ones set. While the run
// lasts, onFrame turns input into movement and tilt values, and onFixedStep turns those into
// torque, drag and lift. The timed sequences start the mission, show the finish and wreck an
// overheated engine.
Rigidbody* bodyOf(GameObject* truck, const char* child) {
    GameObject* o = truck ? truck->findChild(child) : nullptr;
    return o ? o->getComponent<Rigidbody>() : nullptr;
}

// Accepts null, so callers can pass optional scene objects without a test.
void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// An entry outside the list keeps the source's present clip but still sets the pitch.
void setClip(hh::AudioSource* source, const std::vector<CarControlls::Clip>& clips, int entry, float pitch) {
    if (!source) return;
    if (entry >= 0 && static_cast<size_t>(entry) < clips.size()) source->setClip(clips[entry]);
    source->setPitch(pitch);
}

}  // namespace

// The lists get their slots here so they can be filled by index. ActiveCar1 needs an eleventh
// entry in activeCar before it does anything.
CarControlls::CarControlls() : starEngineClip(3), moveClip(3), endMoveClip(3), carIdileClip(3), hardSkid(3) {
    activeCar.resize(10, nullptr);
    carTiresTires.resize(10, nullptr);
}

// Depends on tiresNumber, so lookUpTyre has to run before the class is used to pick anchors.
int CarControlls::tyreClass() const {
    return tuning::tyreClass(tiresNumber);
}

// The entries read in this class are 0 for the paint, 1 for the tyre, 2 for the tank, 3 for the
// transmission and 4 for the engine. Without saveAndLoad the text is empty.
std::string CarControlls::selectionEntry(size_t index) const {
    return saveAndLoad ? listText(saveAndLoad->CarSelected_Save_Load, index) : std::string();
}

void CarControlls::onStart() {
    startUp();
}

// Returns false at the first required part that is missing, and what was done up to there stays
// done. Parts that are only tested with an if, such as the level environment or the mission panel,
// may be absent.
bool CarControlls::startUp() {
    // 1. The selected truck, its body and crash edge.
    if (!saveAndLoad || !saveAndLoad->carNameSelect) return false;
    // A zero-based index: it selects the row in the tuning tables and the slot in activeCar.
    selected_ = SAVEandLOAD::truckIndex(saveAndLoad->carNameSelect);
    carNameSelected = GameObject::find(*saveAndLoad->carNameSelect, hh::FindInactive::yes);
    if (!carNameSelected) return false;
    bodyCar = carNameSelected->findChild("body");
    if (!bodyCar) return false;
    rb = bodyCar->getComponent<Rigidbody>();
    if (!rb) return false;
    GameObject* edge = bodyCar->findChild("bodyCarExident");
    if (!edge) return false;
    bodyCarExident = edge->getComponent<hh::EdgeCollider>();
    if (gameOver) gameOver->carBody = rb;

    // 2. The body's wheel joints in component order.
    std::vector<hh::WheelJoint*> joints = bodyCar->getComponents<hh::WheelJoint>();
    // The joints are told apart only by their order on the body: front, back, third axle. Every
    // truck needs three of them, even one whose third axle is not used.
    if (joints.size() < 3) return false;
    frontWheelJoint = joints[0];
    backWheelJoint = joints[1];
    backWheelJoint2 = joints[2];

    // 3. The gauges.
    if (GameObject* g = GameObject::find("cunterSpeed01")) cunterSpeed = g->getComponent<CunterSpeed>();
    if (!cunterSpeed) return false;
    cunterSpeed->lastValueMove = rb->position().x;

    // 4. Lights and smoke on the body.
    ledBackLight0 = bodyCar->child(1);
    show(ledBackLight0, false);
    ledLightfront = bodyCar->child(6);
    smokeIngine = bodyCar->child(7);

    // 5. The level environment and the body trigger.
    if (GameObject* env = GameObject::find("earthAndSkyAllLevel"))
        levelsEnvaroment = env->getComponent<LevelsEnvaroment>();
    carBodycollisioHit = bodyCar->getComponent<CarBodycollisioHit>();

    // 6. The headlight starts off, its dashboard button red.
    if (cunterSpeed->buttonLedLight) cunterSpeed->buttonLedLight->color = hh::Color(1, 0, 0, 1);
    show(ledLightfront, false);
    ledLightBool = false;

    // 7. Per-truck set-up from the tuning tables.
    lookUpTyre();
    // Has to come before ActiveCar1: it sets maxAddForce from the truck's row and finds the wheel
    // bodies, and ActiveCar1 then adds the tyre's bonus and resizes those wheels. The other way
    // round, the row would overwrite the bonus.
    ActiveCar2();
    ActiveCar1();

    // 8. Front-wheel damage; the two main joints take their wheels.
    GameObject* front = carNameSelected->findChild("front_wheel");
    GameObject* back = carNameSelected->findChild("back_wheel");
    if (!front || !back) return false;
    wheeloncollision = front->getComponent<::wheeloncollision>();
    frontWheelJoint->setConnectedBody(front->getComponent<Rigidbody>());
    backWheelJoint->setConnectedBody(back->getComponent<Rigidbody>());

    // 9. The take-mission panel and the truck's take-mission effect.
    takeMissionPanel = GameObject::find("takeMissionPanel", hh::FindInactive::yes);
    show(takeMissionPanel, true);
    takeMissioneffect1 = carNameSelected->findChild("takeMissionAnim");
    if (!takeMissioneffect1) return false;
    takeMissioneffect = takeMissioneffect1->child(0);
    if (takeMissionPanel) hidetakeMissionPanelAnim = takeMissionPanel->getComponent<hh::Animator>();

    // 10. The player's progress.
    saveAndLoad->LoadPlayer();

    // 11. Nothing is under way yet.
    show(nextLevelButton, false);
    // The two flags together mark the phase: false and true before the start, true and false once
    // TakeMission has run its first wait, true and true after the finish.
    takeMission = false;
    takeMission2 = true;

    // 12. A fresh banner for the run (the advertising component is found by type).
    if (auto* ads = GameObject::findObjectOfType<Network_Ads>(hh::FindInactive::yes)) {
        ads->DestoryBanner();
        ads->RequestBanner();
        ads->ShowBanner();
    }
    // 13. The take-mission panel is shown again.
    show(takeMissionPanel, true);
    return true;
}

// Tyre numbers count from 1, so number 3 uses row 2. Number 0 means the entry gives no tyre: the
// row becomes -1, which later steps test, and tiresNumber and subGraftyWheel keep the values they
// had.
void CarControlls::lookUpTyre() {
    int n = tuning::tyreNumber(selectionEntry(1));
    if (n == 0) {
        tyreRow_ = -1;
        return;
    }
    tyreRow_ = n - 1;
    tiresNumber = n;
    // The reduction is optional; a tyre without one leaves subGraftyWheel as it is.
    if (tuning::kTyres[tyreRow_].reduction) subGraftyWheel = *tuning::kTyres[tyreRow_].reduction;
}

// Writes the truck's base values first and adds the upgrade steps on top. Because the base is
// assigned anew on each call, the upgrades of an earlier call do not pile up. An early return
// leaves the remaining steps undone.
void CarControlls::ActiveCar2() {
    if (selected_ < 0 || !carNameSelected || !rb) return;
    const int t = selected_;
    const int cls = tyreClass();
    const tuning::TruckRow& row = tuning::kTrucks[t];
    const tuning::AnchorRow& anchors = tuning::kAnchors[t];

    // 3. The wheel bodies.
    rbFrontWheel = bodyOf(carNameSelected, "front_wheel");
    rbBackWheel = bodyOf(carNameSelected, "back_wheel");
    // Set for index 6 and 7 alone, and cleared for the others so that no earlier body is kept.
    rbBackWheel2 = (t == 6 || t == 7) ? bodyOf(carNameSelected, "back_wheel2") : nullptr;
    if (!rbFrontWheel || !rbBackWheel || !frontWheelJoint || !backWheelJoint) return;

    // 4. The truck's row: anchors for the tyre class, suspension, engine sounds, base values.
    frontWheelJoint->setAnchor({anchors.frontX, anchors.frontY[cls]});
    backWheelJoint->setAnchor({anchors.backX, anchors.backY[cls]});
    // The suspension is read, given a new frequency and written back, so the joint's other
    // suspension settings are kept.
    hh::JointSuspension s = frontWheelJoint->suspension();
    s.frequency = row.frequency[0];
    frontWheelJoint->setSuspension(s);
    s = backWheelJoint->suspension();
    s.frequency = row.frequency[1];
    backWheelJoint->setSuspension(s);
    const tuning::SoundRow& sound = tuning::kSounds[t];
    setClip(carMoveSound, moveClip, sound.clip, sound.pitch[0]);
    setClip(carEndMoveSound, endMoveClip, sound.clip, sound.pitch[1]);
    setClip(carStarEngineSound, starEngineClip, sound.startClip, sound.pitch[2]);
    setClip(carIdelSound, carIdileClip, sound.clip, sound.pitch[3]);
    speedforward = row.speedforward;
    speedback = row.speedback;
    rotationSpeed = row.rotationSpeed;
    rb->setMass(row.bodyMass);
    subFuelCar = row.subFuelCar;
    maxAddForce = row.maxAddForce;
    maxCunterSpeed = row.maxCunterSpeed;
    carDrag = 0.1f;
    carTranss = 0;
    maxTransCar = row.maxTransCar;
    tankCarCapacity = row.tank;

    // 5. The third axle, or the long trucks' extra axles.
    if (anchors.third && backWheelJoint2) {
        // If the wheel is missing, the joint keeps the body it already had but still gets its
        // anchor and frequency.
        if (Rigidbody* w2 = bodyOf(carNameSelected, "back_wheel2")) backWheelJoint2->setConnectedBody(w2);
        backWheelJoint2->setAnchor({anchors.thirdX, anchors.thirdY[cls]});
        s = backWheelJoint2->suspension();
        s.frequency = row.frequency[2];
        backWheelJoint2->setSuspension(s);
    } else if (t >= 7) {
        // The second body part hangs on the body, so its axles ride with it.
        GameObject* second = carNameSelected->findChild("body/body2");
        addWheel = second ? second->getComponent<ADDWheel>() : nullptr;
        // A long truck needs this component: without it, steps 6 to 10 do not run.
        if (!addWheel) return;
        // wheelADDS reads the truck and the tyre class back from this controller, so both must be
        // settled by now.
        addWheel->wheelADDS();
    }

    // 6. The engine step.
    const int e = tuning::stepRow(selectionEntry(4));
    const tuning::EngineRow& engineRow = tuning::kEngine[t];
    const tuning::EnginePattern& pattern = tuning::enginePattern(t);
    maxCarSpeed = engineRow.topSpeed[e];
    rb->setGravityScale(pattern.bodyGravity[e]);
    rbFrontWheel->setMass(engineRow.wheelMass[e]);
    rbBackWheel->setMass(engineRow.wheelMass[e]);
    // Index 8 has separate gravity for front and back, and the tyre's reduction is taken off the
    // back wheel only. The other trucks use one value, reduced on both wheels.
    if (t == 8) {
        rbFrontWheel->setGravityScale(tuning::kCar09FrontGravity[e]);
        rbBackWheel->setGravityScale(tuning::kCar09BackGravity[e] - subGraftyWheel);
    } else {
        rbFrontWheel->setGravityScale(pattern.wheelGravity[e] - subGraftyWheel);
        rbBackWheel->setGravityScale(pattern.wheelGravity[e] - subGraftyWheel);
    }
    speedforward += pattern.increment[e];
    // Fuel use grows by one k-th of itself: for instance, 2 with a k of 10 becomes 2.2.
    subFuelCar += subFuelCar / engineRow.k[e];

    // 7. The transmission step: more tilt, and the two main axles hang lower.
    const int tr = tuning::stepRow(selectionEntry(3));
    // A larger divisor means a smaller drop: for instance, a maxTransCar of 0.2 divided by 4
    // lowers both axles by 0.05.
    carTranss = maxTransCar / tuning::kTransD[tr];
    // Step 0 gives no extra tilt, and its entry in kTransJ is not used as a divisor.
    if (tr > 0) rotationSpeed += rotationSpeed / tuning::kTransJ[tr];
    // Reads back the anchor that step 4 set, so this must follow it; x is kept and only y goes
    // down.
    Vec2 a = frontWheelJoint->anchor();
    frontWheelJoint->setAnchor({a.x, a.y - carTranss});
    a = backWheelJoint->anchor();
    backWheelJoint->setAnchor({a.x, a.y - carTranss});

    // 8. The tank step.
    const int k = tuning::stepRow(selectionEntry(2));
    // Index 1 has its own divisor at tank step 0: a capacity of 48 would become 50.
    const float tankK = (k == 0 && t == 1) ? 24.0f : tuning::kTankK[k];
    tankCarCapacity += tankCarCapacity / tankK;

    // 9. The run starts with a full tank.
    if (cunterSpeed) {
        // Comes after the engine and tank steps, so that the gauge gets the upgraded capacity and
        // fuel use.
        cunterSpeed->fuel = tankCarCapacity;
        cunterSpeed->subFuel = subFuelCar;
    }

    // 10.
    aboveMaxSpeed = maxCarSpeed + 3;
    // Keeps the speeds as they are after the engine step, because the finish sets speedforward and
    // speedback to zero.
    speedforwardstorge = speedforward;
    speedbackStorge = speedback;
}

// Shows one truck and then dresses it. The wheel and paint steps work on carNameSelected and the
// wheel bodies, so those must have been found already.
void CarControlls::ActiveCar1() {
    // Slots 0 to 9 are the trucks and slot 10 is hidden below, so with fewer than eleven entries
    // no truck is touched.
    if (activeCar.size() < 11) return;
    // 11. Only the selected truck is shown; car00 never is.
    for (int i = 0; i < 10; ++i) {
        GameObject* car = activeCar[i];
        if (!car) continue;
        if (i == selected_) {
            car->setActive(true);
            GameObject* first = car->child(0);
            car_Part_Explosion = first ? first->getComponent<Car_part_explosion>() : nullptr;
        } else {
            car->setActive(false);
        }
    }
    show(activeCar[10], false);
    if (selected_ >= 0) priceFor1LierFuel = tuning::kFuelPricePerLitre[selected_];

    // 12..15.
    GetTiresCar();
    if (car_Part_Explosion) car_Part_Explosion->UnActivePartExplosion();
    GetColorCar();
    WheelCollider2d();
}

// Puts the tyre's sprite on the wheels, which are children 1 to last of the truck. With no known
// tyre, a carTires that was set before is used.
void CarControlls::GetTiresCar() {
    if (tyreRow_ >= 0 && static_cast<size_t>(tyreRow_) < carTiresTires.size())
        carTires = carTiresTires[tyreRow_];
    if (!carTires || !carNameSelected) return;
    // The wheel count by truck index: two up to 4, three for 5 and 6, five for 7 and 8, six for 9.
    size_t last = 2;
    if (selected_ == 5 || selected_ == 6) last = 3;
    if (selected_ == 7 || selected_ == 8) last = 5;
    if (selected_ == 9) last = 6;
    for (size_t i = 1; i <= last; ++i) {
        GameObject* w = carNameSelected->child(i);
        if (!w) continue;
        for (hh::SpriteRenderer* r : w->getComponents<hh::SpriteRenderer>())
            r->sprite = carTires->sprite;
    }
}

void CarControlls::GetColorCar() {
    if (!carNameSelected || !saveAndLoad) return;
    // The first seven characters name the paint: color07 matches at i = 6 and takes the seventh
    // colour. If no name matches, carColors keeps its value and is painted all the same.
    std::string key = selectionEntry(0).substr(0, 7);
    const hh::Color* colours[12] = {&saveAndLoad->color01, &saveAndLoad->color02, &saveAndLoad->color03,
                                    &saveAndLoad->color04, &saveAndLoad->color05, &saveAndLoad->color06,
                                    &saveAndLoad->color07, &saveAndLoad->color08, &saveAndLoad->color09,
                                    &saveAndLoad->color10, &saveAndLoad->color11, &saveAndLoad->color12};
    for (int i = 0; i < 12; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "color%02d", i + 1);
        if (key == name) carColors = *colours[i];
    }
    GameObject* first = carNameSelected->child(0);
    if (auto* paint = first ? first->getComponent<hh::SpriteRenderer>() : nullptr) paint->color = carColors;
    // The long trucks have a second body part with its own renderer, which needs the same colour.
    if (selected_ >= 7) {
        GameObject* second = carNameSelected->findChild("body/body2");
        body2 = second ? second->getComponent<hh::SpriteRenderer>() : nullptr;
        if (body2) body2->color = carColors;
    }
}

// Places the skid and smoke effects and fits the tyre's size. The bonus and the scale are added to
// the present values, not assigned, so this should run once for each truck set-up; another call
// would enlarge the wheels again.
void CarControlls::WheelCollider2d() {
    if (!rbFrontWheel || !rbBackWheel || !bodyCar) return;
    frontWheel = rbFrontWheel->gameObject;
    backWheel = rbBackWheel->gameObject;
    frontWheelCircle2d = frontWheel->getComponent<hh::CircleCollider>();
    backWheelCircle2d = backWheel->getComponent<hh::CircleCollider>();
    // Child 2 places the hard skid, the small skid and both smoke groups; child 3 is for the
    // second small skid alone.
    if (GameObject* c2 = bodyCar->child(2)) hardSkidObjectGet = c2->transform.position();
    if (GameObject* c3 = bodyCar->child(3)) SmallSkid2ObjectGet = c3->transform.position();
    for (GameObject* g : {hardSkeedAll, smallSkeedAll, wheelSmokeBackAll, wheelSmokeForwardAll})
        if (g) g->transform.setPosition(hardSkidObjectGet);
    if (smallSkeed2All) smallSkeed2All->transform.setPosition(SmallSkid2ObjectGet);
    // With no known tyre the wheels keep their own scale and radius, and no bonus is added.
    if (tyreRow_ < 0) return;
    const tuning::TyreRow& tyre = tuning::kTyres[tyreRow_];
    maxAddForce += tyre.bonus;
    for (GameObject* w : {frontWheel, backWheel}) {
        Vec2 sc = w->transform.localScale();
        w->transform.setLocalScale({sc.x + tyre.scale, sc.y + tyre.scale});
    }
    if (frontWheelCircle2d) frontWheelCircle2d->setRadius(tyre.radius);
    if (backWheelCircle2d) backWheelCircle2d->setRadius(tyre.radius);
}

// Only notes what the player wants, apart from the overspeed drag and the move sound; the driving
// forces are applied in onFixedStep. Tilt is held in two fields: rotationpos is 1 or 0,
// rotationneg is -1 or 0.
void CarControlls::onFrame() {
    if (!cunterSpeed || !rb) return;
    const float v = cunterSpeed->speed;
    // 1..3.
    if (v > aboveMaxSpeed) rb->setDrag(1.5f);
    if (!speed && carMoveSound) carMoveSound->stop();
    // A drive speed of zero, as after the finish, clears the flag. The move sound was tested just
    // before, so it stops on the next frame.
    if (speedforward <= 0) speed = false;

    // 4. On-screen controls.
    if (!input_Totch_or_Keybord) {
        if (!movebutton) return;
        // Forward is tested first and wins if both buttons are down. Back gives a negative
        // movement, which turns the wheel torque around.
        if (movebutton->moveForwardEnable)
            movement = speedforward;
        else if (movebutton->moveBackEnable)
            movement = -speedback;
        else
            movement = 0;
        if (movebutton->upArrowEnable) {
            rotationpos = 1;
        } else if (movebutton->downArrowEnable) {
            rotationneg = -1;
        } else {
            // Both tilt values are cleared only when neither arrow is held; an arrow sets its own
            // value and leaves the other.
            rotationpos = 0;
            rotationneg = 0;
        }
        // With on-screen controls the keyboard is not read at all.
        return;
    }
    // 5. Keyboard path.
    if (hh::Input::button(hh::VirtualButton::Verticalpos)) {
        if (speed) carStarSound1 = false;
    } else if (hh::Input::button(hh::VirtualButton::Verticalneg)) {
        movement = speedback;
        if (speed) carStarSound1 = false;
    } else {
        movement = 0;
    }
    if (hh::Input::button(hh::VirtualButton::Horizontalpos)) {
        rotationpos = 1;
    } else if (hh::Input::button(hh::VirtualButton::Horizontalneg)) {
        rotationneg = -1;
    } else {
        rotationpos = 0;
        rotationneg = 0;
    }
}

// Turns the values from onFrame into physics. The effect positions are refreshed even with the
// engine off, because that test comes after them.
void CarControlls::onFixedStep() {
    if (!bodyCar || !rb || !cunterSpeed || !movebutton || !rbFrontWheel || !rbBackWheel) return;
    // 1. Where the skid and smoke effects go.
    if (GameObject* c2 = bodyCar->child(2)) hardSkidObjectGet = c2->transform.position();
    if (GameObject* c3 = bodyCar->child(3)) SmallSkid2ObjectGet = c3->transform.position();
    // 2. Nothing drives while the engine is off.
    if (!movebutton->engineon) return;

    const float dt = hh::Time::fixedDeltaTime();
    const float v = cunterSpeed->speed;
    const float M = maxCarSpeed;
    const bool inD = movebutton->moveForwardEnable;
    const bool inR = movebutton->moveBackEnable;
    // 3. The thrust rule: less torque factor the nearer the truck is to its top speed.
    if (inD && cunterSpeed->speedDirction >= 0) {
        // With M at 60, the factor is maxAddForce / 1.2 up to 30, / 2.5 up to 50, / 8 up to about
        // 57.1, unchanged up to about 57.7, and / 12 below 60. From 60 on it also stays, and step
        // 4 halves the torque instead.
        if (v <= 0.5f * M)
            addForceX = maxAddForce / 1.2f;
        else if (v <= M / 1.2f)
            addForceX = maxAddForce / 2.5f;
        else if (v <= M / 1.05f)
            addForceX = maxAddForce * 0.125f;
        else if (v <= M / 1.04f) {
            // unchanged
        } else if (v < M)
            addForceX = maxAddForce / 12;
    } else if (inR) {
        // With M at 60, reversing uses maxAddForce / 1.7 up to 30 and / 3.2 up to 50. Beyond that
        // the factor stays, and the gauge's speed is cut by about 2 percent in each step.
        if (v <= 0.5f * M)
            addForceX = maxAddForce / 1.7f;
        else if (v <= M / 1.2f)
            addForceX = maxAddForce / 3.2f;
        else
            cunterSpeed->speed = v / 1.02f;
    }

    // 4. Wheel torque on the two main wheels (negative turns them clockwise: towards +x).
    if (movement != 0) {
        // v was read at the start of the step, so a cut made to the gauge's speed above does not
        // count here until the next step.
        if (v >= M && inD) {
            rb->setDrag(2);
            float torque = -0.5f * movement * addForceX * dt;
            rbFrontWheel->addTorque(torque);
            rbBackWheel->addTorque(torque);
        } else {
            rb->setDrag(0);
            // Scaled by the step length: a movement of 100 with a factor of 50 and a step of 0.02
            // s gives -100 for each wheel.
            float torque = -movement * addForceX * dt;
            rbFrontWheel->addTorque(torque);
            rbBackWheel->addTorque(torque);
        }
    } else {
        if (hotEngineSound) hotEngineSound->stop();
        // Letting go of the drive input clears the flag that EngineHot tests after its wait, which
        // calls off the fire unless the flag has been set again.
        engineHot = false;
        rb->setDrag(carDrag);
    }

    // 5. Tilt: a torque and a small lift along the controller's up axis; tilt-forward wins.
    const Vec2 up = gameObject->transform.up() * 35.0f;
    if (rotationneg == -1) {
        rb->addTorque(rotationSpeed * -190 * dt);
        rb->addForce(up, hh::ForceMode::Impulse);
    } else if (rotationpos == 1) {
        rb->addForce(up, hh::ForceMode::Impulse);
        rb->addTorque(rotationSpeed * 190 * dt);
    }
}

// Flips the wish first; ledColorChinge then carries it out or takes it back.
void CarControlls::ButtonLed() {
    if (buttonSound) buttonSound->play();
    ledLightBool = !ledLightBool;
    ledColorChinge();
}

// The headlight needs both the wish and a set engine flag on movebutton. Otherwise the wish is
// cleared as well, so a press with the engine off does not light the lamp later.
void CarControlls::ledColorChinge() {
    hh::Image* button = cunterSpeed ? cunterSpeed->buttonLedLight : nullptr;
    if (ledLightBool && movebutton && movebutton->engine) {
        if (button) button->color = hh::Color(0, 1, 0, 1);
        show(ledLightfront, true);
        if (ledIconIncunter) ledIconIncunter->color = hh::Color(0, 1, 0, 1);
    } else {
        if (button) button->color = hh::Color(0.64f, 0.11f, 0.02f, 1);
        show(ledLightfront, false);
        ledLightBool = false;
        if (ledIconIncunter) ledIconIncunter->color = hh::Color(0.5f, 0.5f, 0.5f, 1);
    }
}

// onFrame sees the cleared flag and stops the move sound; the drive speeds are not changed here.
void CarControlls::FuelIsOut() {
    speed = false;
}

void CarControlls::starTransactions() {
    startRoutine(StarGame());
}

// Takes the mission, lets the panel's hide animation run for half a second before switching the
// panel off, and then hands over to TakeMission.
hh::Routine CarControlls::StarGame() {
    co_await hh::wait(0.01);
    if (movebutton) {
        // Both flags are set before the check is called, so that it finds them true.
        movebutton->takeMissionBool = true;
        takeMission = true;
        movebutton->CheckTakeMissionBool();
    } else {
        takeMission = true;
    }
    if (hidetakeMissionPanelAnim) hidetakeMissionPanelAnim->setBool("hideTakeMissionPanel", true);
    co_await hh::wait(0.5);
    show(takeMissionPanel, false);
    if (score && score->youPassedThiStageTextTake) score->youPassedThiStageTextTake->setActive(true);
    // Runs as a routine of its own; the wait after it does not hold it back.
    startRoutine(TakeMission());
    co_await hh::wait(3);
}

// The engine starts 1.2 s into this routine, about 1.7 s after starTransactions, and the effect
// shows for another half second.
hh::Routine CarControlls::TakeMission() {
    // The truck is held still while the engine turns over.
    for (Rigidbody* r : {rb, rbFrontWheel, rbBackWheel})
        if (r) r->setDrag(10);
    co_await hh::wait(1.2);
    takeMission2 = false;
    show(takeMissioneffect, true);
    if (cunterSpeed && cunterSpeed->contackToggle) cunterSpeed->contackToggle->interactable = true;
    if (hornSound) hornSound->play();
    // The front wheel's constraints are lifted and the drag of 10 is taken off before Engine() is
    // called, so the truck is free to roll by then.
    if (rbFrontWheel) rbFrontWheel->setConstraints(hh::RigidbodyConstraints::None);
    for (Rigidbody* r : {rb, rbFrontWheel, rbBackWheel})
        if (r) r->setDrag(0);
    if (movebutton) movebutton->Engine();
    co_await hh::wait(0.5);
    show(takeMissioneffect, false);
}

void CarControlls::FireWork0() {
    startRoutine(FireWork());
}

// Counted from the finish, the sound plays at 0.2 s, the next-level button appears at 1.2 s and
// buttonObj at 2.6 s.
hh::Routine CarControlls::FireWork() {
    if (movebutton) movebutton->EnibleMuteSound();
    co_await hh::wait(0.2);
    if (fireWorkSound) fireWorkSound->play();
    co_await hh::wait(1);
    show(nextLevelButton, true);
    co_await hh::wait(0.2);
    co_await hh::wait(1.2);
    show(buttonObj, true);
}

void CarControlls::EngineHoot() {
    startRoutine(EngineHot());
}

// Gives the player six seconds to cool the engine. If engineHot has been cleared by then, the
// smoke is hidden and nothing else happens; otherwise the truck burns.
hh::Routine CarControlls::EngineHot() {
    co_await hh::wait(6);
    if (!engineHot) {
        show(smokeIngine, false);
        co_return;
    }
    if (hotEngineSound) hotEngineSound->setPitch(1.5f);
    // Set before the fire starts; from here on FinishRule no longer accepts a finish.
    if (cunterSpeed) cunterSpeed->health = 0;
    if (wheeloncollision) {
        wheeloncollision->explosionbool = true;
        wheeloncollision->CarFire();
    }
    co_await hh::wait(0.3);
    addForceX = 0;
    co_await hh::wait(0.03);
    // The fire flag is cleared before healthbar0, which runs about 0.38 s after CarFire.
    if (wheeloncollision) wheeloncollision->carFirebool = false;
    co_await hh::wait(0.05);
    if (wheeloncollision) wheeloncollision->healthbar0();
    if (timer && timer->clockAnimSound) timer->clockAnimSound->setBool("clockSoundBool", false);
}

// Passes the members themselves, so the tuning values shown are those after the tyre and the
// upgrades, not the table rows.
void CarControlls::inspect(hh::Inspector& in) {
    in.field("maxCarSpeed", maxCarSpeed);
    in.field("maxAddForce", maxAddForce);
    in.field("addForceX", addForceX);
    in.field("speedforward", speedforward);
    in.field("speedforwardstorge", speedforwardstorge);
    in.field("speedback", speedback);
    in.field("speedbackStorge", speedbackStorge);
    in.field("aboveMaxSpeed", aboveMaxSpeed);
    in.field("carDrag", carDrag);
    in.field("rotationSpeed", rotationSpeed);
    in.field("maxCunterSpeed", maxCunterSpeed);
    in.field("tankCarCapacity", tankCarCapacity);
    in.field("subFuelCar", subFuelCar);
    in.field("priceFor1LierFuel", priceFor1LierFuel);
    in.field("maxHealthCar", maxHealthCar);
    in.field("tiresNumber", tiresNumber);
    in.field("subGraftyWheel", subGraftyWheel);
    in.field("carTranss", carTranss);
    in.field("maxTransCar", maxTransCar);
    in.field("movement", movement);
    in.field("rotationpos", rotationpos);
    in.field("rotationneg", rotationneg);
    in.field("speed", speed);
    in.field("takeMission", takeMission);
    in.field("takeMission2", takeMission2);
    in.field("engineHot", engineHot);
    in.field("ledLightBool", ledLightBool);
    in.field("carStarSound1", carStarSound1);
    in.field("yourFree", yourFree);
}
