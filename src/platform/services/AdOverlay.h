// What the advertising network draws: the banner strip at the top of the screen and the full-screen
// advertisement above everything, with its countdown and its close button "AdCloseButton". The
// full-screen layer catches every pointer, so the game under it takes no input while it is open.
#pragma once

#include "platform/Component.h"
#include "platform/ui/RectTransform.h"

namespace hh {

class Scene;
class GameObject;
class AdNetwork;
class Ad;
class BannerView;
class Text;
class Image;
class Button;

class AdOverlay : public Component {
public:
    // The overlay objects, on a canvas above every other, in `scene` (the objects kept across loads).
    static GameObject* build(Scene& scene, AdNetwork& network);
    // Shows the banner (or none) and the open full-screen advertisement (or none).
    void show(BannerView* banner, Ad* open);
    void onDestroy() override;

    // Sort order of the full-screen advertisement's canvas: above the game's own canvases.
    static constexpr int kSortOrder = 30000;
    // Sort order of the banner's canvas: above the game's screens (its HUD and menus draw at 0 to 10)
    // and below their modal layers (50 and up), so a modal panel's dimmer dims the banner with the
    // rest of the screen and takes its clicks.
    static constexpr int kBannerSortOrder = 40;
    // The banner strip at the top centre of every screen, in canvas units: a scene keeps its
    // controls, counters and titles out of it. The banner is drawn inside it.
    static constexpr float kBannerStripWidth = 920;
    static constexpr float kBannerStripHeight = 160;
    // The strip's rectangle on the canvas as it is laid out now (y up from the bottom edge).
    static UiRect bannerStrip();

private:
    void fillCreative(int creative, bool banner);
    void refreshCountdown(Ad& open);

    AdNetwork* network_ = nullptr;
    GameObject* bannerLayer_ = nullptr;  // the banner's own canvas, a child of the overlay's
    GameObject* banner_ = nullptr;
    Image* bannerBack_ = nullptr;
    Image* bannerArt_ = nullptr;
    Text* bannerTitle_ = nullptr;
    Text* bannerLine_ = nullptr;
    GameObject* full_ = nullptr;
    Image* fullArt_ = nullptr;
    Image* fullStripe_ = nullptr;
    Text* fullTitle_ = nullptr;
    Text* fullLine_ = nullptr;
    Text* countdown_ = nullptr;
    Image* countdownRing_ = nullptr;
    Button* close_ = nullptr;
    int bannerCreative_ = -2;
    int fullCreative_ = -2;
    int shownSeconds_ = -1;
    int shownMode_ = -1;
};

}  // namespace hh
