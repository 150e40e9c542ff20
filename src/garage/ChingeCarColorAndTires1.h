// One truck card on the truck selection strip: the truck in its colour and tyres (grey while it is
// for sale), its price and star requirement, buying it with a count-down of the balance, and
// selecting it with its check mark. The card's object is named after its truck ("car01".."car10").
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "garage/CoinCountDown.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {
class Inspector;
class Toggle;
class Image;
class Text;
}  // namespace hh
class SAVEandLOAD;
class SelectCarScript1;

// "Chinge" is the game's own spelling.
class ChingeCarColorAndTires1 : public hh::Component {
public:
    // ---- Set by the scene author ----
    SAVEandLOAD* saveAndLoad = nullptr;
    SelectCarScript1* selectCarScript = nullptr;
    hh::Toggle* checkMarkTogle = nullptr;
    hh::Text* selectText = nullptr;
    hh::Text* carSubPriceText = nullptr;

    // ---- Found or filled at run time ----
    hh::Image* ChingeCarColorBody1 = nullptr;
    hh::Image* ChingeCarColorBody2 = nullptr;
    hh::Image* carTires = nullptr;
    int32_t carPrice = 0;
    int32_t starsRequired = 0;
    std::string storgeCarSelectedColor;
    std::string storgeCarSelectedTires;

    // Colour of a truck that is still for sale.
    static constexpr hh::Color kForSaleGrey{0.14f, 0.14f, 0.14f, 1};
    static constexpr int kPaySteps = 35;
    static constexpr double kPayDelay = 0.05;

    void onStart() override;
    // The fields scenarios may check.
    void inspect(hh::Inspector& in) override;
    void onFixedStep() override;
    void onDisable() override;
    void onApplicationQuit() override;

    // ---- Operations (bound to the card's controls) ----
    void BuyAcar();
    void CheckMarkToggle();
    void Garage();
    void test();

    void GetCarTires();
    void GetCarColor();
    void didCarIsBought();
    void TextAndColorPriceAndStars();

    hh::Routine CunterSubPrice();
    hh::Routine BalanceNotEnough();

    // Takes what is still to be paid of a purchase at once and ends its count-down, so a purchase
    // cut short (screen left, card hidden, game quit) is charged as if the count-down had finished.
    void settle();
    // Steps of the count-down still to be paid.
    int payStepsLeft() const { return pay_.left; }

private:
    void endCountDown();
    CoinCountDown pay_;
    int32_t shownPrice_ = -1;
    int32_t shownStars_ = -1;
};
