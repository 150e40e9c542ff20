// Scene 0, the start screen: the game's badge, the remote settings check and the first progress bar,
// which opens the start menu when full; the update prompts wait here when an update is due.
#include "navigation/starScreenLoad.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/Build.h"
#include "scenes/MenuPieces.h"

#if __has_include("services/UpdateGameScripts.h")
#include "services/UpdateGameScripts.h"
#define HILLHAUL_HAS_REMOTE_SETTINGS 1
#endif

namespace hh {
namespace {

using namespace build;

#ifndef HILLHAUL_HAS_REMOTE_SETTINGS
// Without the remote settings check the start goes on as a check that fetched nothing would: both
// versions 0, no prompt, the panel hidden and the bar started half a second in.
class StartWithoutRemoteSettings : public Component {
public:
    starScreenLoad* start = nullptr;
    void onStart() override { startRoutine(go()); }
    Routine go() {
        co_await wait(0.5);
        if (start->InternetPanel) start->InternetPanel->setActive(false);
        start->StarGame();
    }
};
#endif

void buildStartScreen(Scene& s) {
    menu::MenuScene m = menu::base(s, "menus/background.svg", false);

    GameObject* badge = element(s, m.canvas, "Badge", {0.5f, 0.5f}, {0, 170}, {900, 300});
    image(badge, "menus/badge.svg");
    Text* name = label(s, badge, "GameTitle", "Hillhaul", 150, Color::white());
    name->outline = 8;
    caption(s, m.canvas, "Tagline", "Haul the load over the hills", {0, -10}, {1200, 70}, 48, Color::white())->outline = 4;

    GameObject* starter = s.createObject("starScreenLoad");
    starScreenLoad* start = starter->addComponent<starScreenLoad>();
    Slider* bar = slider(s, m.canvas, "loadSlider", {0, -220}, {900, 70}, 0, kGreen);
    bar->interactable = false;
    if (GameObject* knob = bar->gameObject->findChild("HandleArea")) knob->setActive(false);
    start->loadSlider = bar;

    GameObject* internet = element(s, m.canvas, "InternetPanel", {0.5f, 0.5f}, {0, -320}, {900, 80});
    label(s, internet, "InternetText", "Checking for updates...", 40, Color::white())->outline = 3;
    start->InternetPanel = internet;

    // The update prompts (shown by the remote settings check): forced, and optional.
    GameObject* forced = panel(s, m.overlayCanvas, "force_update_Menu", "Update needed", {0, 0}, {1000, 620});
    start->DescriptionUpdateText = caption(s, forced, "DescriptionUpdateText", "", {0, 90}, {880, 200}, 40);
    start->versoinUpdateText = caption(s, forced, "versoinUpdateText", "", {0, -40}, {880, 60}, 36);
    menu::bind(button(s, forced, "Open_Url_Update", "Update", {-220, -200}, {380, 120}), [start] { start->Open_Url_Update(); });
    menu::bind(button(s, forced, "ExitApp", "Exit", {220, -200}, {380, 120}, kRed), [start] { start->ExitApp(); });
    forced->setActive(false);

    GameObject* optional = panel(s, m.overlayCanvas, "Optional_update_Menu", "A new version is out", {0, 0}, {1000, 520});
    caption(s, optional, "OptionalText", "Update now for the newest trucks and fixes.", {0, 60}, {880, 120}, 40);
    menu::bind(button(s, optional, "Open_Url_Update optional", "Update", {-330, -150}, {300, 120}),
               [start] { start->Open_Url_Update(); });
    menu::bind(button(s, optional, "Open_Url_Rate", "Rate", {0, -150}, {300, 120}, kBlue), [start] { start->Open_Url_Rate(); });
    Button* cancel = button(s, optional, "CancelUpdate", "Later", {330, -150}, {300, 120}, kOrange);
    optional->setActive(false);

    GameObject* lamp = element(s, m.canvas, "led_Check", {1, 0}, {-70, 70}, {56, 56});
    Image* led = image(lamp, "ui/knob.svg", {0.6f, 0.6f, 0.6f, 1});

#ifdef HILLHAUL_HAS_REMOTE_SETTINGS
    GameObject* checkObj = s.createObject("UpdateGameScripts");
    UpdateGameScripts* check = checkObj->addComponent<UpdateGameScripts>();
    check->starScreenLoad = start;
    check->force_update_Menu = forced;
    check->Optional_update_Menu = optional;
    check->led_Check = led;
    start->updateGame = check;
    menu::bind(cancel, [check] { check->CancelUpdate(); });
#else
    (void)cancel;
    (void)led;
    starter->addComponent<StartWithoutRemoteSettings>()->start = start;
#endif
}

SceneCatalog::Entry startScreen(0, "startScreen", buildStartScreen);

}  // namespace
}  // namespace hh
