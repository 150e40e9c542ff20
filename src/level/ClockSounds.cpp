#include "level/ClockSounds.h"

#include "platform/Animator.h"
#include "platform/audio/AudioSource.h"

namespace {

// Starts or stops a looping source to match the boolean, touching it only when that changes.
void follow(hh::AudioSource* source, bool on) {
    if (!source || source->isPlaying() == on) return;
    if (on)
        source->play();
    else
        source->stop();
}

}  // namespace

void ClockSounds::onFrame() {
    if (!clockAnim) return;
    follow(tick, clockAnim->getBool("clockSoundBool"));
    follow(hurry, clockAnim->getBool("clockSoundBool2"));
    follow(alarm, clockAnim->getBool("clockSoundBool3"));
}
