/*
 * Fetches the remote settings at creation and, half a second later, compares two version numbers
 * to choose between a plain start, an optional update and a forced one. Two paths meet in the
 * component's fields: ApplyRemoteSettings() fills them when a fetch completes, and StarCheck()
 * reads them once after its fixed delay. The check doesn't wait for the fetch, so it decides on
 * whatever the fields hold by then.
 */
#include "services/UpdateGameScripts.h"

#include "navigation/starScreenLoad.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/SelfRestart.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void UpdateGameScripts::onCreate() {
    hh::RemoteConfig& config = hh::RemoteConfig::current();
    // The handler is registered before FetchConfigs() so that the completion of this fetch can't
    // be missed. It captures this, which is why onDestroy() has to remove it.
    handler_ = config.addFetchCompleted([this](const hh::ConfigResponse& r) { ApplyRemoteSettings(r); });
    config.SetCustomUserID(customUserId);
    config.SetEnvironmentID(environmentId);
    config.FetchConfigs("{}", "{}");
    startRoutine(StarCheck());
}

void UpdateGameScripts::onDestroy() {
    // The engine or its settings system may already be gone at shutdown, so both are looked up
    // again here. A handler_ of 0 means that nothing is registered.
    if (handler_ && hh::Engine::hasCurrent())
        if (auto* config = hh::Engine::current().findSystem<hh::RemoteConfig>())
            config->removeFetchCompleted(handler_);
    handler_ = 0;
}

void UpdateGameScripts::inspect(hh::Inspector& in) {
    in.field("AppBundleVersion", AppBundleVersion);
    in.field("LastBundleVersion", LastBundleVersion);
    in.field("forceUpdate", forceUpdate);
    in.field("UrlUpdate", UrlUpdate);
    in.field("UrlRate", UrlRate);
    in.field("RestartAppBool", RestartAppBool);
    in.field("DescriptionUpdate", DescriptionUpdate);
    in.field("versoinUpdate", versoinUpdate);
    in.field("assignmentId", assignmentId);
    in.field("Updated", Updated);
    in.ref("starScreenLoad", starScreenLoad);
    in.ref("force_update_Menu", force_update_Menu);
    in.ref("Optional_update_Menu", Optional_update_Menu);
    in.ref("led_Check", led_Check);
}

void UpdateGameScripts::ApplyRemoteSettings(const hh::ConfigResponse& response) {
    // Any other origin leaves the fields untouched, so earlier values or the initial ones stay in
    // force.
    if (response.origin != hh::ConfigOrigin::Remote) return;
    AppBundleVersion = response.getInt("AppBundleVersion", 0);
    LastBundleVersion = response.getInt("LastBundleVersion", 0);
    forceUpdate = response.getBool("forceUpdate", false);
    UrlUpdate = response.getString("UrlUpdate", "");
    UrlRate = response.getString("UrlRate", "");
    RestartAppBool = response.getBool("RestartAppBool", false);
    DescriptionUpdate = response.getString("DescriptionUpdateText", "");
    versoinUpdate = response.getString("versoinUpdateText", "");
    assignmentId = response.assignmentId;
}

hh::Routine UpdateGameScripts::StarCheck() {
    co_await hh::wait(0.5);
    // Equality alone counts as up to date; neither number is treated as the newer. If no remote
    // answer has come, both are still 0 and the start proceeds.
    if (LastBundleVersion == AppBundleVersion) {
        Updated = true;
        if (led_Check) led_Check->color = hh::Color(0.07f, 0.85f, 0.02f, 1);
    } else {
        if (forceUpdate) {
            if (starScreenLoad && starScreenLoad->DescriptionUpdateText)
                starScreenLoad->DescriptionUpdateText->text = DescriptionUpdate;
            if (starScreenLoad && starScreenLoad->versoinUpdateText)
                starScreenLoad->versoinUpdateText->text = versoinUpdate;
            Updated = false;
            if (led_Check) led_Check->color = hh::Color(0.85f, 0.07f, 0.03f, 1);
            if (force_update_Menu) force_update_Menu->setActive(true);
        } else {
            Updated = false;
            if (led_Check) led_Check->color = hh::Color(0.85f, 0.46f, 0.02f, 1);
            if (Optional_update_Menu) Optional_update_Menu->setActive(true);
        }
        if (RestartAppBool) RestartApp();
    }
    // Runs after every outcome, once Updated and the menus are set.
    if (starScreenLoad) {
        if (starScreenLoad->InternetPanel) starScreenLoad->InternetPanel->setActive(false);
        starScreenLoad->StarGame();
    }
}

// Only raises the flag: the menu stays as it is and StarGame() isn't called again.
void UpdateGameScripts::CancelUpdate() {
    Updated = true;
}

void UpdateGameScripts::RestartApp() {
    // The game's own executable, with the arguments it was started with, replaces this run.
    hh::SelfRestart::start(hh::Engine::current().config().headless);
    hh::Application::quit();
}
