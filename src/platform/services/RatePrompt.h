// The rate-this-app prompt: told how often the game has been opened, it asks the player for a rating
// on the opening counts the scene author chose, in a modal panel with Rate, Later and Never. Never
// (and a rating given) is remembered in the stored settings, so it does not ask again.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

namespace hh {
class GameObject;
class Button;

class RatePrompt : public Component {
public:
    // ---- Set by the scene author ----
    // The opening counts on which the prompt asks (for example 3, 8, 20).
    std::vector<int> askOnCounts{3, 8, 20};
    // The store page to open; only http and https links are opened.
    std::string rateUrl;
    // The modal panel (hidden until it asks) and its three buttons.
    GameObject* panel = nullptr;
    Button* rateButton = nullptr;
    Button* laterButton = nullptr;
    Button* neverButton = nullptr;

    // Stored-setting key that records the player's answer (1 = never ask again).
    static constexpr const char* kDoneKey = "ratePromptDone";

    void onCreate() override;

    // Takes the opening count and shows the panel when this is a count to ask on.
    void init(int openCount);
    // Whether init() showed the panel.
    bool asking() const { return asking_; }

    // The three answers (bound to the panel's buttons).
    void rate();
    void later();
    void never();

private:
    void close();
    bool asking_ = false;
};

}  // namespace hh
