// Scene 1, the start menu: on to truck selection, the options panel with the volume slider and the
// notifications switch, exit, and the opening counter that may bring up the rate-this-app prompt.
#include "navigation/GameManager.h"
#include "navigation/StarGameScript.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/services/RatePrompt.h"
#include "platform/ui/ControlBinding.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/hackMoney.h"
#include "scenes/Build.h"
#include "scenes/MenuPieces.h"

#include "level/AudioManger.h"

namespace hh {
namespace {

using namespace build;

void buildRatePrompt(Scene& s, const menu::MenuScene& m) {
    GameObject* dim = fill(s, m.overlayCanvas, "RatePrompt");
    rect(dim, kDim);
    GameObject* card = panel(s, dim, "RatePanel", "Enjoying Hillhaul?", {0, 0}, {1000, 520});
    caption(s, card, "RateText", "A rating helps other drivers find the game.", {0, 60}, {880, 120}, 40);
    RatePrompt* prompt = dim->addComponent<RatePrompt>();
    prompt->panel = dim;
    prompt->rateUrl = "https://play.google.com/store/apps/details?id=com.hillhaul.game";
    prompt->rateButton = button(s, card, "Rate", "Rate", {-320, -150}, {290, 120});
    // Escape or B answers "later".
    prompt->laterButton = closeKey(button(s, card, "Later", "Later", {0, -150}, {290, 120}, kBlue));
    prompt->neverButton = button(s, card, "Never", "Never", {320, -150}, {290, 120}, kRed);
    GameObject* manager = s.createObject("GameManager");
    manager->addComponent<GameManager>()->ratePrompt = prompt;
}

void buildStartMenu(Scene& s) {
    menu::MenuScene m = menu::base(s, "menus/background.svg", true);
    GameObject* badge = element(s, m.canvas, "Badge", {0.5f, 0.5f}, {0, 250}, {760, 250});
    image(badge, "menus/badge.svg");
    label(s, badge, "GameTitle", "Hillhaul", 130, Color::white())->outline = 7;

    GameObject* scriptObj = s.createObject("StarGameScript");
    StarGameScript* menuScript = scriptObj->addComponent<StarGameScript>();
    menuScript->saveAndLoad = m.store;
    menuScript->clickSound = menu::sound(s, m, "clickSound", "buttonClick");

    Button* play = button(s, m.canvas, "GoToCarSelect", "Play", {0, 20}, {520, 150});
    menu::bind(play, [menuScript] { menuScript->GoToCarSelect(); });
    bindControl(*play->gameObject, {}, {GamepadButton::Start}).label = "play";
    Button* optionsButton = button(s, m.canvas, "Options", "Options", {-300, -170}, {440, 120}, kBlue);
    menu::bind(optionsButton, [menuScript] { menuScript->Options(); });
    Button* exitGame = button(s, m.canvas, "ExitGame", "Exit", {300, -170}, {440, 120}, kRed);
    menu::bind(exitGame, [menuScript] { menuScript->ExitGame(); });
    // A page is closed by its browser: there the menu has no Exit, and Options stands under Play.
    if (!Application::canQuit()) {
        exitGame->gameObject->setActive(false);
        optionsButton->gameObject->getComponent<RectTransform>()->setAnchoredPosition({0, -170});
    }

    // The options panel is modal: it sits on a dimmed screen that takes the clicks around it.
    GameObject* optionsScreen = fill(s, m.overlayCanvas, "optionsObject");
    rect(optionsScreen, kDim);
    GameObject* options = panel(s, optionsScreen, "OptionsPanel", "Options", {0, -20}, {900, 600});
    caption(s, options, "VolumeLabel", "Volume", {-250, 100}, {300, 60}, 44, kInk, TextAlign::Left);
    Slider* volume = slider(s, options, "soundMixer", {120, 100}, {440, 60}, 1);
    caption(s, options, "NotificationsLabel", "Notifications", {-250, -40}, {360, 60}, 44, kInk,
            TextAlign::Left);
    Button* notes = button(s, options, "notefactions", "", {200, -40}, {240, 100}, Color::white());
    notes->gameObject->getComponent<Image>()->color = {0.85f, 0.87f, 0.92f, 1};
    GameObject* on = element(s, notes->gameObject, "onImage", {0.5f, 0.5f}, {0, 0}, {220, 84});
    sliced(on, "ui/button.svg", 30, kGreen)->raycastTarget = false;
    label(s, on, "onText", "On", 38, Color::white())->outline = 3;
    GameObject* off = element(s, notes->gameObject, "offImage", {0.5f, 0.5f}, {0, 0}, {220, 84});
    sliced(off, "ui/button.svg", 30, {0.55f, 0.55f, 0.6f, 1})->raycastTarget = false;
    label(s, off, "offText", "Off", 38, Color::white())->outline = 3;
    off->setActive(false);
    menu::bind(notes, [menuScript] { menuScript->notefactions(); });
    Button* close =
        closeKey(button(s, options, "ButtonCloseOptions", "Close", {0, -200}, {320, 110}, kOrange));
    menu::bind(close, [menuScript] { menuScript->CloseOptions(); });
    optionsScreen->setActive(false);
    menuScript->optionsObject = optionsScreen;
    // The close button sits inside the panel here, so hiding the panel hides it too.
    menuScript->ButtonCloseOptions = close->gameObject;
    menuScript->onImage = on;
    menuScript->offImage = off;

    AudioManger* audio = volume->gameObject->addComponent<AudioManger>();
    audio->saveAndLoad = m.store;
    audio->soundMixer = volume;
    menuScript->audioManger = audio;

    // The developer counters behind two buttons nobody sees, in the bottom corners; they are there
    // only in developer mode, never in a player's game.
    hackMoney* hack = scriptObj->addComponent<hackMoney>();
    hack->saveAndLoad = m.store;
    Button* money = iconButton(s, m.canvas, "AddMoney", "", {0, 0}, {120, 120}, {1, 1, 1, 0});
    money->gameObject->getComponent<RectTransform>()->set({0, 0}, {60, 60}, {120, 120});
    menu::bind(money, [hack] { hack->AddMoney(); });
    Button* stars = iconButton(s, m.canvas, "AddStar", "", {0, 0}, {120, 120}, {1, 1, 1, 0});
    stars->gameObject->getComponent<RectTransform>()->set({1, 0}, {-60, 60}, {120, 120});
    menu::bind(stars, [hack] { hack->AddStar(); });
    money->gameObject->setActive(Application::developerMode());
    stars->gameObject->setActive(Application::developerMode());

    buildRatePrompt(s, m);
}

SceneCatalog::Entry startMenu(1, "startMenu", buildStartMenu);

}  // namespace
}  // namespace hh
