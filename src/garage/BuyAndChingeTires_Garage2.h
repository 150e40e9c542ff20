// One tyre button in the garage (its object is named by the tyre key, "tire01".."tire10"): trying the
// tyre puts it on the truck picture, buying it makes it the truck's own, an owned tyre is also
// fitted and recorded in the truck's selection list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "garage/GarageItemButton.h"
#include "platform/Component.h"

namespace hh {
class Inspector;
class GameObject;
class Text;
}  // namespace hh
class SAVEandLOAD;
class Garage2;

class BuyAndChingeTires_Garage2 : public hh::Component {
public:
    // ---- Set by the scene author ----
    Garage2* garage2 = nullptr;
    SAVEandLOAD* saveAndLoad = nullptr;
    hh::Text* subPriceTireText = nullptr;

    // ---- Found or filled at run time ----
    int32_t subPriceTireInt = 0;
    hh::GameObject* buttonBuyTireObj = nullptr;
    hh::GameObject* boughtTireObj = nullptr;
    hh::Text* priceTireText = nullptr;
    int32_t priceTire = 0;

    static constexpr int kPaySteps = GarageItemButton::kPaySteps;
    static constexpr double kPayDelay = GarageItemButton::kPayDelay;

    // The tyre's price for a truck: base + truck amount × tyre factor, truncated.
    static int32_t tirePrice(float basePrice, const std::optional<std::string>& truck, int tireNumber);

    void onStart() override;
    // The fields scenarios may check.
    void inspect(hh::Inspector& in) override;
    void onDisable() override;
    void onApplicationQuit() override;

    // ---- Operations (bound to the button's controls) ----
    void ChingeCarTires();
    void CheckmarkSelectTires();
    void BuyCarTires();

    void SaveCarTiresSelected();
    void CheckmarkSelectTires00();
    void ColorTireBackground();
    hh::Routine CunterSubPrice();

    void settle();

private:
    // This button's fields, for the logic the colour and tyre buttons share.
    GarageItemButton button();
    CoinCountDown pay_;
};
