// The driving controls of a level scene, "moveButton" with the pedals, tilt buttons, ignition key,
// gear switch and zoom buttons, and the take-mission panel that opens the drive.
#include "scenes/Dashboard.h"

#include <vector>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlBinding.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/Build.h"
#include "vehicle/CameraController.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Movebutton.h"

namespace hh::truck {
namespace {

using namespace hh::build;

// A small animator state that sets one object's alpha (effects shown by the skid animator).
void alphaState(Animator* a, const char* state, std::vector<GameObject*> shown,
                std::vector<GameObject*> all) {
    Animator::State& st = a->addState(state, true);
    // Every object in `all` gets a track, also those that stay at 0, so entering one state also
    // hides what the last one showed. For "hardSkid", hardSkeedAll and wheelSmokeBackAll get 1 and
    // the other three get 0.
    for (GameObject* o : all) {
        float v = 0;
        for (GameObject* on : shown)
            if (on == o) v = 1;
        st.tracks.push_back({Animator::Property::Alpha, o, {Animator::key(0, v)}});
    }
}

}  // namespace

// The Movebutton component is added first because the button callbacks below capture its pointer.
// The pedals and tilt buttons call an Enable method on press and the matching Disable on release,
// while the key and the gear switch act on single clicks. `cars` may be null: the controls are
// still built, but the link between truck and controls and the skid animator are left out.
Movebutton* buildMoveButton(Scene& s, GameObject* canvasObj, CarControlls* cars) {
    GameObject* root = fill(s, canvasObj, "moveButton");
    auto* controls = root->addComponent<Movebutton>();
    controls->carControll = cars;
    if (cars) cars->movebutton = controls;

    // Pedals at the two bottom corners, the tilt buttons above them (nose up left, nose down right).
    HoldButton* brake = bind(
        holdButton(s, root, "MoveBackEnable", "ui/pedal_brake.svg", {-820, 150}, {200, 260}),
        [controls] { controls->MoveBackEnable(); }, [controls] { controls->MoveBackDisable(); });
    HoldButton* gas = bind(
        holdButton(s, root, "MoveForwardEnable", "ui/pedal_gas.svg", {820, 150}, {200, 260}),
        [controls] { controls->MoveForwardEnable(); }, [controls] { controls->MoveForwardDisable(); });
    HoldButton* up = bind(
        holdButton(s, root, "UpArrowEnable", "ui/arrow.svg", {-820, 390}, {150, 150}, 0),
        [controls] { controls->UpArrowEnable(); }, [controls] { controls->UpArrowDisable(); });
    HoldButton* down = bind(
        holdButton(s, root, "DownArrowEnable", "ui/arrow.svg", {820, 390}, {150, 150}, 180),
        [controls] { controls->DownArrowEnable(); }, [controls] { controls->DownArrowDisable(); });
    // A desktop player drives with the same controls from the keyboard or a gamepad.
    using Axis = ControlBinding::Axis;
    bindControl(*brake->gameObject, {Key::Left, Key::A}, {}, {Axis{GamepadAxis::TriggerLeft}}).label =
        "brake";
    bindControl(*gas->gameObject, {Key::Right, Key::D}, {}, {Axis{GamepadAxis::TriggerRight}}).label =
        "accelerator";
    // Both tilt buttons read the stick's one LeftY axis and split it by sign: -1 here, 1 for tilt
    // forward. The signs must stay opposite, or one push would work both buttons.
    bindControl(*up->gameObject, {Key::Up, Key::W}, {}, {Axis{GamepadAxis::LeftY, -1}}).label = "tilt back";
    bindControl(*down->gameObject, {Key::Down, Key::S}, {}, {Axis{GamepadAxis::LeftY, 1}}).label =
        "tilt forward";

    // The ignition key and the gear switch, left of the gauges.
    GameObject* keyObj = element(s, root, "engineObj", {0.5f, 0}, {-560, 110}, {130, 130});
    image(keyObj, "ui/key.svg")->preserveAspect = true;
    keyObj->addComponent<Button>()->onClick.addListener([controls] { controls->Engine(); });
    bindControl(*keyObj, {Key::E}, {GamepadButton::Start}).label = "ignition key";
    controls->engineObj = keyObj;
    auto* keyAnim = keyObj->addComponent<Animator>();
    {
        Animator::State& off = keyAnim->addState("keyOff", false);
        // A single key at angle 0 is enough: it puts the key upright again after "keyOn" has left
        // it at -90.
        off.tracks.push_back({Animator::Property::Rotation, keyObj, {Animator::key(0, 0)}});
        Animator::State& on = keyAnim->addState("keyOn", false);
        on.tracks.push_back(
            {Animator::Property::Rotation, keyObj, {Animator::key(0, 0), Animator::key(0.15f, -90)}});
        // Two beats, at 0.2 s and 0.6 s, ending at normal size at 0.8 s. It changes only the
        // scale, and no transition below leads to it.
        Animator::State& hint = keyAnim->addState("takeMissionIsOnEngineIsOffAnim", false);
        hint.tracks.push_back(
            {Animator::Property::Scale,
             keyObj,
             {Animator::key(0, 1, 1), Animator::key(0.2f, 1.25f, 1.25f), Animator::key(0.4f, 1, 1),
              Animator::key(0.6f, 1.25f, 1.25f), Animator::key(0.8f, 1, 1)}});
        keyAnim->setDefaultState("keyOff");
        // One flag, engineIsOnAnim, works the key both ways: true turns it, false turns it back.
        // The way back is declared from "keyOn" alone, so a false flag does not cut short the hint
        // beat.
        keyAnim->addTransition("", "keyOn", {{"engineIsOnAnim", true}});
        keyAnim->addTransition("keyOn", "keyOff", {{"engineIsOnAnim", false}});
    }
    controls->keyEngineOnOff = keyAnim;
    GameObject* gearObj = element(s, root, "GearButton", {0.5f, 0}, {-410, 110}, {130, 150});
    controls->GearBoxColorBckg = sliced(gearObj, "ui/button.svg", 40, Color(1, 0, 0, 1));
    gearObj->addComponent<Button>()->onClick.addListener([controls] { controls->GearButton(); });
    bindControl(*gearObj, {Key::G}, {GamepadButton::North}).label = "gear D / R";
    GameObject* gearImage = element(s, gearObj, "gearImage", {0.5f, 0.5f}, {0, 10}, {80, 110});
    controls->GearBoxColor = image(gearImage, "ui/gear.svg", Color(0.53f, 0.12f, 0.043f, 1));
    controls->GearBoxColor->preserveAspect = true;
    controls->GearBoxColor->raycastTarget = false;
    controls->gearImage = gearImage;
    Text* d = caption(s, gearObj, "statusMoveTextForward", "D", {0, -55}, {100, 44}, 40, Color::white());
    d->outline = 3;
    Text* r = caption(s, gearObj, "statusMoveTextBack", "R", {0, -55}, {100, 44}, 40, Color::white());
    r->outline = 3;
    controls->statusMoveTextForward = d->gameObject;
    controls->statusMoveTextBack = r->gameObject;
    // The letters D and R sit on the same spot, so only one of them may be active at a time.
    // Hiding D makes the switch start out showing R on the red plate.
    d->gameObject->setActive(false);

    // The hint arrow towards the key, shown when the accelerator is pressed with the engine off.
    GameObject* arrow = element(s, root, "ArowwAnim", {0.5f, 0}, {-560, 250}, {90, 90});
    // The colour's alpha is 0, so the arrow cannot be seen until its animation raises it. It is
    // also no raycast target, so it never takes a press meant for something else.
    image(arrow, "ui/arrow.svg", Color(1, 0.85f, 0.2f, 0))->raycastTarget = false;
    // The picture points up when unturned, so a half turn makes it point down at the key, which
    // has the same x and sits 140 lower (110 against 250).
    arrow->transform.setLocalRotation(180);
    auto* arrowAnim = arrow->addComponent<Animator>();
    arrowAnim->addState("arrowIdle", false)
        .tracks.push_back({Animator::Property::Alpha, arrow, {Animator::key(0, 0)}});
    // Full at once, held for 1 s, then faded out by 1.25 s. Because the last key is 0, the arrow
    // stays hidden when the state has run out, without a transition back.
    arrowAnim->addState("ArowwAnim", false)
        .tracks.push_back({Animator::Property::Alpha,
                           arrow,
                           {Animator::key(0, 1), Animator::key(1.0f, 1), Animator::key(1.25f, 0)}});
    controls->ArowwAnim = arrowAnim;

    // Zoom, top right (bound to the camera controller by wireZoomButtons).
    GameObject* zoom = element(s, root, "zoomButtons", {1, 1}, {-100, -420}, {140, 320});
    // The names are a contract: wireZoomButtons finds the buttons by the paths
    // "zoomButtons/ZoomIn" and "zoomButtons/ZoomOut". If one is renamed here only, the lookup
    // finds nothing and that button stays without an action, with no error.
    GameObject* zin = element(s, zoom, "ZoomIn", {0.5f, 0.5f}, {0, 80}, {120, 120});
    image(zin, "ui/zoom.svg")->preserveAspect = true;
    zin->addComponent<HoldButton>();
    bindControl(*zin, {Key::Plus}, {GamepadButton::RightShoulder}).label = "zoom in";
    GameObject* zout = element(s, zoom, "ZoomOut", {0.5f, 0.5f}, {0, -80}, {120, 120});
    image(zout, "ui/zoom_out.svg")->preserveAspect = true;
    zout->addComponent<HoldButton>();
    bindControl(*zout, {Key::Minus}, {GamepadButton::LeftShoulder}).label = "zoom out";
    caption(s, zin, "ZoomInLabel", "+", {40, -40}, {60, 60}, 48, Color::white())->outline = 4;
    caption(s, zout, "ZoomOutLabel", "-", {40, -40}, {60, 60}, 56, Color::white())->outline = 4;

    // The mission-failed sound: shown (and so played) 3 s after the truck is wrecked.
    GameObject* failed = s.createObject("missionFieldSound", root);
    auto* failedSound = failed->addComponent<AudioSource>();
    failedSound->setClip(SoundBank::get("missionFailed"));
    failedSound->playOnEnable = true;
    // The object has to be left inactive: enabling it is what starts the clip, so later code plays
    // the sound just by activating it.
    failed->setActive(false);
    controls->missionFieldSound = failed;

    // The skid and dust effects the skid animator shows.
    if (cars) {
        // The animator has an object of its own, since each of its tracks names the effect object
        // it changes.
        GameObject* skid = s.createObject("wheelSkeedAndHitAnim", root);
        auto* skidAnim = skid->addComponent<Animator>();
        std::vector<GameObject*> all = {cars->hardSkeedAll, cars->smallSkeedAll, cars->smallSkeed2All,
                                        cars->wheelSmokeBackAll, cars->wheelSmokeForwardAll};
        for (GameObject* o : all)
            if (o) {
                // The effects are shown and hidden by alpha, so the objects themselves must be
                // active. The sprite's alpha is set to 0 at once, so that nothing flashes up
                // before the animator first runs. Effects the truck does not have are skipped.
                o->setActive(true);
                if (auto* sr = o->getComponent<SpriteRenderer>()) sr->color.a = 0;
            }
        alphaState(skidAnim, "noSkid", {}, all);
        alphaState(skidAnim, "hardSkid", {cars->hardSkeedAll, cars->wheelSmokeBackAll}, all);
        alphaState(skidAnim, "skidForward", {cars->smallSkeedAll, cars->smallSkeed2All}, all);
        alphaState(skidAnim, "skidBack", {cars->wheelSmokeForwardAll, cars->smallSkeedAll}, all);
        skidAnim->setDefaultState("noSkid");
        // Each name serves both as the state and as the flag that controls it, so the two must be
        // renamed together. Setting "skidBack" to true enters that state, and setting it to false
        // returns to "noSkid", where all effects are at 0.
        for (const char* p : {"hardSkid", "skidForward", "skidBack"}) {
            skidAnim->addTransition("", p, {{p, true}});
            skidAnim->addTransition(p, "noSkid", {{p, false}});
        }
        controls->wheelSkeedAndHitAnim = skidAnim;
    }
    return controls;
}

// Call this once both the controls and the camera exist; with either one null it does nothing. A
// missing button is skipped and the other is still bound. The callbacks keep the plain camera
// pointer, so the camera must outlive the buttons.
void wireZoomButtons(GameObject* moveButton, CameraController* camera) {
    if (!moveButton || !camera) return;
    if (GameObject* o = moveButton->findChild("zoomButtons/ZoomIn"))
        if (auto* b = o->getComponent<HoldButton>())
            bind(
                b, [camera] { camera->ZoomIn(); }, [camera] { camera->ZoomInExit(); });
    if (GameObject* o = moveButton->findChild("zoomButtons/ZoomOut"))
        if (auto* b = o->getComponent<HoldButton>())
            bind(
                b, [camera] { camera->ZoomOut(); }, [camera] { camera->ZoomOutExit(); });
}

GameObject* buildTakeMissionPanel(Scene& s, GameObject* canvasObj, CarControlls* cars) {
    // The briefing's prize card fills the panel's left part (the level scene adds it); the
    // instructions and the button sit at the right, clear of the tilt arrows at the screen's sides.
    GameObject* p = panel(s, canvasObj, "takeMissionPanel", "Take the mission", {0, 90}, {1400, 540});
    // Counted from the panel's middle, the text is centred at 230 and 860 wide, so it runs from
    // -200 to 660. The panel runs from -700 to 700, which leaves 500 at the left for the prize
    // card.
    caption(
        s, p, "takeMissionText",
        "Bring the truck and its cargo to the flag.\nThe engine starts in D by itself: just hold the pedal.",
        {230, 90}, {860, 120}, 34);
    // This list is plain text and is not made from the bindings, so a changed bindControl call
    // needs the same change here. For example, "G (Y)" stands for Key::G and GamepadButton::North
    // on the gear switch.
    caption(s, p, "keyBindings",
            "Enter (pad A): take mission   E (Start): key   G (Y): gear D/R\n"
            "Right, D (RT): accelerator   Left, A (LT): brake   Up, W: tilt back\n"
            "Down, S: tilt forward   +, - (RB, LB): zoom   Esc, P (Back): pause",
            {230, -45}, {860, 120}, 25, Color(0.3f, 0.28f, 0.4f, 1));
    Button* go = button(s, p, "starTransactions", "Take mission", {230, -185}, {420, 100});
    bindControl(*go->gameObject, {Key::Return}, {GamepadButton::South}).label = "take mission";
    // Without a truck the button is still drawn and bound to Enter, but pressing it starts
    // nothing.
    if (cars) go->onClick.addListener([cars] { cars->starTransactions(); });
    auto* anim = p->addComponent<Animator>();
    anim->addState("shown", false).tracks.push_back({Animator::Property::Scale, p, {Animator::key(0, 1, 1)}});
    // The panel shrinks to a twentieth in 0.4 s, from 1400 by 540 to 70 by 27. The state changes
    // only the scale and does not deactivate the object.
    anim->addState("hidden", false)
        .tracks.push_back(
            {Animator::Property::Scale, p, {Animator::key(0, 1, 1), Animator::key(0.4f, 0.05f, 0.05f)}});
    // This goes one way: there is no transition to "shown", so clearing the flag does not bring
    // the panel back.
    anim->addTransition("", "hidden", {{"hideTakeMissionPanel", true}});
    return p;
}

}  // namespace hh::truck
