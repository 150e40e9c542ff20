// Shows the panel that belongs to an animator's current state and hides the others (the game-over
// presentations: explosion, time, fuel; the default state shows none).
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

namespace hh {
class Animator;
class GameObject;
}  // namespace hh

class StatePanels : public hh::Component {
public:
    struct Entry {
        std::string state;
        hh::GameObject* panel = nullptr;
    };
    hh::Animator* animator = nullptr;
    std::vector<Entry> panels;
    // Shown with any of the panels (the buttons shared by all presentations).
    hh::GameObject* shared = nullptr;

    void onLateFrame() override;

private:
    std::string shown_ = "?";
};
