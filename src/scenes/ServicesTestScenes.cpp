// Small scenes for the services' checks: a menu with the progress store and the coin offer (97), and
// a start screen with the remote settings check, its prompts and the first bar (96).
#include "navigation/starScreenLoad.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/SAVEandLOAD.h"
#include "scenes/Build.h"
#include "scenes/CoinOffer.h"
#include "scenes/UpdatePrompt.h"
#include "services/Network_Ads.h"
#include "services/UpdateGameScripts.h"

namespace hh {
namespace {

// A start screen: title, the bar, the "no internet" panel, the prompts and the lamp.
void buildStartScreen(Scene& s) {
    GameObject* canvas = build::canvas(s, "Canvas");
    build::rect(build::fill(s, canvas, "Backdrop"), Color{0.48f, 0.78f, 0.98f, 1});
    build::caption(s, canvas, "Title", "HILLHAUL", {0, 220}, {1200, 200}, 150, Color::white())->outline = 6;
    Slider* bar = build::slider(s, canvas, "loadSlider", {0, -380}, {1000, 70}, 0, build::kGreen);
    bar->interactable = false;
    GameObject* internet = build::panel(s, canvas, "InternetPanel", "", {0, -250}, {700, 110});
    build::label(s, internet, "InternetPanelText", "Checking for updates...", 40);

    GameObject* loaderObj = s.createObject("starScreenLoad");
    starScreenLoad* loader = loaderObj->addComponent<starScreenLoad>();
    loader->loadSlider = bar;
    loader->InternetPanel = internet;
    GameObject* checkObj = s.createObject("UpdateGameScripts");
    UpdateGameScripts* check = checkObj->addComponent<UpdateGameScripts>();
    buildUpdatePrompts(s, canvas, loader, check);
}

// A menu: the balance, the progress store and the coin offer; buttons ask for the full-screen offers.
void buildCoinOfferMenu(Scene& s) {
    GameObject* canvas = build::canvas(s, "Canvas");
    build::rect(build::fill(s, canvas, "Backdrop"), Color{0.55f, 0.8f, 0.6f, 1});
    GameObject* balanceBox = build::element(s, canvas, "BalanceBox", {0, 1}, {260, -110}, {420, 110});
    build::sliced(balanceBox, "ui/panel.svg", 40);
    Text* balance = build::label(s, balanceBox, "textBalance", " 0", 52);
    GameObject* storeObj = s.createObject("SAVEandLoadScript");
    SAVEandLOAD* store = storeObj->addComponent<SAVEandLOAD>();
    store->textBalance = balance;
    buildCoinOffer(s, canvas, store);
    Network_Ads* ads = Network_Ads::ensure();
    build::button(s, canvas, "Show_Interstitial_Ad", "Interstitial", {-300, -380}, {460, 130}, build::kBlue)
        ->onClick.addListener([ads] { ads->Show_Interstitial_Ad(); });
    build::button(s, canvas, "Show_Rewarded_Ad", "Rewarded", {300, -380}, {460, 130}, build::kGreen)
        ->onClick.addListener([ads] { ads->Show_Rewarded_Ad(); });
    build::button(s, canvas, "ShowBanner", "Banner", {0, -200}, {460, 130}, build::kYellow)
        ->onClick.addListener([ads] {
            ads->DestoryBanner();
            ads->RequestBanner();
            ads->ShowBanner();
        });
}

SceneCatalog::Entry startScreen(96, "ServicesStartScreen", buildStartScreen);
SceneCatalog::Entry coinMenu(97, "ServicesCoinOfferMenu", buildCoinOfferMenu);

}  // namespace
}  // namespace hh
