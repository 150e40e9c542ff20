// The garage's sounds.
#pragma once

#include "platform/Component.h"

namespace hh {
class AudioSource;
}
class Garage2;

class AllSoundGarage2 : public hh::Component {
public:
    // All set by the scene author.
    hh::AudioSource* buy_Tank_Sound = nullptr;
    hh::AudioSource* buy_Engine_Sound = nullptr;
    hh::AudioSource* buy_Trans_Sound = nullptr;
    hh::AudioSource* buy_wheel_Sound = nullptr;
    hh::AudioSource* buy_color_Sound = nullptr;
    hh::AudioSource* balance_NotEn_Sound = nullptr;
    hh::AudioSource* sub_Balance_Sound = nullptr;
    hh::AudioSource* button_Click_Sound = nullptr;
    hh::AudioSource* chinge_wheel_Sound = nullptr;
    hh::AudioSource* chinge_color_Sound = nullptr;
    hh::AudioSource* go_Level_Sound = nullptr;
    hh::AudioSource* go_Back_Sound = nullptr;
    hh::AudioSource* cunterSound = nullptr;
};

// Plays or stops one of the garage's sounds; nothing when the garage, its sound holder or the sound
// is missing.
void playGarageSound(const Garage2* garage, hh::AudioSource* AllSoundGarage2::*which);
void stopGarageSound(const Garage2* garage, hh::AudioSource* AllSoundGarage2::*which);
