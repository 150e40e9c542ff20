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
#include "scenes/UpdatePrompt.h"
#include "services/Network_Ads.h"
#include "services/UpdateGameScripts.h"

namespace hh {
namespace {

using namespace build;

void buildStartScreen(Scene& s) {
    menu::MenuScene m = menu::base(s, "menus/background.svg", false);
    // The advertising component lives from the start on, across every scene.
    Network_Ads::ensure();

    GameObject* badge = element(s, m.canvas, "Badge", {0.5f, 0.5f}, {0, 170}, {900, 300});
    image(badge, "menus/badge.svg");
    Text* name = label(s, badge, "GameTitle", "Hillhaul", 150, Color::white());
    name->outline = 8;
    caption(s, m.canvas, "Tagline", "Haul the load over the hills", {0, -10}, {1200, 70}, 48, Color::white())
        ->outline = 4;

    GameObject* starter = s.createObject("starScreenLoad");
    starScreenLoad* start = starter->addComponent<starScreenLoad>();
    Slider* bar = slider(s, m.canvas, "loadSlider", {0, -220}, {900, 70}, 0, kGreen);
    bar->interactable = false;
    if (GameObject* knob = bar->gameObject->findChild("HandleArea")) knob->setActive(false);
    start->loadSlider = bar;

    GameObject* internet = element(s, m.canvas, "InternetPanel", {0.5f, 0.5f}, {0, -320}, {900, 80});
    label(s, internet, "InternetText", "Checking for updates...", 40, Color::white())->outline = 3;
    start->InternetPanel = internet;

    // The remote settings check, its prompts over everything and its lamp.
    GameObject* checkObj = s.createObject("UpdateGameScripts");
    UpdateGameScripts* check = checkObj->addComponent<UpdateGameScripts>();
    UpdatePromptObjects prompts = buildUpdatePrompts(s, m.overlayCanvas, start, check);
    // The lamp sits at the bar's right end.
    prompts.led_Check->getComponent<RectTransform>()->set({0.5f, 0.5f}, {500, -220}, {56, 56});
}

SceneCatalog::Entry startScreen(0, "startScreen", buildStartScreen);

}  // namespace
}  // namespace hh
