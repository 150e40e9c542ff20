// The garage's engine upgrade panel: ten steps, each bought at the base price times the step's
// factor, paid with a count-down of the balance while the bar rises by one tenth.
#pragma once

#include <cstdint>

#include "garage/UpgradePanel.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {
class Inspector;
class Image;
class Text;
class GameObject;
}  // namespace hh
class SAVEandLOAD;
class Garage2;

class SliderEngine_Garage2 : public hh::Component {
public:
    // ---- Set by the scene author ----
    SAVEandLOAD* saveAndLoad = nullptr;
    Garage2* garage2 = nullptr;
    hh::Image* engineHighLight = nullptr;
    // Filled bar: its fill amount is the step.
    hh::Image* engineImageFill = nullptr;
    hh::Image* engineBackgroundFill = nullptr;
    hh::Image* engineBackgroundIcon = nullptr;
    hh::Text* enginePriceText = nullptr;
    hh::Text* engineSubPriceText = nullptr;
    hh::GameObject* engineButt = nullptr;
    hh::GameObject* EnginePerfect = nullptr;
    hh::Color colorHighLight_Normal;
    hh::Color colorBackgroundFill_Normal;
    hh::Color colorFill_Normal;
    hh::Color colorBackgroundIcon_Normal;
    hh::Color colorHighLight_Change;
    hh::Color colorBackgroundFill_Change;
    hh::Color colorFill_Change;
    hh::Color colorBackgroundIcon_Change;

    // ---- Run time ----
    int32_t priceEngineInt = 0;
    int32_t subPriceEngineInt = 0;
    float priceEngine = 0;
    float CarSele_Save_Load_Engine = 0;

    // Entry of the truck's selection list that holds this upgrade's step.
    static constexpr size_t kListEntry = 4;

    void onStart() override;
    // The fields scenarios may check.
    void inspect(hh::Inspector& in) override;
    // Developer key D flashes the panel.
    void onFrame() override;
    // A purchase cut short by hiding the panel is finished at once.
    void onDisable() override;
    void onApplicationQuit() override;

    // ---- Operations ----
    void BuyEngineButton();
    void EngineCapacitycurrent();

    hh::Routine BuyEngine();
    hh::Routine CunterSubPrice();
    hh::Routine ChingeColorEngineButton();

    // Finishes a purchase under way: the rest of the count-down is charged, the step is raised and
    // recorded, and the buy button is usable again.
    void settle();
    bool paying() const { return purchase_.paying; }
    // This panel's fields, for the upgrade logic the three panels share and for the scene author
    // who sets them.
    UpgradePanel panel();

private:
    UpgradePanel::Purchase purchase_;
};
