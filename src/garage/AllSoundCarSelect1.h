// The truck selection screen's sounds.
#pragma once

#include "platform/Component.h"

namespace hh {
class AudioSource;
}

class AllSoundCarSelect1 : public hh::Component {
public:
    // All set by the scene author.
    hh::AudioSource* button_Next_Prev_Sound = nullptr;
    hh::AudioSource* buyCarSound = nullptr;
    hh::AudioSource* buttonGarageSound = nullptr;
    hh::AudioSource* buttonLevelSound = nullptr;
    hh::AudioSource* buttonBackSound = nullptr;
    hh::AudioSource* cunterSound = nullptr;
    hh::AudioSource* selectSound = nullptr;
    hh::AudioSource* balanc_Star_NotEn_Sound = nullptr;
};
