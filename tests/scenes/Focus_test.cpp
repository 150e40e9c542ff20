// Tab and the d-pad move the focus only over controls a finger could press: never onto an invisible
// control (the developer corners), never behind an open modal panel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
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

namespace hh {
namespace {

namespace fs = std::filesystem;

class Focus : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("hillhaul-focus-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        DataFolder::set(dir_.string());
        Settings::reload();
        Log::setEcho(false);
        Input::reset();
        Random::seed(5);
        Application::setDeveloperMode(true);  // the corners are there, invisible
        engine_ = std::make_unique<Engine>(EngineConfig{true});
        ui_ = &engine_->system<UiSystem>();
    }
    void TearDown() override {
        Application::setDeveloperMode(false);
        engine_.reset();
        Input::reset();
        fs::remove_all(dir_);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->runHeadlessFrame();
    }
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
    fs::path dir_;
    std::unique_ptr<Engine> engine_;
    UiSystem* ui_ = nullptr;
};

TEST_F(Focus, NeverOnInvisibleControlsNorBehindAModalPanel) {
    engine_->loadScene(1);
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
