// The master-volume slider: shows the stored volume shortly after it starts, then keeps the stored
// volume equal to the slider.
#pragma once

#include "platform/Component.h"

namespace hh {
class Slider;
}
class SAVEandLOAD;

// The game's name for its volume control.
class AudioManger : public hh::Component {
public:
    SAVEandLOAD* saveAndLoad = nullptr;
    hh::Slider* soundMixer = nullptr;

    void onStart() override;
    void onEnable() override;
    void onFrame() override;
    void SaveSoundVolume();
    // Whether the slider shows the stored volume yet: until it does, its value is only the slider's
    // initial one and must not be copied into the store.
    bool showsStoredVolume() const { return ready_; }

private:
    hh::Routine setUp();
    bool ready_ = false;
};
