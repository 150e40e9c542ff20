// One level button: green when the selected truck has finished the level, red otherwise; pressed,
// it records the level to play, writes the save file and loads the level scene.
#pragma once

#include "platform/Component.h"

class SAVEandLOAD;
class Levels3;

class LevelColorAndActive3 : public hh::Component {
public:
    // ---- Set by the scene author ----
    SAVEandLOAD* saveAndLoad = nullptr;
    // The screen, for its click sound.
    Levels3* levelsScript = nullptr;

    void onStart() override;
    // Developer key H presses every level button.
    void onFrame() override;

    // Bound to the level button.
    void OnButtonLevelPressed();
};
