// Keys and gamepad inputs bound to on-screen controls press them as a finger would.
#include "platform/ui/ControlBinding.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/ScenarioRunner.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "support/HeadlessEngine.h"

namespace hh {
namespace {

// Gives each test a fresh engine with an empty canvas on a 1920 by 1080 screen. Tests place
// controls on it, bind inputs to them, then queue input and run frames to see the effect.
class Bindings : public test::HeadlessEngineTest {
protected:
    void SetUp() override {
        Canvas::setScreenSize(1920, 1080);
        SceneCatalog::add(
            {993, "BindingTestScene", [](Scene& s) { s.createObject("Canvas")->addComponent<Canvas>(); }});
        engine().loadScene(993);
        engine().system<UiSystem>();
        canvas = GameObject::find("Canvas");
    }

    // Makes a 100 by 100 control, `pos` away from the canvas centre. Positions in a test must lie
    // at least 100 apart on one axis, or the controls overlap and one may cover the other. The
    // Image gives the control something to be hit on, and the component under test is added last.
    template <class T>
    T* control(const char* name, Vec2 pos) {
        GameObject* o = GameObject::create(name, canvas);
        o->addComponent<RectTransform>()->set({0.5f, 0.5f}, pos, {100, 100});
        o->addComponent<Image>();
        return o->addComponent<T>();
    }
    void frame() { engine().runHeadlessFrame(); }
    // Queued input takes effect in a frame, so each call runs one. A press and its release made
    // through this helper therefore fall in two separate frames.
    void key(Key k, bool down) {
        Input::queueKey(k, down);
        frame();
    }

    GameObject* canvas = nullptr;
};

// The press alone only shows as pressed; the click comes with the release. The second half repeats
// this with the gamepad button bound to the same control, which brings the count from 1 to 2.
TEST_F(Bindings, AKeyClicksAButtonOnRelease) {
    auto* ignition = control<Button>("key", {0, 0});
    int clicks = 0;
    ignition->onClick.addListener([&] { ++clicks; });
    bindControl(*ignition->gameObject, {Key::E}, {GamepadButton::Start});
    key(Key::E, true);
    EXPECT_TRUE(ignition->isPressed());
    EXPECT_EQ(clicks, 0);
    key(Key::E, false);
    EXPECT_FALSE(ignition->isPressed());
    EXPECT_EQ(clicks, 1);
    Input::queueGamepadButton(GamepadButton::Start, true);
    frame();
    Input::queueGamepadButton(GamepadButton::Start, false);
    frame();
    EXPECT_EQ(clicks, 2);
}

// The bound inputs act together as one finger: the first to go down presses and the last to go up
// releases. Right down gives "down", Right up changes nothing while D is held, and D up gives
// "up". The trigger then adds the second pair, so the log has four entries and not more.
TEST_F(Bindings, HoldButtonsAreHeldWhileAnyBoundInputIs) {
    auto* pedal = control<HoldButton>("moveForward", {400, 0});
    std::vector<std::string> log;
    pedal->onDown.addListener([&] { log.push_back("down"); });
    pedal->onUp.addListener([&] { log.push_back("up"); });
    bindControl(*pedal->gameObject, {Key::Right, Key::D}, {}, {{GamepadAxis::TriggerRight}});
    key(Key::Right, true);
    key(Key::D, true);  // a second key on the same control changes nothing
    key(Key::Right, false);
    EXPECT_TRUE(pedal->held());
    key(Key::D, false);
    EXPECT_FALSE(pedal->held());
    Input::queueGamepadAxis(GamepadAxis::TriggerRight, 0.3f);
    frame();
    EXPECT_FALSE(pedal->held());  // below the threshold
    Input::queueGamepadAxis(GamepadAxis::TriggerRight, 0.9f);
    frame();
    EXPECT_TRUE(pedal->held());
    Input::queueGamepadAxis(GamepadAxis::TriggerRight, 0);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "down", "up"}));
}

// Both controls share one stick axis and differ only in the sign of their binding. At -0.8 the
// binding with -1 is past its threshold, while for the one with +1 the stick points the other way.
TEST_F(Bindings, ATiltStickPressesOnlyInItsDirection) {
    auto* back = control<HoldButton>("upArrow", {0, 200});
    auto* forward = control<HoldButton>("downArrow", {0, -200});
    bindControl(*back->gameObject, {Key::Up, Key::W}, {}, {{GamepadAxis::LeftY, +1}});
    bindControl(*forward->gameObject, {Key::Down, Key::S}, {}, {{GamepadAxis::LeftY, -1}});
    Input::queueGamepadAxis(GamepadAxis::LeftY, -0.8f);
    frame();
    EXPECT_FALSE(back->held());
    EXPECT_TRUE(forward->held());
}

TEST_F(Bindings, AKeyPressesOnlyWhatAFingerCould) {
    auto* gear = control<Toggle>("gear", {0, 0});
    bindControl(*gear->gameObject, {Key::G}, {GamepadButton::North});
    struct Case {
        const char* what;
        void (*setUp)(Toggle*);
        bool flips;
    } cases[] = {
        {"shown", [](Toggle*) {}, true},
        {"not interactable", [](Toggle* t) { t->interactable = false; }, false},
        {"hidden", [](Toggle* t) { t->gameObject->setActive(false); }, false},
        {"see-through", [](Toggle* t) { t->gameObject->addComponent<CanvasGroup>()->alpha = 0; }, false},
    };
    // The toggle keeps its state from case to case, so each one compares with the value just
    // before its key press instead of a fixed on or off.
    for (const auto& c : cases) {
        c.setUp(gear);
        bool before = gear->isOn();
        key(Key::G, true);
        key(Key::G, false);
        EXPECT_EQ(gear->isOn() != before, c.flips) << c.what;
    }
}

TEST_F(Bindings, TakenAwayWhileHeldItReleasesWithoutAClick) {
    auto* ignition = control<Button>("key", {0, 0});
    int clicks = 0;
    ignition->onClick.addListener([&] { ++clicks; });
    bindControl(*ignition->gameObject, {Key::E});
    key(Key::E, true);
    // The key stays down while the control stops accepting input, so the next frame has to end the
    // press by itself.
    ignition->interactable = false;
    frame();
    EXPECT_FALSE(ignition->isPressed());
    ignition->interactable = true;
    frame();  // still held: no new press until the key goes down again
    EXPECT_FALSE(ignition->isPressed());
    // This release belongs to a press that was already cancelled, so it must not count as a click.
    // Only the full press and release after it brings the count to 1.
    key(Key::E, false);
    EXPECT_EQ(clicks, 0);
    key(Key::E, true);
    key(Key::E, false);
    EXPECT_EQ(clicks, 1);
}

// A replay lays its bar and a sheet over the whole game: the keys it plays back still press the
// game's controls under the sheet, as they did in the run, and the bar's own keys press the bar's.
TEST_F(Bindings, AnInputsOwnOverlayHidesNoControlItAnswersFor) {
    // Passes the live state of each binding straight through, so the keys act as usual and the
    // cases below differ only in whether an overlay is named.
    struct Overlaid : BindingInput {
        const GameObject* over = nullptr;
        bool held(const ControlBinding&, bool live) override { return live; }
        const GameObject* overlay() const override { return over; }
    } input;
    auto* pedal = control<HoldButton>("moveForward", {400, 0});
    bindControl(*pedal->gameObject, {Key::Right});
    GameObject* bar = GameObject::create("Overlay");
    // The higher sort order puts this canvas, and so the sheet, in front of the one holding the
    // pedal.
    bar->addComponent<Canvas>()->sortOrder = 100;
    GameObject* sheet = GameObject::create("sheet", bar);
    // As large as the screen and centred, so it covers the pedal at x = 400 and a finger there
    // would meet the sheet first.
    sheet->addComponent<RectTransform>()->set({0.5f, 0.5f}, {0, 0}, {1920, 1080});
    sheet->addComponent<Image>();
    // Created after the sheet under the same parent, so it lies in front of it and can be pressed
    // in all three cases.
    GameObject* pause = GameObject::create("pause", bar);
    pause->addComponent<RectTransform>()->set({0.5f, 0.5f}, {-400, 0}, {100, 100});
    pause->addComponent<Image>();
    auto* pauseButton = pause->addComponent<Button>();
    bindControl(*pause, {Key::Space});
    struct Case {
        const char* what;
        BindingInput* input;
        const GameObject* over;
        bool pedalPressed;
    } cases[] = {
        {"keys and pads as they are", nullptr, nullptr, false},
        {"an input without an overlay", &input, nullptr, false},
        {"an input with the sheet's canvas as its overlay", &input, bar, true},
    };
    for (const auto& c : cases) {
        input.over = c.over;
        // The input is a static pointer shared by all bindings, so it has to be set for each case,
        // the null one included.
        ControlBinding::input = c.input;
        key(Key::Right, true);
        key(Key::Space, true);
        EXPECT_EQ(pedal->held(), c.pedalPressed) << c.what;
        EXPECT_TRUE(pauseButton->isPressed()) << c.what;
        // Both keys go up again before the next case, which would otherwise start with the
        // controls already held.
        key(Key::Right, false);
        key(Key::Space, false);
    }
    // `input` is a local of this test; left in place, the static pointer would dangle and later
    // tests would read through it.
    ControlBinding::input = nullptr;
}

// A line lists the keys, pad buttons and sticks of one binding, joined by " / ", then its label.
// Without a label the object's name stands in, as for zoomIn. The lines follow the order in which
// the controls were bound here.
TEST_F(Bindings, TheLegendListsEveryBinding) {
    auto* ignition = control<Button>("key", {0, 0});
    auto* zoomIn = control<HoldButton>("zoomIn", {200, 0});
    auto* tilt = control<HoldButton>("upArrow", {400, 0});
    bindControl(*ignition->gameObject, {Key::E}, {GamepadButton::Start}).label = "ignition";
    bindControl(*zoomIn->gameObject, {Key::Plus}, {GamepadButton::RightShoulder});
    bindControl(*tilt->gameObject, {Key::Up, Key::W}, {}, {{GamepadAxis::LeftY, +1}}).label = "tilt back";
    frame();
    EXPECT_EQ(ControlBinding::legend(),
              "E / Start: ignition\n+ / RB: zoomIn\nUp / W / Left stick up: tilt back");
    // A key can be looked up by its symbol as well as by its word.
    EXPECT_EQ(keyFromName("+"), Key::Plus);
    EXPECT_EQ(keyFromName("Minus"), Key::Minus);
}

// Defined at namespace scope, so the scene is in the catalogue before any test runs and the script
// below can load it by its number, 994.
SceneCatalog::Entry boundScene(994, "BoundControls", [](Scene& s) {
    GameObject* c = s.createObject("Canvas");
    c->addComponent<Canvas>();
    GameObject* o = s.createObject("moveButton", c);
    o->addComponent<RectTransform>()->set({0.5f, 0.5f}, {0, 0}, {100, 100});
    o->addComponent<Image>();
    o->addComponent<HoldButton>();
    bindControl(*o, {Key::D}, {GamepadButton::RightShoulder}, {{GamepadAxis::TriggerRight}});
});

// Runs without the fixture, so it quiets the log and clears the input itself before making its
// engine.
TEST(BindingScenarios, KeysPadButtonsAndSticksReachBoundControls) {
    Log::setEcho(false);
    Input::reset();
    Engine engine{EngineConfig{.headless = true}};
    engine.system<UiSystem>();
    ScenarioRunner runner(engine);
    std::ostringstream out;
    // Each input is followed by a frame before its expectation, as the binding only sees it then.
    // The last two lines are wrong on purpose: Z is no pad button and 2 is outside the stick's
    // range.
    ScenarioSummary s = runner.run(
        "load 994\nframes 1\n"
        "key down D\nframes 1\nexpect field moveButton ControlBinding.pressing true\nkey up D\nframes 1\n"
        "pad down RB\nframes 1\nexpect field moveButton ControlBinding.pressing true\npad up RB\nframes 1\n"
        "stick RT 0.9\nframes 1\nexpect field moveButton ControlBinding.pressing true\n"
        "stick RT 0\nframes 1\nexpect field moveButton ControlBinding.pressing false\n"
        "pad down Z\nstick RT 2\n",
        out);
    // The four passes are the expectations for D, RB, the trigger at 0.9 and the trigger at 0. The
    // two failures are the bad lines, which also shows that the run goes on after the first of
    // them.
    EXPECT_EQ(s.passed, 4) << out.str();
    EXPECT_EQ(s.failed, 2) << out.str();
    EXPECT_NE(out.str().find("a gamepad button (A, B, X, Y, Start, Back, LB, RB, DpadUp, DpadDown, DpadLeft, "
                             "DpadRight), found \"Z\""),
              std::string::npos);
    EXPECT_NE(out.str().find("a value from -1 to 1, found \"2\""), std::string::npos);
    // Input is process-wide, so it is cleared again for whichever test comes next.
    Input::reset();
}

}  // namespace
}  // namespace hh
