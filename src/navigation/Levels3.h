// Level selection: the twelve levels of the selected truck as buttons, opened by the truck's unlock
// keys, with the stars that truck has earned on the levels it finished, and the truck's background.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace hh {
class Inspector;
class GameObject;
class Button;
class Image;
class AudioSource;
}  // namespace hh
class SAVEandLOAD;

class Levels3 : public hh::Component {
public:
    // ---- Set by the scene author ----
    SAVEandLOAD* saveAndLoad = nullptr;
    // Children 1 to 12 are the level buttons (child 0 is not a level).
    hh::GameObject* PanalLevelsSelected = nullptr;
    hh::Image* star1Happy = nullptr;
    hh::Image* star2Happy = nullptr;
    hh::Image* star3Happy = nullptr;
    // One per truck.
    std::vector<hh::GameObject*> backgroundObj = std::vector<hh::GameObject*>(10, nullptr);
    hh::AudioSource* buttonClickSound = nullptr;

    // ---- Filled when the screen is built ----
    std::vector<hh::GameObject*> LevelLockObj = std::vector<hh::GameObject*>(12, nullptr);
    std::vector<hh::Button*> LevelButton = std::vector<hh::Button*>(12, nullptr);
    std::vector<hh::Image*> star1 = std::vector<hh::Image*>(12, nullptr);
    std::vector<hh::Image*> star2 = std::vector<hh::Image*>(12, nullptr);
    std::vector<hh::Image*> star3 = std::vector<hh::Image*>(12, nullptr);
    std::optional<std::string> car_n_select;

    static constexpr int kCarSelectIndex = 2;

    // Builds the screen once: locks, stars and background.
    void onStart() override;
    // The fields scenarios may check.
    void inspect(hh::Inspector& in) override;

    // Back to truck selection.
    void BackButton();

private:
    void lockState();
    void stars();
    void background();
};
