// The UI gallery (build index 100, "gallery"): every control of the UI kit on one screen, over a
// small world of sprites and a ground strip, with the text colour runs the game writes. The gallery
// script wires the controls to labels so a player (or a scenario) can see each one respond.
#include <cmath>
#include <string>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Needle.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/Build.h"

namespace hh {
namespace {

using namespace build;

// ---- The gallery's behaviour ----

class GalleryScript : public Component {
public:
    // buildGallery sets these pointers after it has added the component, and onCreate follows them
    // without a null check. The script therefore relies on onCreate running after the whole scene
    // has been built. A new control needs its field set in buildGallery before it can be wired
    // here.
    Button* play = nullptr;
    Text* clickCount = nullptr;
    Toggle* sound = nullptr;
    Text* soundState = nullptr;
    Slider* volume = nullptr;
    Text* volumeValue = nullptr;
    Scrollbar* scroll = nullptr;
    Text* scrollValue = nullptr;
    Image* speedRing = nullptr;
    Needle* needle = nullptr;
    Text* speedText = nullptr;
    Image* fuelBar = nullptr;
    Image* healthBar = nullptr;
    HoldButton* gas = nullptr;
    HoldButton* brake = nullptr;
    HoldButton* tiltBack = nullptr;
    HoldButton* tiltForward = nullptr;
    Button* key = nullptr;
    Button* gear = nullptr;
    Text* gearLabel = nullptr;
    Text* engineState = nullptr;
    Text* pedalState = nullptr;
    Button* locked = nullptr;
    Text* lockedNote = nullptr;

    // These three values are the script's own state. The captions written in buildGallery
    // ("Clicks: 0", "Engine off", "D") repeat the starting values by hand, because the listeners
    // write text only on a click. Change both together.
    int clicks = 0;
    bool engineOn = false;
    bool forward = true;

    void onCreate() override {
        // The count goes up before it is turned into text, so the first click shows 1.
        play->onClick.addListener([this] { clickCount->text = "Clicks: " + std::to_string(++clicks); });
        // buildGallery makes this button not interactable and leaves the note empty. The listener
        // is there so that a click which does get through shows on screen.
        locked->onClick.addListener([this] { lockedNote->text = "the locked button was clicked"; });
        sound->onValueChanged.addListener(
            [this](bool on) { soundState->text = on ? "Sound on" : "Sound off"; });
        // The new value is ignored because showGauges reads the slider itself. The first draw and
        // later changes then take the same path.
        volume->onValueChanged.addListener([this](float) { showGauges(); });
        // Maps a position from 0 to 1 onto pages 1 to 10 by rounding to the nearest of nine steps.
        // A value of 0.25 gives 2.25, rounds to 2 and shows page 3; a value of 1 gives page 10.
        scroll->onValueChanged.addListener([this](float v) {
            scrollValue->text = "Page " + std::to_string(1 + static_cast<int>(std::lround(v * 9))) + " of 10";
        });
        for (HoldButton* h : {gas, brake, tiltBack, tiltForward})
            bind(
                h, [this] { showPedals(); }, [this] { showPedals(); });
        // The key works as a switch: one click turns the engine on and the next turns it off. The
        // colour tag is left open on purpose of the whole text, so it colours everything after it.
        key->onClick.addListener([this] {
            engineOn = !engineOn;
            engineState->text = engineOn ? "<color=#5BD35B>Engine on" : "<color=#FF4B3E>Engine off";
        });
        gear->onClick.addListener([this] {
            forward = !forward;
            gearLabel->text = forward ? "<color=#5BD35B>D" : "<color=#FF4B3E>R";
            // The gear image turns upside down in reverse.
            gear->gameObject->transform.setLocalEulerAngles({forward ? 0.0f : 180.0f, 0, 0});
        });
        // The slider got its value while the scene was being built, before the listener above
        // existed. Without this call the gauges would keep their placeholder values until the
        // slider first moved.
        showGauges();
        // The pedal line is built empty, so this call gives it its first text.
        showPedals();
    }

    // Redraws the gauges from the slider's value alone and keeps no state, so it can be called at
    // any time once the pointers are set. At 0.75 the label reads 0.75, the ring fills to 0.5625,
    // the speed reads 90, the fuel bar stands at 0.75 and the health bar at 0.625.
    void showGauges() {
        float v = volume->value();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", v);
        volumeValue->text = buf;
        // The ring stops at three quarters of a circle to match the needle, whose limits of 135
        // and -135 degrees are 270 degrees apart. Change this factor together with those limits.
        speedRing->setFillAmount(v * 0.75f);
        needle->show(v, 1);
        speedText->text = std::to_string(static_cast<int>(std::lround(v * 120)));
        fuelBar->setFillAmount(v);
        // Health falls as the slider rises, but only to half: 1 at the bottom of the range and 0.5
        // at the top.
        healthBar->setFillAmount(1 - v * 0.5f);
    }

    void showPedals() {
        // Here the colour tag is closed, because more text follows in the same line. Left open, it
        // would colour the names of the pedals after it.
        auto st = [](HoldButton* h) {
            return h->held() ? std::string("<color=#5BD35B>down</color>") : std::string("up");
        };
        // The line is rebuilt from the held state of the four buttons, so the same function serves
        // press and release, and it doesn't need to know which button changed.
        pedalState->text = "Gas " + st(gas) + "   Brake " + st(brake) + "   Tilt back " + st(tiltBack) +
                           "   Tilt forward " + st(tiltForward);
    }
};

void buildWorld(Scene& s) {
    GameObject* cam = s.createObject("Main Camera");
    Camera* c = cam->addComponent<Camera>();
    c->orthographicSize = 5;
    c->backgroundColor = {0.53f, 0.8f, 0.96f, 1};

    // Rolling hills: a grass band over dirt, as one coloured strip.
    GameObject* ground = s.createObject("Ground");
    MeshRenderer* mesh = ground->addComponent<MeshRenderer>();
    // This is the number of strips, not of columns. The loop runs to n inclusive and makes 121
    // columns of four vertices, 484 in total, joined by 720 triangles.
    const int n = 120;
    const Color grassTop{0.45f, 0.8f, 0.28f, 1}, grass{0.3f, 0.64f, 0.2f, 1}, dirt{0.55f, 0.38f, 0.24f, 1},
        deep{0.36f, 0.24f, 0.16f, 1};
    for (int i = 0; i <= n; ++i) {
        // Spreads the columns evenly from x = -12 to x = 12 in steps of 0.2. The float constant
        // comes first so that the division isn't done in integers.
        float x = -12 + 24.0f * i / n;
        // Two sine waves of different length keep the hills from looking regular. Their heights
        // add up to at most 0.8, so the surface stays between -3.4 and -1.8, well above the bottom
        // edge at -6.
        float y = -2.6f + 0.55f * std::sin(x * 0.7f) + 0.25f * std::sin(x * 1.9f + 1);
        // Taken before the four pushes, so it is the index of this column's top vertex. The index
        // arithmetic below depends on each column adding exactly four vertices, ordered from top
        // to bottom.
        uint32_t b = static_cast<uint32_t>(mesh->vertices.size());
        mesh->vertices.push_back({{x, y}, grassTop});
        mesh->vertices.push_back({{x, y - 0.35f}, grass});
        mesh->vertices.push_back({{x, y - 0.45f}, dirt});
        mesh->vertices.push_back({{x, -6}, deep});
        // The first column has no neighbour on its left. There b is 0, and b - 4 would wrap round
        // to a huge unsigned index.
        if (i > 0)
            for (uint32_t k = 0; k < 3; ++k) {
                // Here a is the previous column and b the current one, with 0 as the upper corner
                // and 1 as the lower. For i = 1 and k = 0 the corners are 0, 1, 4 and 5, giving
                // triangles 0-4-5 and 0-5-1, both wound the same way.
                uint32_t a0 = b - 4 + k, a1 = b - 4 + k + 1, b0 = b + k, b1 = b + k + 1;
                mesh->indices.insert(mesh->indices.end(), {a0, b0, b1, a0, b1, a1});
            }
    }
    // A few world sprites: coins over the hills, one tinted, one flipped, one behind the ground.
    struct CoinDef {
        float x, y, scale;
        Color color;
        bool flip;
        int order;
    } coins[] = {{-1.6f, -3.3f, 0.8f, Color::white(), false, 1},
                 {-0.7f, -3.1f, 0.8f, Color::white(), true, 1},
                 {0.4f, -3.3f, 0.8f, {1, 0.6f, 0.6f, 1}, false, 1},
                 {1.5f, -3.9f, 1.2f, Color::white(), false, -1}};
    // Numbers the coins from zero in table order, WorldCoin0 to WorldCoin3, so moving a row in the
    // table renames the objects.
    int i = 0;
    for (const CoinDef& d : coins) {
        GameObject* o = s.createObject("WorldCoin" + std::to_string(i++));
        o->transform.setLocalPosition({d.x, d.y, 0});
        o->transform.setLocalScale({d.scale, d.scale});
        SpriteRenderer* sr = o->addComponent<SpriteRenderer>();
        sr->sprite = "ui/coin.svg";
        sr->color = d.color;
        sr->flipX = d.flip;
        sr->sortingOrder = d.order;
    }
}

// Builds the world first, then the canvas from the top bar down to the dashboard, handing controls
// to the script as they are made. It only lays out objects and sets starting values; the listeners
// are added later, in the script's onCreate.
void buildGallery(Scene& s) {
    buildWorld(s);
    GameObject* canvasObj = s.createObject("Canvas");
    canvasObj->addComponent<Canvas>();
    auto* script = canvasObj->addComponent<GalleryScript>();

    // Title and the top bar.
    GameObject* title = element(s, canvasObj, "Title", {0, 1}, {330, -70}, {600, 100});
    Text* tt = title->addComponent<Text>();
    tt->text = "Hillhaul <color=#FFD23F>UI kit";
    tt->fontSize = 64;
    tt->outline = 5;
    tt->align = TextAlign::Left;

    GameObject* top = element(s, canvasObj, "TopBar", {1, 1}, {-520, -70}, {960, 110});
    GameObject* coinIcon = element(s, top, "CoinIcon", {0.5f, 0.5f}, {-420, 0}, {84, 84});
    image(coinIcon, "ui/coin.svg")->preserveAspect = true;
    // The second colour tag takes over from the first without a closing tag, so the amount and the
    // currency sign get different colours within one text.
    caption(s, top, "Balance", "<color=#FFF600>12500<color=#FF1200> $", {-230, 0}, {300, 80}, 52,
            Color::white(), TextAlign::Left)
        ->outline = 4;
    GameObject* starIcon = element(s, top, "StarIcon", {0.5f, 0.5f}, {20, 0}, {84, 84});
    image(starIcon, "ui/star.svg")->preserveAspect = true;
    Animator* pulse = starIcon->addComponent<Animator>();
    auto& beat = pulse->addState("pulse", true);
    // The scale grows to 1.15 at the half-way key and returns to 1 at the last one. The first and
    // last keys are equal, so a repeat starts without a jump.
    beat.tracks.push_back(
        {Animator::Property::Scale,
         nullptr,
         {Animator::key(0, 1, 1), Animator::key(0.5f, 1.15f, 1.15f), Animator::key(1, 1, 1)}});
    caption(s, top, "StarCount", "27", {120, 0}, {120, 80}, 52, Color::white(), TextAlign::Left)->outline = 4;
    struct IconButton {
        const char* name;
        const char* sprite;
        float x;
    } iconButtons[] = {{"ZoomButton", "ui/zoom.svg", 290}, {"PauseButton", "ui/pause.svg", 400}};
    for (const IconButton& ib : iconButtons) {
        GameObject* b = element(s, top, ib.name, {0.5f, 0.5f}, {ib.x, 0}, {96, 96});
        image(b, ib.sprite)->preserveAspect = true;
        b->addComponent<Button>();
    }

    // Buttons.
    GameObject* buttons = panel(s, canvasObj, "ButtonsPanel", "Buttons", {-620, 150}, {560, 520});
    script->play = button(s, buttons, "PlayButton", "Play", {0, 90}, {380, 110}, kGreen);
    // The locked button still goes to the script with a listener attached. Only the interactable
    // flag sets it apart from the Play button.
    Button* locked = button(s, buttons, "LockedButton", "Locked", {0, -40}, {380, 110}, kOrange);
    locked->interactable = false;
    GameObject* lockIcon = element(s, locked->gameObject, "LockIcon", {0, 0.5f}, {60, 4}, {70, 70});
    image(lockIcon, "ui/lock.svg")->preserveAspect = true;
    script->locked = locked;
    script->clickCount = caption(s, buttons, "ClickCount", "Clicks: 0", {0, -150}, {480, 60}, 40);
    script->lockedNote = caption(s, buttons, "LockedNote", "", {0, -205}, {480, 40}, 26, kRed);

    // Switches: a toggle, a slider and a scroll bar.
    GameObject* sw = panel(s, canvasObj, "SwitchesPanel", "Switches", {0, 150}, {560, 520});
    GameObject* tog = element(s, sw, "SoundToggle", {0.5f, 0.5f}, {-170, 110}, {96, 96});
    image(tog, "ui/checkbox.svg");
    GameObject* mark = element(s, tog, "Checkmark", {0.5f, 0.5f}, {0, 0}, {84, 84});
    Image* markImage = image(mark, "ui/check.svg");
    // The tick lies over the checkbox. Taking it out of hit testing lets a click on the tick reach
    // the toggle's own box.
    markImage->raycastTarget = false;
    Toggle* toggle = tog->addComponent<Toggle>();
    toggle->graphic = markImage;
    // This runs before the script listens for changes, so it doesn't write the label. The "Sound
    // on" caption below has to agree with this value by hand.
    toggle->setIsOn(true);
    script->sound = toggle;
    script->soundState =
        caption(s, sw, "SoundState", "Sound on", {70, 110}, {300, 60}, 40, kInk, TextAlign::Left);

    GameObject* sl = element(s, sw, "VolumeSlider", {0.5f, 0.5f}, {-30, -10}, {380, 48});
    sliced(sl, "ui/slider_track.svg", 18);
    GameObject* fillArea = element(s, sl, "FillArea", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The area is created with no size and then stretched over its parent, so it follows the track
    // if the slider is resized.
    fillArea->getComponent<RectTransform>()->stretch();
    GameObject* fill = element(s, fillArea, "Fill", {0, 0}, {0, 0}, {0, 0});
    sliced(fill, "ui/slider_fill.svg", 18, kBlue)->raycastTarget = false;
    GameObject* handleArea = element(s, sl, "HandleArea", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The inset of 24 makes the area in which the handle travels smaller than the track.
    handleArea->getComponent<RectTransform>()->stretch(24, 0, 24, 0);
    GameObject* handle = element(s, handleArea, "Handle", {0, 0}, {0, 0}, {72, 24});
    image(handle, "ui/knob.svg")->preserveAspect = true;
    Slider* slider = sl->addComponent<Slider>();
    slider->fillRect = fill->getComponent<RectTransform>();
    slider->handleRect = handle->getComponent<RectTransform>();
    slider->targetGraphic = handle->getComponent<Image>();
    // Set after the fill and handle are assigned, so the slider already has the parts that show
    // its value. The script reads this value for its first draw.
    slider->setValue(0.75f);
    script->volume = slider;
    script->volumeValue = caption(s, sw, "VolumeValue", "0.75", {210, -10}, {110, 60}, 36);

    GameObject* sb = element(s, sw, "ListScroll", {0.5f, 0.5f}, {0, -120}, {460, 40});
    sliced(sb, "ui/slider_track.svg", 16);
    GameObject* sbArea = element(s, sb, "SlidingArea", {0.5f, 0.5f}, {0, 0}, {0, 0});
    sbArea->getComponent<RectTransform>()->stretch(4, 4, 4, 4);
    GameObject* sbHandle = element(s, sbArea, "ScrollHandle", {0, 0}, {0, 0}, {0, 0});
    sliced(sbHandle, "ui/slider_fill.svg", 14, kOrange);
    Scrollbar* scroll = sb->addComponent<Scrollbar>();
    scroll->handleRect = sbHandle->getComponent<RectTransform>();
    scroll->targetGraphic = sbHandle->getComponent<Image>();
    scroll->setSize(0.25f);
    script->scroll = scroll;
    // No position is set on the scroll bar, and the script writes this text only when the value
    // changes, so the caption states the first page itself.
    script->scrollValue = caption(s, sw, "ScrollValue", "Page 1 of 10", {0, -185}, {400, 50}, 34);

    // Gauges: a ring filled radially with a needle, and two bars.
    GameObject* gauges = panel(s, canvasObj, "GaugesPanel", "Gauges", {620, 150}, {560, 520});
    GameObject* face = element(s, gauges, "SpeedGauge", {0.5f, 0.5f}, {-120, 60}, {230, 230});
    image(face, "ui/gauge_face.svg");
    GameObject* ring = element(s, face, "SpeedRing", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Image* ringImage = image(ring, "ui/ring.svg", kGreen);
    // The fill amount set by showGauges applies to an image of the Filled type.
    ringImage->type = ImageType::Filled;
    ringImage->fillOrigin = 0;
    GameObject* needle = element(s, face, "SpeedNeedle", {0.5f, 0.5f}, {0, 0}, {34, 170});
    image(needle, "ui/needle.svg");
    Needle* nd = needle->addComponent<Needle>();
    nd->minAngle = 135;
    nd->maxAngle = -135;
    script->speedRing = ringImage;
    script->needle = nd;
    script->speedText = caption(s, face, "SpeedText", "0", {0, -62}, {120, 50}, 38, Color::white());
    GameObject* keyObj = element(s, gauges, "IgnitionKey", {0.5f, 0.5f}, {150, 100}, {120, 120});
    image(keyObj, "ui/key.svg")->preserveAspect = true;
    script->key = keyObj->addComponent<Button>();
    script->engineState =
        caption(s, gauges, "EngineState", "<color=#FF4B3E>Engine off", {150, 20}, {220, 40}, 30);
    // The last argument of each bar is only a starting fill. The script's first draw replaces both
    // from the slider, so the health bar goes from 1 to 0.625.
    script->fuelBar = bar(s, gauges, "FuelBar", "ui/fuel.svg", {0, -110}, kOrange, 0.75f);
    script->healthBar = bar(s, gauges, "HealthBar", "ui/health.svg", {0, -190}, kRed, 1);

    // Colour runs as the game writes amounts.
    GameObject* rich = element(s, canvasObj, "RichTextPanel", {0.5f, 0.5f}, {0, -235}, {1800, 120});
    sliced(rich, "ui/panel.svg", 44, {0.24f, 0.22f, 0.36f, 1});
    // The samples cover the parser's cases: a colour replaced before any text follows it, an open
    // tag, a tag inside another with a single close, a close with nothing open, lower-case digits,
    // a colour with an alpha part, and plain text with a minus sign.
    const char* samples[] = {"<color=#FFF600>550<color=#FF0000><color=#40FF00> $ ",
                             "+ <color=#FF1200>0 $ ",
                             "<color=#FF0000>a<color=#00FF00>b</color>c",
                             "x</color>y",
                             "<color=#3fff00>7<color=#FFFFFF80> half",
                             "Stage -12"};
    // The count has to match the number of samples. The captions run from x = -750 to 750 in steps
    // of 300; at 280 wide they leave a gap of 20.
    for (int k = 0; k < 6; ++k) {
        std::string name = "Rich" + std::to_string(k + 1);
        caption(s, rich, name.c_str(), samples[k], {-750.0f + 300 * k, 0}, {280, 70}, 40, Color::white())
            ->outline = 3;
    }

    // The dashboard: tilt buttons, the gear switch, pedals.
    GameObject* dash = element(s, canvasObj, "Dashboard", {0.5f, 0}, {0, 0}, {0, 0});
    dash->getComponent<RectTransform>()->anchorMax = {0.5f, 0};
    // Both tilt buttons use the same arrow picture, turned by 90 degrees one way or the other.
    script->tiltBack = holdButton(s, dash, "TiltBack", "ui/arrow.svg", {-820, 100}, {130, 130}, 90);
    script->tiltForward = holdButton(s, dash, "TiltForward", "ui/arrow.svg", {-660, 100}, {130, 130}, -90);
    GameObject* gearObj = element(s, dash, "GearSwitch", {0.5f, 0}, {-420, 100}, {110, 150});
    image(gearObj, "ui/gear.svg")->preserveAspect = true;
    script->gear = gearObj->addComponent<Button>();
    // The label is a child of the dashboard and not of the gear switch. Otherwise the letter would
    // turn upside down with the picture in reverse.
    script->gearLabel = caption(s, dash, "GearLabel", "<color=#5BD35B>D", {-330, 100}, {60, 60}, 52);
    // The caption call takes no anchor, so it is set afterwards. Equal minimum and maximum anchors
    // keep the label at its fixed size instead of stretching it with the parent.
    script->gearLabel->gameObject->getComponent<RectTransform>()->anchorMin = {0.5f, 0};
    script->gearLabel->gameObject->getComponent<RectTransform>()->anchorMax = {0.5f, 0};
    script->gearLabel->outline = 3;
    script->pedalState = caption(s, dash, "PedalState", "", {120, 60}, {820, 50}, 30, kInk);
    script->pedalState->gameObject->getComponent<RectTransform>()->anchorMin = {0.5f, 0};
    script->pedalState->gameObject->getComponent<RectTransform>()->anchorMax = {0.5f, 0};
    script->brake = holdButton(s, dash, "BrakePedal", "ui/pedal_brake.svg", {640, 95}, {150, 140});
    script->gas = holdButton(s, dash, "GasPedal", "ui/pedal_gas.svg", {820, 110}, {110, 190});
}

// A namespace-scope object, constructed during static initialisation. It hands the builder over as
// a function pointer, so nothing in this file calls buildGallery directly.
SceneCatalog::Entry gallery(100, "gallery", buildGallery);

}  // namespace
}  // namespace hh
