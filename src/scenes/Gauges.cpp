// The gauge cluster of a level scene, "cunterSpeed01": speed, revolution, fuel and health dials, their
// lamps, the ignition lock and the headlight button, wired to the trucks' damage components.
#include "scenes/Gauges.h"

#include <string>
#include <utility>
#include <vector>

#include "level/CunterSpeed.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/Build.h"
#include "vehicle/CarBodycollisioHit.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Explosion.h"
#include "vehicle/Movebutton.h"
#include "vehicle/WheelBackCollisionHit.h"
#include "vehicle/wheeloncollision.h"

namespace hh::truck {
namespace {

using namespace hh::build;

// A lamp animator: a colour per state, the image given.
void lampStates(Animator* a, GameObject* lamp, std::vector<std::pair<const char*, Color>> states) {
    // The single key at time 0 makes a state a constant colour, so entering it sets the lamp at
    // once instead of fading. The state names here must match those used by whatever plays the
    // animator.
    for (auto& [name, c] : states) {
        Animator::State& st = a->addState(name, false);
        st.tracks.push_back({Animator::Property::Color, lamp, {Animator::key(0, c.r, c.g, c.b, c.a)}});
    }
}

// One round gauge: a face, a coloured ring, a needle named `arrow` and a text named `label`.
struct Dial {
    // Parent of the ring, icon, needle and text, so moving the face moves the dial whole. The
    // lamps of the fuel and health dials are hung on it too.
    GameObject* face;
    // Kept so the caller can recolour it after building, as is done for the speed dial.
    Image* ring;
    GameObject* needle;
    Text* text;
};
// Builds one gauge with its inner parts measured as fractions of `size`, so that one number scales
// it all. With size 290 the ring is 252.3 across, the needle 43.5 by 214.6 and the text 43.5 high.
// The needle and text are added last so that they draw over the ring and icon.
Dial dial(Scene& s, GameObject* parent, const std::string& name, const std::string& arrow,
          const std::string& label, Vec2 pos, float size, Color ringColor, const std::string& icon) {
    // `pos.y` is the dial's lower edge, and half the size turns it into the centre. With y 10,
    // sizes 290, 190 and 170 give centres at 155, 105 and 95, so dials of different sizes stand on
    // one line.
    GameObject* face = element(s, parent, name, {0.5f, 0}, {pos.x, pos.y + size / 2}, {size, size});
    image(face, "ui/gauge_face.svg");
    GameObject* ringObj = element(s, face, name + "Ring", {0.5f, 0.5f}, {0, 0}, {size * 0.87f, size * 0.87f});
    Image* ring = image(ringObj, "ui/ring.svg", ringColor);
    ring->raycastTarget = false;
    // The speed and revolution dials pass an empty icon and get no icon object at all.
    if (!icon.empty()) {
        GameObject* ic =
            element(s, face, name + "Icon", {0.5f, 0.5f}, {0, size * 0.2f}, {size * 0.22f, size * 0.22f});
        image(ic, icon)->preserveAspect = true;
    }
    // Centred on the face, so that turning the needle about its own middle also turns it about the
    // middle of the dial.
    GameObject* needle = element(s, face, arrow, {0.5f, 0.5f}, {0, 0}, {size * 0.15f, size * 0.74f});
    image(needle, "ui/needle.svg")->raycastTarget = false;
    Text* text = caption(s, face, label, "0", {0, -size * 0.27f}, {size * 0.7f, size * 0.2f}, size * 0.15f,
                         Color::white());
    text->outline = 3;
    return {face, ring, needle, text};
}

}  // namespace

// Both `cars` and `controls` may be null: the gauges are still built and the wiring to the missing
// side is skipped. When `cars` is given, its trucks must already be in `activeCar` with children
// named body, front_wheel and back_wheel, because they are looked up once, here.
CunterSpeed* buildGauges(Scene& s, GameObject* canvasObj, CarControlls* cars, Movebutton* controls) {
    GameObject* root = element(s, canvasObj, "cunterSpeed01", {0.5f, 0}, {0, 0}, {900, 330});
    // Replaces the zero position given above. The offset 165 is half the height of 330, which puts
    // the lower edge of the cluster on the lower edge of the canvas.
    root->getComponent<RectTransform>()->set({0.5f, 0}, {60, 165}, {900, 330});
    auto* gauges = root->addComponent<CunterSpeed>();
    gauges->maxBanzen = 9;
    Dial speed = dial(s, root, "speedGauge", "speedArraw", "speedLabel", {0, 10}, 290, kGreen, "");
    gauges->speedArraw = speed.needle;
    gauges->speedLabel = speed.text;
    // The two ends lie equally far from the needle's unturned pose, for a sweep of 270 degrees.
    // The revolution dial sweeps 240 degrees, and the fuel and health dials 200.
    gauges->minSpeedArrowAngle = 135;
    gauges->maxSpeedArrowAngle = -135;
    // Overrides the green passed to dial(), so the ring starts red. The same ring goes to the
    // driving controls below as `cunterSpeedColor`.
    speed.ring->color = Color(1, 0, 0, 1);
    caption(s, speed.face, "speedUnit", "km/h", {0, -120}, {160, 36}, 28, Color::white())->outline = 2;
    Dial rev = dial(s, root, "banzenGauge", "banzenArraw", "banzenLabel", {-250, 10}, 190, kBlue, "");
    gauges->banzenArraw = rev.needle;
    gauges->banzenLabel = rev.text;
    gauges->minBanzenArrowAngle = 120;
    gauges->maxBanzenArrowAngle = -120;
    Dial fuel = dial(s, root, "fuelGauge", "fuelArraw", "fuelLabel", {240, 10}, 170, kOrange, "ui/fuel.svg");
    gauges->fuelArraw = fuel.needle;
    gauges->fuelLabel = fuel.text;
    gauges->minFuelArrowAngle = 100;
    gauges->maxFuelArrowAngle = -100;
    Dial health =
        dial(s, root, "healthGauge", "healthArraw", "healthLabel", {420, 10}, 170, kRed, "ui/health.svg");
    gauges->healthArraw = health.needle;
    gauges->healthLabel = health.text;
    gauges->minHealthArrowAngle = 100;
    gauges->maxHealthArrowAngle = -100;
    // Smaller than the 25.5 that dial() derives from size 170, as the percent text is longer than
    // the "0" it was made for.
    fuel.text->fontSize = 22;
    fuel.text->text = "100 %";
    health.text->fontSize = 22;
    health.text->text = " % 100";
    if (controls) {
        controls->cunterSpeed = gauges;
        controls->cunterSpeedColor = speed.ring;
    }

    // The lamps: fuel (green while the engine runs), health, and the fire warning.
    GameObject* fuelLamp = element(s, fuel.face, "ledFuel", {0.5f, 0.5f}, {52, 52}, {30, 30});
    gauges->ledFuel = rect(fuelLamp, Color(0.2f, 1, 0.3f, 1));
    gauges->ledFuel->setEnabled(false);
    // Has the same place and size as `ledFuel` but is added later, so it draws on top while both
    // are enabled. The animator below colours `ledFuel` alone.
    GameObject* fuelLamp2 = element(s, fuel.face, "ledFuel2", {0.5f, 0.5f}, {52, 52}, {30, 30});
    gauges->ledFuel2 = rect(fuelLamp2, Color(1, 0.3f, 0.2f, 1));
    auto* fuelAnim = fuelLamp->addComponent<Animator>();
    lampStates(fuelAnim, fuelLamp,
               {{"fuelstockAnim", Color(0.5f, 0.5f, 0.5f, 1)},
                {"fuelLedGreenOn", Color(0.2f, 1, 0.3f, 1)},
                {"fuelIsOutBlink", Color(1, 0.2f, 0.2f, 1)}});
    // No transition set here leads out of fuelIsOutBlink or into the other two states, so those
    // changes are left to whatever drives `fuelAnim`.
    fuelAnim->addTransition("", "fuelIsOutBlink", {{"fuelIsOut", true}});
    gauges->fuelAnim = fuelAnim;
    GameObject* healthLamp = element(s, health.face, "healthLamp", {0.5f, 0.5f}, {52, 52}, {30, 30});
    rect(healthLamp, Color(0.5f, 0.5f, 0.5f, 1));
    auto* healthAnim = healthLamp->addComponent<Animator>();
    lampStates(healthAnim, healthLamp,
               {{"healthEngineOff", Color(0.5f, 0.5f, 0.5f, 1)}, {"ledGreenOn", Color(0.2f, 1, 0.3f, 1)}});
    // Built by hand because lampStates() gives one key per state. The lamp holds red from 0 to 0.4
    // s, then turns by 0.5 s to the same green as ledGreenOn.
    Animator::State& hit = healthAnim->addState("healthAnim", false);
    hit.tracks.push_back({Animator::Property::Color,
                          healthLamp,
                          {Animator::key(0, 1, 0.2f, 0.2f, 1), Animator::key(0.4f, 1, 0.2f, 0.2f, 1),
                           Animator::key(0.5f, 0.2f, 1, 0.3f, 1)}});
    gauges->healthAnim = healthAnim;
    GameObject* burn = element(s, health.face, "carBurnIcon", {0.5f, 0.5f}, {-52, 52}, {34, 34});
    gauges->carBurnIcon = image(burn, "trucks/fire.svg", Color(0.5f, 0.5f, 0.5f, 1));
    gauges->carBurnIcon->preserveAspect = true;
    // A child of the cluster, not of the health dial, but in line with it at x 420. The dial's top
    // is at 180 and the icon's lower edge at 190, so they don't overlap.
    GameObject* fireIcon = element(s, root, "CarFireinCunter", {0.5f, 0}, {420, 240}, {90, 100});
    image(fireIcon, "trucks/fire.svg")->preserveAspect = true;
    gauges->CarFireinCunter = fireIcon;

    // The ignition toggle "contack" (interactable once the mission is taken) and the headlight button.
    // The ignition lock: a round lock face, ringed green once it is switched on.
    Toggle* contack = toggle(s, root, "contack", {-240, 150}, {60, 60}, false);
    // Replaces the place and size given to toggle(). The lock now sits above the revolution dial:
    // its lower edge is at 218 and the dial's top at 200.
    contack->gameObject->getComponent<RectTransform>()->set({0.5f, 0}, {-250, 250}, {64, 64});
    contack->gameObject->getComponent<Image>()->sprite = "ui/ignition.svg";
    // The cast yields null if the toggle's graphic is missing or is not an Image, and the toggle
    // then keeps the art it came with.
    if (auto* ring = dynamic_cast<Image*>(contack->graphic)) ring->sprite = "ui/ignition_on.svg";
    gauges->contackToggle = contack;
    Button* led =
        iconButton(s, root, "ButtonLed", "ui/headlight.svg", {240, 190}, {90, 90}, Color(1, 0, 0, 1));
    led->gameObject->getComponent<RectTransform>()->set({0.5f, 0}, {330, 230}, {64, 64});
    gauges->buttonLedLight = led->gameObject->getComponent<Image>();
    if (cars) {
        // The listener holds the plain `cars` pointer, so the CarControlls must live as long as
        // the button can be pressed.
        led->onClick.addListener([cars] { cars->ButtonLed(); });
        cars->cunterSpeed = gauges;
        // The trucks' damage components read and change health here.
        for (int t = 0; t < 10; ++t) {
            GameObject* truck = cars->activeCar[t];
            // A slot of `activeCar` may be empty, and is passed over without ending the loop.
            if (!truck) continue;
            GameObject* body = truck->findChild("body");
            if (auto* trigger = body->getComponent<CarBodycollisioHit>()) trigger->cunterSpeed = gauges;
            if (auto* front = truck->findChild("front_wheel")->getComponent<wheeloncollision>()) {
                front->cunterSpeed = gauges;
                // `controls` may be null here, in which case the wheel simply stores null.
                front->movebutton = controls;
                // The explosion script is reached through the front wheel, so a truck whose front
                // wheel has no wheeloncollision gets no gauges on its explosion from here.
                if (front->explosion_script) front->explosion_script->cunterSpeed = gauges;
            }
            if (auto* back = truck->findChild("back_wheel")->getComponent<WheelBackCollisionHit>())
                back->cunterSpeed = gauges;
        }
    }
    return gauges;
}

}  // namespace hh::truck
