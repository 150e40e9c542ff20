// The start screen's remote settings check: fetches the game's remote settings, and half a second
// after start decides whether the game starts, offers an update or forces one; the status lamp shows
// which.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace hh {
class ConfigResponse;
class GameObject;
class Image;
}  // namespace hh
class starScreenLoad;

class UpdateGameScripts : public hh::Component {
public:
    // ---- Remote settings read ----
    int32_t AppBundleVersion = 0;
    int32_t LastBundleVersion = 0;
    bool forceUpdate = false;
    std::string UrlUpdate;
    std::string UrlRate;
    bool RestartAppBool = false;
    std::string DescriptionUpdate;
    // The game's name for the version text of the forced prompt.
    std::string versoinUpdate;
    std::string assignmentId;

    // The start may proceed.
    bool Updated = false;

    // ---- Set by the scene author ----
    ::starScreenLoad* starScreenLoad = nullptr;
    hh::GameObject* force_update_Menu = nullptr;
    hh::GameObject* Optional_update_Menu = nullptr;
    hh::Image* led_Check = nullptr;
    // The remote settings service's identifiers for this build.
    std::string customUserId = "hillhaul-desktop";
    std::string environmentId = "production";

    // ---- Engine hooks ----
    // Registers the fetch-completed handler, sets the identifiers, requests the settings and starts
    // the check.
    void onCreate() override;
    void onDestroy() override;
    void inspect(hh::Inspector& in) override;

    // ---- Operations ----
    // Called when a fetch completes: only an answer from the remote service is used.
    void ApplyRemoteSettings(const hh::ConfigResponse& response);
    // Bound to the prompt's cancel button: the start may proceed.
    void CancelUpdate();
    // Starts the game again and quits this run.
    void RestartApp();

    // The decision, half a second after start.
    hh::Routine StarCheck();

private:
    int handler_ = 0;
};
