// Truck selection: the ten truck cards on one strip, paged one card at a time, the "Selected" marks,
// the star total, and the ways out to level selection, the garage and the start menu.
#pragma once

#include <vector>

#include "garage/CarStrip.h"
#include "platform/Component.h"

namespace hh {
class Inspector;
class RectTransform;
class Toggle;
class Text;
class Button;
class Slider;
class Animator;
}  // namespace hh
class SAVEandLOAD;
class AllSoundCarSelect1;
class Network_Ads;

class SelectCarScript1 : public hh::Component {
public:
    // ---- Set by the scene author ----
    SAVEandLOAD* saveAndLoad = nullptr;
    AllSoundCarSelect1* allSoundCarSelect1 = nullptr;
    // The strip of cards; card k is on view at x = -1750 k.
    hh::RectTransform* cars = nullptr;
    std::vector<hh::Toggle*> checkMarkCarsToggle = std::vector<hh::Toggle*>(10, nullptr);
    std::vector<hh::Text*> selectText = std::vector<hh::Text*>(10, nullptr);
    hh::Text* allStarsEarnedTEXT = nullptr;
    hh::Text* priceSubText = nullptr;
    hh::Button* nextCarButton = nullptr;
    hh::Button* PreviousCarButton = nullptr;
    hh::Slider* starsSlider = nullptr;
    hh::Animator* SubTextAnim = nullptr;
    hh::Animator* BalanceAnim = nullptr;
    hh::Animator* carAnim = nullptr;

    // ---- Run time ----
    int stepCarIntNextAndPrevious = 0;
    int goCarSpeed = 0;
    // Found by type when the screen opens.
    Network_Ads* Network_ads = nullptr;

    static constexpr float kCardSpacing = CarStrip::kCardSpacing;
    static constexpr int kStartMenuIndex = 1;
    static constexpr int kGarageIndex = 3;
    static constexpr int kLevelSelectIndex = 4;

    void onStart() override;
    // The fields scenarios may check.
    void inspect(hh::Inspector& in) override;
    void onFixedStep() override;

    // ---- Operations (bound to buttons) ----
    void NextCar0();
    void PreviousCar0();
    void GoToCarSelected();
    void BackButton();
    void GarageButton();
    // Redraws the ten check marks and labels from the selected truck.
    void ToggleOnOff();

    // ---- Routines ----
    hh::Routine NextCar();
    hh::Routine PreviousCar();
    hh::Routine GoToCarSum();
    hh::Routine GoToCarSub();
    hh::Routine garage();
    hh::Routine starSound();
    hh::Routine CarAnimm();

    void stars();
    void GoToScene();

private:
    hh::Routine slide(float dx);
    hh::Routine returnSlide(float dx);
    void setPaging(bool on);
    // Pays off every purchase still counting down, so the save that follows holds the full charge.
    void settlePurchases();
    int shownStars_ = -1;
};
