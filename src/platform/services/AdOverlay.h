// What the advertising network draws: the banner strip at the top of the screen and the full-screen
// advertisement above everything, with its countdown and its close button "AdCloseButton". The
// full-screen layer catches every pointer, so the game under it takes no input while it is open.
#pragma once

#include "platform/Component.h"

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

    // Sort order of the overlay's canvas: above the game's own canvases.
    static constexpr int kSortOrder = 30000;

private:
    void fillCreative(int creative, bool banner);
    void refreshCountdown(Ad& open);

    AdNetwork* network_ = nullptr;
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
