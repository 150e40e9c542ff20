// The clock's voice: follows the clock animator's three booleans with looping sound sources (the
// normal tick, the hurried tick of the last ten seconds, the time-out alarm).
#pragma once

#include "platform/Component.h"

namespace hh {
class Animator;
class AudioSource;
}  // namespace hh

class ClockSounds : public hh::Component {
public:
    hh::Animator* clockAnim = nullptr;
    hh::AudioSource* tick = nullptr;   // "clockSoundBool"
    hh::AudioSource* hurry = nullptr;  // "clockSoundBool2"
    hh::AudioSource* alarm = nullptr;  // "clockSoundBool3"

    void onFrame() override;
};
