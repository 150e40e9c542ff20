// The garage: the selected truck's picture in its paint and tyres, five panels (colours, tyres, fuel
// tank, engine, transmission) shown one at a time, and the ways out to truck and level selection.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {
class Inspector;
class GameObject;
class Animator;
class Image;
class Text;
}  // namespace hh
class SAVEandLOAD;
class AllSoundGarage2;
class Network_Ads;

class Garage2 : public hh::Component {
public:
    // ---- Set by the scene author ----
    SAVEandLOAD* saveAndLoad = nullptr;
    AllSoundGarage2* allSoundGarage2 = nullptr;
    hh::GameObject* listColorObj = nullptr;
    hh::GameObject* listTiresObj = nullptr;
    hh::GameObject* sliderTankObj = nullptr;
    hh::GameObject* sliderEngineObj = nullptr;
    hh::GameObject* sliderTransObj = nullptr;
    // Its ten children, in truck order, are the pictures of the ten trucks.
    hh::GameObject* carsObj = nullptr;
    hh::Animator* GarageAnim = nullptr;
    hh::Animator* BalanceAnim = nullptr;
    std::vector<hh::GameObject*> checkmarkColorObj = std::vector<hh::GameObject*>(12, nullptr);
    std::vector<hh::Text*> colorTextSelected = std::vector<hh::Text*>(12, nullptr);
    std::vector<hh::GameObject*> checkmarkTiresObj = std::vector<hh::GameObject*>(12, nullptr);
    std::vector<hh::Text*> tiresTextSelected = std::vector<hh::Text*>(12, nullptr);

    // ---- Run time ----
    hh::GameObject* carSelectedObj = nullptr;
    std::vector<hh::Image*> wheel;
    std::vector<hh::Image*> body;
    hh::Image* wheelStorge = nullptr;
    hh::Color colorStorge;
    int colorNumber = 0;
    int tireNumber = 0;
    // Found by type when the garage opens.
    Network_Ads* Network_ads = nullptr;

    static constexpr int kCarSelectIndex = 2;
    static constexpr int kLevelSelectIndex = 4;

    void onStart() override;
    // The fields scenarios may check.
    void inspect(hh::Inspector& in) override;

    // ---- Operations (bound to buttons) ----
    void ColorButton();
    void TiersButton();
    void TankButton();
    void EngineButton();
    void TransButton();
    void ExitButton();
    void LevelsButton();

    // The truck picture's paint and wheels from the selection list.
    void GetColor();
    void GetTiers();

    // Pays off and completes every purchase still running in the garage.
    void settlePurchases();

private:
    void togglePanel(hh::GameObject* panel);
    void leave(int sceneIndex, bool toLevels);
};
