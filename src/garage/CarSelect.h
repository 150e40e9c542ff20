// The scroll-list truck selection: each truck a row whose price and star requirement are coloured by
// what the player can afford now.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace hh {
class Scrollbar;
class Slider;
class Text;
class Image;
class Toggle;
}  // namespace hh
class SAVEandLOAD;

class CarSelect : public hh::Component {
public:
    // ---- Set by the scene author ----
    SAVEandLOAD* sAVEandLOAD = nullptr;
    hh::Scrollbar* scrollCarSelect = nullptr;
    std::vector<int32_t> starsRequired = std::vector<int32_t>(10, 0);
    std::vector<int32_t> PriceInt = std::vector<int32_t>(10, 0);
    std::vector<hh::Text*> priceText = std::vector<hh::Text*>(10, nullptr);

    // ---- Found when the screen starts ----
    hh::Slider* allStarsEarnedSlidar = nullptr;
    hh::Text* allStarsEarnedTEXT = nullptr;
    std::vector<hh::Image*> starReqiuredColor = std::vector<hh::Image*>(10, nullptr);
    std::vector<hh::Text*> requiredStarstext = std::vector<hh::Text*>(10, nullptr);
    std::vector<hh::Image*> carsColor = std::vector<hh::Image*>(10, nullptr);
    std::vector<hh::Toggle*> CheckmarkSelected = std::vector<hh::Toggle*>(10, nullptr);

    void onStart() override;
    void onFrame() override;

    void GetComponent();
    void RequiredStars();
    void PriceText();
    void StarReqiuredText_and_Color();
};
