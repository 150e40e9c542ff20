// UI controls and pointer routing: hit testing, several fingers, clicks, interactable state, toggles,
// sliders, scroll bars and fill amounts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ControlBinding.h"
#include "platform/ui/FillGeometry.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "support/HeadlessEngine.h"

namespace hh {
namespace {

// A live scene with a 1920x1080 canvas; pointers are given in canvas units (y up).
class UiTest : public test::HeadlessEngineTest {
protected:
    // The screen is set to 1920x1080 first, which makes one window pixel one canvas unit, the
    // assumption behind screen() and at(). The scene has to be in the catalog before it is loaded
    // by its number, and the canvas is looked up last because the scene's builder creates it
    // during the load.
    void SetUp() override {
        Canvas::setScreenSize(1920, 1080);
        SceneCatalog::add(
            {990, "UiTestScene", [](Scene& s) { s.createObject("Canvas")->addComponent<Canvas>(); }});
        engine().loadScene(990);
        ui = &engine().system<UiSystem>();
        canvas = GameObject::find("Canvas");
    }

    // The anchor is the middle of the parent, so pos is an offset from the parent's centre, or
    // from the canvas centre when no parent is given. The Image gives the element something for a
    // pointer to hit; a test that wants pointers to pass through has to switch that off.
    GameObject* element(const char* name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        GameObject* o = GameObject::create(name, parent ? parent : canvas);
        o->addComponent<RectTransform>()->set({0.5f, 0.5f}, pos, size);
        o->addComponent<Image>();
        return o;
    }
    // T goes on the same object as the Image from element(), so the returned control is hit over
    // exactly the rectangle given here.
    template <class T>
    T* control(const char* name, Vec2 pos, Vec2 size = {100, 100}, GameObject* parent = nullptr) {
        return element(name, pos, size, parent)->addComponent<T>();
    }
    // Canvas point -> window pixels (y down) at the reference size.
    static Vec2 screen(Vec2 canvasPoint) { return {canvasPoint.x, 1080 - canvasPoint.y}; }
    // Canvas units of a position relative to the centre.
    static Vec2 at(float x, float y) { return {960 + x, 540 + y}; }
    // These helpers just queue input. Nothing reaches a control until frame() runs, and several
    // events queued before one frame() are handled together in that frame. The id tells the
    // fingers apart.
    void down(int id, Vec2 p) { Input::queuePointer(id, screen(p), true); }
    void up(int id, Vec2 p) { Input::queuePointer(id, screen(p), false); }
    void move(int id, Vec2 p) { Input::queuePointerMove(id, screen(p)); }
    // A headless frame advances time by 1/60 s, the step the fade test counts on: three frames
    // make 0.05 s.
    void frame() { engine().runHeadlessFrame(); }

    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;
};

// Hits are looked up directly through UiLayout in canvas units, so this test queues no input and
// runs no frame.
TEST_F(UiTest, TheTopmostRaycastTargetDecidesWhichControlIsHit) {
    Button* under = control<Button>("Under", {0, 0}, {300, 300});
    // Under covers x from -150 to 150 and Over from 0 to 200, so the two overlap between 0 and
    // 150. Creation order decides there, which is why Over must be made second.
    Button* over = control<Button>("Over", {100, 0}, {200, 200});  // a later sibling draws on top
    GameObject* label = element("Label", {-100, 0}, {100, 100}, under->gameObject);
    label->getComponent<Image>()->raycastTarget = false;
    // Ghost and Blocker both lie inside Under and come later as siblings. They differ in the
    // CanvasGroup alone: with blocksRaycasts off the hit falls through to Under, without it the
    // image swallows the hit and the result is null.
    GameObject* ghost = element("Ghost", {-100, 100}, {80, 80});
    ghost->addComponent<CanvasGroup>()->blocksRaycasts = false;
    GameObject* blocker = element("Blocker", {-100, -100}, {80, 80});  // an image that is no control

    struct Case {
        const char* what;
        Vec2 point;
        Selectable* expected;
    } cases[] = {
        {"overlap goes to the later sibling", at(100, 0), over},
        {"only the lower one", at(-120, 0), under},
        {"a child without raycast passes to its parent", at(-100, 0), under},
        {"a group that does not block passes through", at(-100, 100), under},
        {"a plain image blocks the control below", at(-100, -100), nullptr},
        {"outside everything", at(500, 500), nullptr},
        {"on the edge", at(150, 0), over},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UiLayout::controlAt(c.point), c.expected) << c.what;
    (void)blocker;

    // The change counts at once for hit testing, with no frame in between.
    over->gameObject->setActive(false);
    EXPECT_EQ(UiLayout::controlAt(at(100, 0)), under) << "a hidden control is not hit";
}

// The button is 40 wide and 400 high. Turned by 90 degrees it reaches 200 units to each side and
// 20 up and down, so a point 150 to the right hits and one 150 above misses.
TEST_F(UiTest, RotatedAndScaledElementsAreHitWhereTheyAreDrawn) {
    Button* b = control<Button>("Tall", {0, 0}, {40, 400});
    b->gameObject->transform.setLocalRotation(90);  // now wide
    EXPECT_EQ(UiLayout::controlAt(at(150, 0)), b);
    EXPECT_EQ(UiLayout::controlAt(at(0, 150)), nullptr);
    // The rotation is undone first so that the scale is tested alone. Three times the half width
    // of 20 gives 60: 55 is inside and 65 outside.
    b->gameObject->transform.setLocalEulerAngles({0, 0, 0});
    b->gameObject->transform.setLocalScale({3, 1});
    EXPECT_EQ(UiLayout::controlAt(at(55, 0)), b);
    EXPECT_EQ(UiLayout::controlAt(at(65, 0)), nullptr);
}

TEST_F(UiTest, AnchorsFollowTheRealEdgesOfAWiderScreen) {
    Canvas::setScreenSize(2400, 1080);  // a phone-shaped window: the canvas is 2400 units wide
    GameObject* o = element("RightEdge", {-50, 0}, {100, 100});
    // Both anchors move to the middle of the canvas's right edge, so the offset of -50 puts the
    // centre at 2400 - 50 = 2350. The points below are plain canvas coordinates because at()
    // assumes a centre at 960. 1870 is where the button would sit if the edge were still at 1920.
    o->getComponent<RectTransform>()->anchorMin = o->getComponent<RectTransform>()->anchorMax = {1, 0.5f};
    Button* b = o->addComponent<Button>();
    EXPECT_EQ(UiLayout::controlAt({2350, 540}), b);
    EXPECT_EQ(UiLayout::controlAt({1870, 540}), nullptr);
}

// A control belongs to the finger that pressed it until that same finger lifts, wherever it is by
// then. The counters make sure that no extra press or release is reported on the way.
TEST_F(UiTest, SeveralFingersHoldSeveralControlsAndReleaseAnywhere) {
    HoldButton* gas = control<HoldButton>("Gas", {600, -300});
    HoldButton* tilt = control<HoldButton>("Tilt", {-600, -300});
    int gasDowns = 0, gasUps = 0, tiltDowns = 0, tiltUps = 0;
    gas->onDown.addListener([&] { ++gasDowns; });
    gas->onUp.addListener([&] { ++gasUps; });
    tilt->onDown.addListener([&] { ++tiltDowns; });
    tilt->onUp.addListener([&] { ++tiltUps; });

    // The fingers land in separate frames, so the second press has to leave the first hold
    // untouched.
    down(1, at(600, -300));
    frame();
    down(2, at(-600, -300));
    frame();
    EXPECT_TRUE(gas->held());
    EXPECT_TRUE(tilt->held());
    EXPECT_EQ(ui->heldBy(1), gas);
    EXPECT_EQ(ui->heldBy(2), tilt);

    // The first finger slides off the pedal and lifts far away: the pedal is released, tilt stays.
    move(1, at(0, 400));
    frame();
    EXPECT_TRUE(gas->held()) << "sliding off does not release";
    up(1, at(0, 400));
    frame();
    EXPECT_FALSE(gas->held());
    EXPECT_TRUE(tilt->held());
    EXPECT_EQ(gasUps, 1);
    EXPECT_EQ(tiltUps, 0);

    // A second finger on a held control neither presses nor releases it again.
    down(3, at(-600, -300));
    frame();
    up(3, at(-600, -300));
    frame();
    EXPECT_TRUE(tilt->held());
    EXPECT_EQ(tiltDowns, 1);
    EXPECT_EQ(tiltUps, 0);
    // Finger 2 made the original press, so its release is the one that ends the hold and brings
    // tiltUps to 1.
    up(2, at(-600, -300));
    frame();
    EXPECT_FALSE(tilt->held());
    EXPECT_EQ(gasDowns, 1);
    EXPECT_EQ(tiltUps, 1);
}

// Whether a finger takes hold of a control is settled when it lands. Unlocking the control under a
// resting finger does not hand it over, so the later lift must neither release the pedal nor click
// the button.
TEST_F(UiTest, AFingerThatLandedOnALockedControlReleasesNothing) {
    HoldButton* pedal = control<HoldButton>("Pedal", {600, -300});
    Button* start = control<Button>("Start", {-600, -300});
    int ups = 0, clicks = 0;
    pedal->onUp.addListener([&] { ++ups; });
    start->onClick.addListener([&] { ++clicks; });
    pedal->interactable = false;
    start->interactable = false;
    down(1, at(600, -300));
    down(3, at(-600, -300));
    // This frame has to run while both controls are still locked; otherwise the presses of fingers
    // 1 and 3 would be handled after the unlock below and would count.
    frame();
    pedal->interactable = true;
    start->interactable = true;
    // Fingers 2 and 4 land on the same spots after the unlock and become the holders. Their lifts
    // further down account for the single release and the single click.
    down(2, at(600, -300));
    down(4, at(-600, -300));
    frame();
    // The rest of the test is about who may end this hold, so it stops here if there is none.
    ASSERT_TRUE(pedal->held());
    up(1, at(600, -300));
    up(3, at(-600, -300));
    frame();
    EXPECT_TRUE(pedal->held()) << "the second finger still holds the pedal";
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(clicks, 0) << "the finger that pressed the locked button does not click it";
    up(2, at(600, -300));
    up(4, at(-600, -300));
    frame();
    EXPECT_FALSE(pedal->held());
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AClickIsAPressAndAReleaseOnTheSameControl) {
    Button* a = control<Button>("A", {-200, 0});
    Button* b = control<Button>("B", {200, 0});
    int clicksA = 0, clicksB = 0;
    a->onClick.addListener([&] { ++clicksA; });
    b->onClick.addListener([&] { ++clicksB; });

    down(0, at(-200, 0));
    up(0, at(-200, 0));  // down and up within one frame still click
    frame();
    EXPECT_EQ(clicksA, 1);

    // Here the press gets a frame of its own, so button A is really held before the finger lifts
    // over B. Neither gets a click: A because the release is elsewhere, B because the press was.
    down(0, at(-200, 0));
    frame();
    up(0, at(200, 0));  // released over another button: no click at all
    frame();
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
}

// A control can be locked by its own flag or by a CanvasGroup above it. Both ways must give the
// same result for pointers, for state() and for the scenario runner's calls.
TEST_F(UiTest, NonInteractableButtonsRefuseClicksButStillBlock) {
    Button* below = control<Button>("Below", {0, 0}, {300, 300});
    Button* b = control<Button>("Locked", {0, 0});
    int clicks = 0, belowClicks = 0;
    b->onClick.addListener([&] { ++clicks; });
    below->onClick.addListener([&] { ++belowClicks; });
    GameObject* group = element("Group", {400, 0}, {200, 200});
    Button* inGroup = control<Button>("InGroup", {0, 0}, {100, 100}, group);
    inGroup->onClick.addListener([&] { ++clicks; });

    b->interactable = false;
    // InGroup's own flag stays on; the group on its parent is what disables it.
    group->addComponent<CanvasGroup>()->interactable = false;
    // The first point lies over both Locked and Below, so it would show a click leaking through to
    // the lower button. The second lies over InGroup.
    for (Vec2 p : {at(0, 0), at(400, 0)}) {
        down(0, p);
        up(0, p);
        frame();
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(belowClicks, 0) << "the locked button still takes the pointer";
    EXPECT_EQ(b->state(), Selectable::State::Disabled);
    EXPECT_EQ(inGroup->state(), Selectable::State::Disabled);

    // The scenario runner refuses too, and says why.
    EXPECT_EQ(ui->click(*b->gameObject), "it is not interactable");
    EXPECT_EQ(ui->click(*inGroup->gameObject), "it is not interactable");
    EXPECT_EQ(ui->interactable(*b->gameObject), false);
    EXPECT_EQ(ui->interactable(*inGroup->gameObject), false);
    EXPECT_EQ(clicks, 0);

    // Code may still invoke the click.
    b->click();
    EXPECT_EQ(clicks, 1);

    b->interactable = true;
    // The count of 2 is the direct click() above plus this one; the refused attempts added
    // nothing.
    EXPECT_EQ(ui->click(*b->gameObject), "");
    EXPECT_EQ(clicks, 2);
    // The button is interactable again by now, so being hidden is the one reason left to refuse.
    b->gameObject->setActive(false);
    EXPECT_EQ(ui->click(*b->gameObject), "it is not visible");
    EXPECT_EQ(ui->click(*canvas), "it has no control");
}

TEST_F(UiTest, ButtonTintsFollowTheState) {
    Button* b = control<Button>("Tinted", {0, 0});
    // With no fade the tint reaches its target in the frame of the state change, so exact
    // comparison works after a single frame.
    b->fadeDuration = 0;
    Image* img = b->gameObject->getComponent<Image>();
    // A colour other than white shows that the state goes into tint and never into color, which is
    // compared again at the end.
    img->color = {1, 0.5f, 0, 1};
    frame();
    EXPECT_EQ(img->tint, Color(1, 1, 1, 1));
    down(0, at(0, 0));
    frame();
    EXPECT_EQ(img->tint, Color(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1));
    // The release and the lock are both in place before the next frame, so the button goes
    // straight from pressed to disabled. The two tints share the grey of 200/255 and differ in
    // alpha.
    up(0, at(0, 0));
    b->interactable = false;
    frame();
    EXPECT_EQ(img->tint, Color(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f));
    EXPECT_EQ(img->color, Color(1, 0.5f, 0, 1)) << "the game's colour is left alone";
}

TEST_F(UiTest, TintFadesEvenlyAndArrivesWithinTheFadeTime) {
    Button* b = control<Button>("Fading", {0, 0});  // the default fade of 0.1 s
    Image* img = b->gameObject->getComponent<Image>();
    frame();
    const float pressed = 200 / 255.0f;
    down(0, at(0, 0));
    for (int i = 0; i < 3; ++i)
        frame();  // 0.05 s: half way
    EXPECT_NEAR(img->tint.r, (1 + pressed) / 2, 1e-3);
    // Seven frames have passed since the press, about 0.117 s. The fade is over, so the tint must
    // equal the target exactly and not just come near it.
    for (int i = 0; i < 4; ++i)
        frame();  // past 0.1 s
    EXPECT_EQ(img->tint, Color(pressed, pressed, pressed, 1));

    // A change during a fade starts a new one from the colour shown then.
    up(0, at(0, 0));
    // The pointer also moves off the button, so that it goes back to its normal white and not to a
    // hovered state.
    move(0, at(500, 500));
    frame();
    frame();
    // After two of the six frames the red is about a third of the way from 0.784 back to 1, near
    // 0.86. The new fade has to start from this value, so half way it should be near 0.82.
    float shown = img->tint.r;
    EXPECT_GT(shown, pressed);
    b->interactable = false;
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_NEAR(img->tint.r, (shown + pressed) / 2, 1e-3);
    // Pressed and normal tints are both opaque, so alpha starts from 1 and is near 0.75 half way
    // to 128/255.
    EXPECT_NEAR(img->tint.a, (1 + 128 / 255.0f) / 2, 2e-2);
    for (int i = 0; i < 7; ++i)
        frame();
    EXPECT_EQ(img->tint, Color(pressed, pressed, pressed, 128 / 255.0f));
}

TEST_F(UiTest, ToggleFiresOnEveryChangeFromClicksAndCodeOnly) {
    Toggle* t = control<Toggle>("Sound", {0, 0});
    Image* mark = element("Mark", {0, 0}, {50, 50}, t->gameObject)->getComponent<Image>();
    // The mark lies over the middle of the toggle, where the pointer presses below. With its
    // raycast off, the press goes to the toggle.
    mark->raycastTarget = false;
    t->graphic = mark;
    std::vector<bool> seen;
    t->onValueChanged.addListener([&](bool v) { seen.push_back(v); });

    t->setIsOn(true);
    t->setIsOn(true);  // no change, no event
    // The toggle shows its state by setting the mark's controlAlpha to 1 or 0, and at 0 the mark
    // counts as not visible although its object is still active.
    EXPECT_EQ(mark->controlAlpha, 1);
    EXPECT_EQ(ui->click(*t->gameObject), "");
    EXPECT_EQ(mark->controlAlpha, 0);
    EXPECT_EQ(ui->visible(*mark->gameObject), false);
    down(0, at(0, 0));
    up(0, at(0, 0));
    frame();
    t->interactable = false;
    down(0, at(0, 0));
    up(0, at(0, 0));
    frame();
    t->setIsOn(false);  // code still sets it
    // The four events are on from code, off from the runner's click, on from the pointer, and off
    // from code while locked. The repeated setIsOn and the press on the locked toggle leave no
    // entry.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
    ToggleGroup* group = canvas->addComponent<ToggleGroup>();
    Toggle* a = control<Toggle>("A", {-200, 0});
    Toggle* b = control<Toggle>("B", {200, 0});
    std::vector<std::string> events;
    a->onValueChanged.addListener([&](bool v) { events.push_back(std::string("a") + (v ? "1" : "0")); });
    b->onValueChanged.addListener([&](bool v) { events.push_back(std::string("b") + (v ? "1" : "0")); });
    // Joining the group while off fires nothing, so the list of events starts with a1.
    a->setGroup(group);
    b->setGroup(group);
    a->setIsOn(true);
    // The group switches the old toggle off before the new one reports, so a0 comes ahead of b1 in
    // the list.
    b->setIsOn(true);
    EXPECT_FALSE(a->isOn());
    b->setIsOn(false);  // the only one on cannot go off by itself
    EXPECT_TRUE(b->isOn());
    // The same call that was refused above now goes through and adds b0. The refused one left no
    // event.
    group->allowSwitchOff = true;
    b->setIsOn(false);
    EXPECT_EQ(events, (std::vector<std::string>{"a1", "a0", "b1", "b0"}));
}

// The group and its toggles refer to each other and may be destroyed in either order, so each side
// has to drop its reference when the other goes.
TEST_F(UiTest, ToggleGroupOutlivesOrPredeceasesItsToggles) {
    GameObject* holder = element("Group", {0, 300}, {10, 10});
    ToggleGroup* group = holder->addComponent<ToggleGroup>();
    Toggle* a = control<Toggle>("A", {-200, 0});
    Toggle* b = control<Toggle>("B", {200, 0});
    Toggle* c = control<Toggle>("C", {0, -200});
    for (Toggle* t : {a, b, c})
        t->setGroup(group);
    a->setIsOn(true);
    // The destroyed toggle is the one that is on. Switching b on afterwards would normally turn it
    // off, so the group must no longer hold it by then.
    GameObject::destroy(a->gameObject);  // a toggle goes; the group stays
    frame();
    b->setIsOn(true);
    EXPECT_TRUE(b->isOn());
    GameObject::destroyComponent(group);  // the group goes; the toggles stay
    frame();
    EXPECT_EQ(b->group(), nullptr);
    c->setIsOn(true);
    EXPECT_TRUE(b->isOn()) << "without a group, toggles are independent";
    // allowSwitchOff was never set on the group, so b can go off here just because the group is
    // gone.
    b->setIsOn(false);
    EXPECT_FALSE(b->isOn());
}

TEST_F(UiTest, SliderClampsRoundsAndFiresOnlyOnChange) {
    Slider* s = control<Slider>("Volume", {0, 0}, {400, 40});
    std::vector<float> seen;
    s->onValueChanged.addListener([&](float v) { seen.push_back(v); });
    EXPECT_EQ(s->minValue(), 0);
    EXPECT_EQ(s->maxValue(), 1);
    EXPECT_FALSE(s->wholeNumbers());

    // Starting from 0, the calls give 0.25, no change, 7 cut to 1, -1 raised to 0, and NaN taken
    // as the minimum, which is already the value. That leaves three events.
    s->setValue(0.25f);
    s->setValue(0.25f);
    s->setValue(7);
    s->setValue(-1);
    s->setValue(std::numeric_limits<float>::quiet_NaN());  // stays at min: no change
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1, 0}));

    seen.clear();
    s->setMaxValue(10);
    s->setWholeNumbers(true);
    // Halves round to the even neighbour: 2.5 gives 2 while 3.5 gives 4. Values outside 0 to 10
    // are clamped. The last case leaves the value at 10, which the change of range below starts
    // from.
    struct Case {
        float in, stored;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {4.4f, 4}, {-3, 0}, {12, 10}, {9.5f, 10}};
    for (const Case& c : cases) {
        s->setValue(c.in);
        EXPECT_EQ(s->value(), c.stored) << c.in;
    }
    seen.clear();
    s->setMaxValue(5);  // re-clamps 10 to 5 and fires
    // The minimum is now above the maximum of 5, and the value follows the minimum.
    s->setMinValue(6);  // 5 -> 6
    EXPECT_EQ(seen, (std::vector<float>{5, 6}));

    // Dragging along the slider sets the value from the pointer.
    s->setMinValue(0);
    s->setMaxValue(1);
    s->setWholeNumbers(false);
    // The slider is 400 wide and runs from -200 to 200, so a press at -100 is 100 units along: 100
    // / 400 = 0.25.
    down(0, at(-100, 0));
    frame();
    EXPECT_NEAR(s->value(), 0.25f, 1e-4);
    // The pointer is 100 units past the right end but still held, so the drag goes on and the
    // value is clamped to 1.
    move(0, at(300, 0));
    frame();
    EXPECT_EQ(s->value(), 1);
    up(0, at(300, 0));
    frame();
    move(0, at(-200, 0));
    frame();
    EXPECT_EQ(s->value(), 1) << "moving without a press changes nothing";
}

TEST_F(UiTest, ScrollbarValueAndHandle) {
    Scrollbar* bar = control<Scrollbar>("List", {0, 0}, {400, 40});
    // The handle has no size of its own, so its extent comes entirely from the anchors that the
    // scroll bar sets.
    RectTransform* handle = element("Handle", {0, 0}, {0, 0}, bar->gameObject)->getComponent<RectTransform>();
    bar->handleRect = handle;
    bar->setSize(0.25f);
    std::vector<float> seen;
    bar->onValueChanged.addListener([&](float v) { seen.push_back(v); });
    // 2 is clamped to 1 and fires; setting 1 again is no change. With a size of 0.25 the handle
    // has 0.75 of the track left to travel, so at value 1 its anchors run from 0.75 to 1.
    bar->setValue(2);
    bar->setValue(1);
    EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.75f);
    EXPECT_FLOAT_EQ(handle->anchorMax.x, 1);
    bar->setValue(0);
    EXPECT_EQ(seen, (std::vector<float>{1, 0}));
    // A press on the track puts the handle's centre under the pointer.
    down(0, at(0, 0));
    frame();
    // The pointer is at 0.5 of the track. Half the handle is 0.125, so its left edge goes to
    // 0.375, and 0.375 / 0.75 of the travel gives 0.5.
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4);
}

// Focus goes through the controls in the order they were created, passing over locked ones, so the
// order of the lines below matters: First, Pedal, Slider, then First again.
TEST_F(UiTest, TabFocusesControlsAndReturnPressesThem) {
    Button* first = control<Button>("First", {-300, 0});
    Button* locked = control<Button>("Locked", {0, 0});
    locked->interactable = false;
    HoldButton* pedal = control<HoldButton>("Pedal", {300, 0});
    Slider* slider = control<Slider>("Slider", {0, -300}, {400, 40});
    int clicks = 0, downs = 0, ups = 0;
    first->onClick.addListener([&] { ++clicks; });
    locked->onClick.addListener([&] { ++clicks; });
    pedal->onDown.addListener([&] { ++downs; });
    pedal->onUp.addListener([&] { ++ups; });
    // Each key change gets its own frame, so a control can be looked at while the key is still
    // down, as the pedal is below.
    auto key = [&](Key k, bool isDown) {
        Input::queueKey(k, isDown);
        frame();
    };
    auto tap = [&](Key k) {
        key(k, true);
        key(k, false);
    };

    tap(Key::Return);
    EXPECT_EQ(clicks, 0) << "nothing is focused until Tab";
    tap(Key::Tab);
    EXPECT_EQ(ui->focused(), first);
    EXPECT_EQ(first->state(), Selectable::State::Highlighted);
    tap(Key::Return);
    EXPECT_EQ(clicks, 1);
    tap(Key::Tab);
    EXPECT_EQ(ui->focused(), pedal) << "a locked button is skipped";
    key(Key::Space, true);
    EXPECT_TRUE(pedal->held());
    key(Key::Space, false);
    EXPECT_FALSE(pedal->held());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    tap(Key::Tab);
    EXPECT_EQ(ui->focused(), slider);
    // An arrow key moves the slider by a tenth of its range of 0 to 1: two steps up and one down
    // end at 0.1.
    tap(Key::Right);
    tap(Key::Right);
    tap(Key::Left);
    EXPECT_NEAR(slider->value(), 0.1f, 1e-6);
    tap(Key::Tab);
    EXPECT_EQ(ui->focused(), first) << "focus wraps round";
    // The point is over no control, so it is the press itself that clears the focus, not a hit on
    // something else.
    down(0, at(500, 500));
    frame();
    EXPECT_EQ(ui->focused(), nullptr) << "the mouse takes over";
    EXPECT_FALSE(first->selected());
}

TEST_F(UiTest, TheDpadMovesTheFocusBothWaysAndAPressesTheFocusedControl) {
    Button* first = control<Button>("First", {-300, 0});
    Button* locked = control<Button>("Locked", {0, 0});
    locked->interactable = false;
    HoldButton* pedal = control<HoldButton>("Pedal", {300, 0});
    Button* last = control<Button>("Last", {0, -300});
    int firstClicks = 0, lastClicks = 0, downs = 0;
    first->onClick.addListener([&] { ++firstClicks; });
    last->onClick.addListener([&] { ++lastClicks; });
    pedal->onDown.addListener([&] { ++downs; });
    auto pad = [&](GamepadButton b, bool isDown) {
        Input::queueGamepadButton(b, isDown);
        frame();
    };
    auto tap = [&](GamepadButton b) {
        pad(b, true);
        pad(b, false);
    };

    // The press must come before any d-pad step, while no control has the focus.
    tap(GamepadButton::South);
    EXPECT_EQ(firstClicks + lastClicks, 0) << "nothing is focused until the d-pad moves";
    // Down and right step forward, up and left back, each wrapping round; a locked control is skipped.
    struct Step {
        GamepadButton button;
        Selectable* focused;
    } steps[] = {{GamepadButton::DpadDown, first}, {GamepadButton::DpadRight, pedal},
                 {GamepadButton::DpadDown, last},  {GamepadButton::DpadRight, first},
                 {GamepadButton::DpadUp, last},    {GamepadButton::DpadLeft, pedal},
                 {GamepadButton::DpadUp, first}};
    // The order is First, Pedal, Last. The fourth step wraps forward from Last to First and the
    // fifth wraps back from First to Last; the final step leaves First focused for the presses
    // below.
    for (const Step& st : steps) {
        tap(st.button);
        EXPECT_EQ(ui->focused(), st.focused) << gamepadButtonName(st.button);
        EXPECT_EQ(st.focused->state(), Selectable::State::Highlighted) << "the focus shows";
    }
    tap(GamepadButton::South);
    EXPECT_EQ(firstClicks, 1);
    tap(GamepadButton::DpadRight);
    pad(GamepadButton::South, true);
    EXPECT_TRUE(pedal->held()) << "A holds the control like a finger";
    pad(GamepadButton::South, false);
    EXPECT_FALSE(pedal->held());
    EXPECT_EQ(downs, 1);
    // Shift-Tab steps back as the d-pad's up does.
    Input::queueKey(Key::Shift, true);
    // Shift is queued ahead of Tab in the same frame, so it is already down when Tab is handled.
    // The focus goes from Pedal back to First, over the locked button.
    Input::queueKey(Key::Tab, true);
    frame();
    Input::queueKey(Key::Tab, false);
    Input::queueKey(Key::Shift, false);
    frame();
    EXPECT_EQ(ui->focused(), first);
    EXPECT_FALSE(pedal->selected());
}

TEST_F(UiTest, AControlBoundToTheGamepadsAKeepsItWhileAnotherHasTheFocus) {
    Button* focusedButton = control<Button>("Focused", {-300, 0});
    Button* take = control<Button>("TakeMission", {300, 0});
    // The binding gives this button the gamepad's South button directly, without any focus. That
    // is the same button that presses the focused control, so one press has two possible takers.
    bindControl(*take->gameObject, {Key::Return}, {GamepadButton::South});
    int focusedClicks = 0, takeClicks = 0;
    focusedButton->onClick.addListener([&] { ++focusedClicks; });
    take->onClick.addListener([&] { ++takeClicks; });
    auto tap = [&](GamepadButton b) {
        Input::queueGamepadButton(b, true);
        frame();
        Input::queueGamepadButton(b, false);
        frame();
    };
    // The first step goes to the control created first, so the focus is on the unbound button and
    // the two takers are different controls.
    tap(GamepadButton::DpadDown);
    ASSERT_EQ(ui->focused(), focusedButton);
    tap(GamepadButton::South);
    EXPECT_EQ(takeClicks, 1) << "the bound control answers A";
    EXPECT_EQ(focusedClicks, 0) << "and the focused one does not";
    // Once the bound control is gone from the screen, A presses the focus.
    take->gameObject->setActive(false);
    // Hiding the bound button is enough to free South; the binding is not removed and the focus
    // has not moved since.
    tap(GamepadButton::South);
    EXPECT_EQ(takeClicks, 1);
    EXPECT_EQ(focusedClicks, 1);
}

TEST(FillTest, FillAmountIsClamped) {
    struct Case {
        float in, stored;
    } cases[] = {{-1, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {2, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    // The amount is plain state of the Image, so neither a scene nor a game object is needed.
    Image img;
    EXPECT_EQ(img.fillAmount(), 1);
    for (const Case& c : cases) {
        img.setFillAmount(c.in);
        EXPECT_EQ(img.fillAmount(), c.stored) << c.in;
    }
}

// The shape is built in a unit square, so its area must equal the amount itself. The centroid then
// tells whether the right part was covered, which the area alone cannot show.
TEST(FillTest, FilledShapeCoversTheAmount) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 centroidSide;  // sign of the covered part's offset from the centre (0 = centred)
    } cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, {-1, 0}},  {FillMethod::Horizontal, 1, true, 0.3f, {1, 0}},
        {FillMethod::Vertical, 0, true, 0.6f, {0, -1}},    {FillMethod::Vertical, 1, true, 0.6f, {0, 1}},
        {FillMethod::Radial360, 0, true, 0.25f, {-1, -1}}, {FillMethod::Radial360, 0, false, 0.25f, {1, -1}},
        {FillMethod::Radial360, 2, true, 0.5f, {1, 0}},    {FillMethod::Radial360, 0, true, 0.125f, {-1, -1}},
        {FillMethod::Radial360, 0, true, 1, {0, 0}},       {FillMethod::Radial360, 3, true, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        // The result is a flat list in which every three points form a triangle. For Radial360
        // from origin 0, clockwise, 0.125 is the triangle from the centre to the middle of the
        // bottom edge and the lower left corner: area 0.125, centroid left of and below the
        // centre.
        std::vector<Vec2> t = fillTriangles(c.method, c.origin, c.clockwise, c.amount);
        EXPECT_NEAR(triangleArea(t), c.amount, 1e-4)
            << static_cast<int>(c.method) << " " << c.origin << " " << c.amount;
        Vec2 sum;
        float area = 0;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            // Half the absolute cross product is the triangle's area, whichever way its points
            // run.
            float a = std::abs((t[i + 1] - t[i]).cross(t[i + 2] - t[i])) / 2;
            // A triangle's centroid is the mean of its corners. Weighting it by area lets the sum
            // be divided by the total afterwards.
            sum += (t[i] + t[i + 1] + t[i + 2]) * (a / 3);
            area += a;
        }
        // An amount of 0 covers no area, so the division is skipped and the offset counts as
        // centred.
        Vec2 centroid = area > 0 ? sum / area - Vec2{0.5f, 0.5f} : Vec2{};
        // Offsets below 0.001 count as 0, so rounding does not turn a centred shape into a left or
        // right one. For example, Horizontal at 0.3 from origin 0 has its centroid at x = 0.15, an
        // offset of -0.35, which becomes -1.
        auto side = [](float v) { return std::abs(v) < 1e-3f ? 0.0f : (v < 0 ? -1.0f : 1.0f); };
        EXPECT_EQ(side(centroid.x), c.centroidSide.x)
            << static_cast<int>(c.method) << " " << c.origin << " " << c.amount;
        EXPECT_EQ(side(centroid.y), c.centroidSide.y)
            << static_cast<int>(c.method) << " " << c.origin << " " << c.amount;
        // Area and centroid could both come out right with points outside the square, so the
        // bounds are checked too, with a little room for rounding.
        for (const Vec2& p : t) {
            EXPECT_GE(p.x, -1e-5f);
            EXPECT_LE(p.x, 1 + 1e-5f);
            EXPECT_GE(p.y, -1e-5f);
            EXPECT_LE(p.y, 1 + 1e-5f);
        }
    }
}

}  // namespace
}  // namespace hh
