// The loading component of every scene: scene changes go through the one in the scene being left.
// Menu scenes load in the background; the level scene is loaded behind a paced overlay, and in the
// level scene the same overlay runs on while the road is built.
#pragma once

#include <memory>

#include "platform/Component.h"

namespace hh {
class Inspector;
class GameObject;
class Slider;
class Text;
struct SceneLoad;
}  // namespace hh
class SAVEandLOAD;
class SpriteShapScript;

// The game's own name for its loader (lower-case, as the other scenes and the store refer to it).
class loadingScript : public hh::Component {
public:
    // ---- Set by the scene author ----
    SAVEandLOAD* saveAndLoad = nullptr;
    // The road generator (level scene only).
    SpriteShapScript* spriteShapScript = nullptr;
    hh::GameObject* loadingPanal = nullptr;
    // The overlay's bar, 0 to 1.
    hh::Slider* slider_loading = nullptr;
    hh::Text* loadingText = nullptr;
    // Seconds per step of the paced bars.
    float timeForLoading = 0;

    // Name of the level scene, where the overlay also covers the road being built.
    static constexpr const char* kStageSceneName = "4stage4";
    static constexpr int kStageSceneIndex = 5;
    // Seconds "Downloading..." stays on screen before the level scene replaces this one.
    static constexpr double kDownloadingShown = 0.25;

    // ---- Engine hooks ----
    // Mutes the level sounds until loading is over; in the level scene shows the overlay and runs it
    // on while the road is built, elsewhere hides it.
    void onCreate() override;
    // The fields scenarios may check.
    void inspect(hh::Inspector& in) override;

    // ---- Operations ----
    // Loads a menu scene in the background; no overlay.
    void lLoadLevelSpeed(int SceneIndex);
    // Loads the level scene behind the overlay.
    void LoadStageScene();
    // Loads any scene behind a fully paced overlay.
    void LoadLevels(int SceneIndex);
    // Shows the overlay at once ("Loading...", an empty bar) for a way out that waits before it
    // loads (behind an interstitial, or its 2 s pause), so the press is seen to have been taken.
    void ShowLoading();

    // The background load under way, if any (for tests and the overlay).
    std::shared_ptr<hh::SceneLoad> currentLoad;

    // ---- Routines ----
    hh::Routine Wait_Earth_Create();
    hh::Routine LoadSceneSpeed(int SceneIndex);
    hh::Routine LoadStageScene0();
    hh::Routine LoadScene(int SceneIndex);

private:
    void setBar(float value);
    void setCaption(const char* text);
    void setSound(bool on);
    // The step the overlay's bar has reached, kept as the bar's own value would be.
    float bar_ = 0;
};
