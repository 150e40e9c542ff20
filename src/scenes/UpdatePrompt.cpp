#include "scenes/UpdatePrompt.h"

#include "navigation/starScreenLoad.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/Build.h"
#include "services/UpdateGameScripts.h"

using namespace hh;

UpdatePromptObjects buildUpdatePrompts(Scene& s, GameObject* canvas, starScreenLoad* loader,
                                       UpdateGameScripts* check) {
    UpdatePromptObjects out;

    // The lamp: grey until the check decides (green start, orange optional, red forced).
    out.led_Check = build::element(s, canvas, "led_Check", {0.5f, 0}, {-560, 150}, {56, 56});
    Image* lamp = build::image(out.led_Check, "ui/knob.svg", Color{0.6f, 0.6f, 0.65f, 1});
    lamp->preserveAspect = true;
    lamp->raycastTarget = false;

    // The forced prompt: the game cannot start until it is updated.
    out.force_update_Menu = build::fill(s, canvas, "force_update_Menu");
    build::rect(out.force_update_Menu, build::kDim);
    GameObject* forced =
        build::panel(s, out.force_update_Menu, "ForceUpdatePanel", "Update required", {0, 0}, {1100, 640});
    Text* description = build::caption(s, forced, "DescriptionUpdateText", "", {0, 70}, {960, 220}, 40);
    Text* version = build::caption(s, forced, "versoinUpdateText", "", {0, -90}, {960, 60}, 36, build::kBlue);
    // Both texts come from the remote settings, at any length: they wrap inside the panel.
    description->wrap = true;
    version->wrap = true;
    Button* forcedUpdate =
        build::button(s, forced, "Open_Url_Update", "Update", {-220, -220}, {380, 130}, build::kGreen);
    Button* exit = build::button(s, forced, "ExitApp", "Exit", {220, -220}, {380, 130}, build::kRed);
    // In a browser the tab is closed instead; Update takes the middle.
    if (!hh::Application::canQuit()) {
        exit->gameObject->setActive(false);
        forcedUpdate->gameObject->getComponent<hh::RectTransform>()->setAnchoredPosition({0, -220});
    }
    out.force_update_Menu->setActive(false);

    // The optional prompt: a new version is out; the player may go on.
    out.Optional_update_Menu = build::fill(s, canvas, "Optional_update_Menu");
    build::rect(out.Optional_update_Menu, build::kDim);
    GameObject* optional =
        build::panel(s, out.Optional_update_Menu, "OptionalUpdatePanel", "New version!", {0, 0}, {1100, 600});
    build::caption(s, optional, "OptionalUpdateLine", "A new Hillhaul is out, with more to haul.", {0, 80},
                   {960, 120}, 42);
    Button* optionalUpdate =
        build::button(s, optional, "Open_Url_Update", "Update", {-330, -170}, {300, 130}, build::kGreen);
    Button* rate = build::button(s, optional, "Open_Url_Rate", "Rate", {0, -170}, {300, 130}, build::kYellow);
    // Escape or B is the player's "later".
    Button* later = build::closeKey(
        build::button(s, optional, "CancelUpdate", "Later", {330, -170}, {300, 130}, build::kBlue));
    out.Optional_update_Menu->setActive(false);

    if (loader) {
        loader->DescriptionUpdateText = description;
        loader->versoinUpdateText = version;
        loader->updateGame = check;
        forcedUpdate->onClick.addListener([loader] { loader->Open_Url_Update(); });
        optionalUpdate->onClick.addListener([loader] { loader->Open_Url_Update(); });
        rate->onClick.addListener([loader] { loader->Open_Url_Rate(); });
        exit->onClick.addListener([loader] { loader->ExitApp(); });
    }
    if (check) {
        check->starScreenLoad = loader;
        check->force_update_Menu = out.force_update_Menu;
        check->Optional_update_Menu = out.Optional_update_Menu;
        check->led_Check = lamp;
        later->onClick.addListener([check] {
            check->CancelUpdate();
            // The prompt goes once the player has chosen to go on.
            if (check->Optional_update_Menu) check->Optional_update_Menu->setActive(false);
        });
    }
    return out;
}
