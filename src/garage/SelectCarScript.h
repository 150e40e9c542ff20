// The earlier truck selection screen: the same strip, paging and Selected marks as SelectCarScript1,
// with its own balance text, no sounds, and direct scene loads (no loading overlay).
#pragma once

#include <vector>

#include "garage/CarStrip.h"
#include "platform/Component.h"

namespace hh {
class RectTransform;
class Toggle;
class Text;
class Button;
class Slider;
class Animator;
class Inspector;
}  // namespace hh
class SAVEandLOAD;

class SelectCarScript : public hh::Component {
public:
    // ---- Set by the scene author ----
    SAVEandLOAD* saveAndLoad = nullptr;
    hh::RectTransform* cars = nullptr;
    std::vector<hh::Toggle*> checkMarkCarsToggle = std::vector<hh::Toggle*>(10, nullptr);
    std::vector<hh::Text*> selectText = std::vector<hh::Text*>(10, nullptr);
    hh::Text* allStarsEarnedTEXT = nullptr;
    hh::Text* priceSubText = nullptr;
    hh::Text* balnceText = nullptr;
    hh::Button* nextCarButton = nullptr;
    hh::Button* PreviousCarButton = nullptr;
    hh::Slider* starsSlider = nullptr;
    hh::Animator* SubTextAnim = nullptr;

    // ---- Run time ----
    int stepCarIntNextAndPrevious = 0;
    int goCarSpeed = 0;

    static constexpr float kCardSpacing = CarStrip::kCardSpacing;
    static constexpr int kStartScreenIndex = 0;
    static constexpr int kCarSelectIndex = 2;
    static constexpr int kGarageIndex = 3;

    // Loads the progress, then the star display.
    void onCreate() override;
    void onStart() override;
    // Developer key D redraws the check marks.
    void onFrame() override;
    void onFixedStep() override;
    void inspect(hh::Inspector& in) override;

    // ---- Operations (bound to buttons) ----
    void NextCar0();
    void PreviousCar0();
    void GoToCarSelected();
    void BackButton();
    void GarageButton();
    void ToggleOnOff();

    hh::Routine NextCar();
    hh::Routine PreviousCar();
    hh::Routine GoToCarSum();
    hh::Routine GoToCarSub();
    hh::Routine GoToScene();
    hh::Routine GarageButton0();

    void stars();
    // The balance with thousands separators, ".00" removed, coloured by its sign.
    void Balance0();

private:
    hh::Routine slide(float dx);
    hh::Routine returnSlide(float dx);
    void setPaging(bool on);
};
