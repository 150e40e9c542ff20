// One paint colour button in the garage (its object is named by the colour key, "color01".."color12"):
// trying the colour paints the truck, buying it makes it the truck's own, an owned colour is also
// fitted and recorded in the truck's selection list.
#pragma once

#include <cstdint>

#include "garage/GarageItemButton.h"
#include "platform/Component.h"

namespace hh {
class Inspector;
class GameObject;
class Text;
}  // namespace hh
class SAVEandLOAD;
class Garage2;

class BuyAndChingeColor_Garage2 : public hh::Component {
public:
    // ---- Set by the scene author ----
    Garage2* garage2 = nullptr;
    SAVEandLOAD* saveAndLoad = nullptr;
    hh::Text* colorSubPriceText = nullptr;

    // ---- Found or filled at run time ----
    int32_t subPriceColorInt = 0;
    hh::GameObject* buttonBuyColoroObj = nullptr;
    hh::GameObject* boughtColorObj = nullptr;
    hh::Text* priceColorText = nullptr;

    static constexpr int kPaySteps = GarageItemButton::kPaySteps;
    static constexpr double kPayDelay = GarageItemButton::kPayDelay;

    void onStart() override;
    // The fields scenarios may check.
    void inspect(hh::Inspector& in) override;
    void onDisable() override;
    void onApplicationQuit() override;

    // ---- Operations (bound to the button's controls) ----
    void CheckmarkSelectColor();
    void BuyCarColor();

    void ChingeCarColor();
    void SaveCarColorSelected();
    void CheckmarkSelectColor00();
    void ColorColorBackground();
    hh::Routine CunterSubPrice();

    // This colour's price for the selected truck.
    int32_t colorPrice() const;
    // Takes the rest of a running count-down at once.
    void settle();

private:
    // This button's fields, for the logic the colour and tyre buttons share.
    GarageItemButton button();
    CoinCountDown pay_;
};
