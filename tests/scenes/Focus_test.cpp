// Tab and the d-pad move the focus only over controls a finger could press: never onto an invisible
// control (the developer corners), never behind an open modal panel.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "support/HeadlessEngine.h"

namespace hh {
namespace {

class Focus : public test::HeadlessEngineTest {
protected:
    Focus() : HeadlessEngineTest(5) {}
    void SetUp() override {
        Application::setDeveloperMode(true);  // the corners are there, invisible
        ui_ = &engine().system<UiSystem>();
    }
    void TearDown() override { Application::setDeveloperMode(false); }
    // Where the focus lands over `steps` presses of Tab and of the d-pad, by object path.
    std::set<std::string> cycle(int steps) {
        std::set<std::string> seen;
        for (int i = 0; i < steps; ++i) {
            if (i % 2 == 0)
                Input::queueKey(Key::Tab, true);
            else
                Input::queueGamepadButton(GamepadButton::DpadDown, true);
            frames(1);
            Input::queueKey(Key::Tab, false);
            Input::queueGamepadButton(GamepadButton::DpadDown, false);
            frames(1);
            if (Selectable* s = ui_->focused()) seen.insert(path(*s->gameObject));
        }
        return seen;
    }
    static std::string path(const GameObject& o) {
        std::string p = o.name;
        for (const GameObject* q = o.parent(); q; q = q->parent())
            p = q->name + "/" + p;
        return p;
    }
    UiSystem* ui_ = nullptr;
};

TEST_F(Focus, NeverOnInvisibleControlsNorBehindAModalPanel) {
    engine().loadScene(1);
    frames(30);
    std::set<std::string> menu = cycle(12);
    EXPECT_TRUE(menu.count("Canvas/GoToCarSelect"));
    EXPECT_TRUE(menu.count("Canvas/Options"));
    for (const std::string& p : menu)
        EXPECT_EQ(p.find("Add"), std::string::npos) << p << " is invisible";

    // The options panel open: only its own controls, and a focus left behind it is dropped.
    GameObject* options = GameObject::find("Options");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(ui_->click(*options), "");
    frames(2);
    EXPECT_EQ(ui_->focused(), nullptr);
    std::set<std::string> panel = cycle(8);
    EXPECT_TRUE(panel.count("OverlayCanvas/optionsObject/OptionsPanel/ButtonCloseOptions"));
    for (const std::string& p : panel)
        EXPECT_EQ(p.rfind("OverlayCanvas/optionsObject/", 0), 0u) << p << " is behind the options panel";
}

}  // namespace
}  // namespace hh
