#include "level/AudioManger.h"

#include "platform/ui/Slider.h"
#include "progress/SAVEandLOAD.h"

void AudioManger::onStart() {
    startRoutine(setUp());
}

// The slider often sits in a panel that opens later (options, pause); the store has read the save
// file by then, so the slider shows the stored volume from the first frame it can be seen. (A pause
// panel opens with time stopped, where the timed set-up below would never come.)
void AudioManger::onEnable() {
    if (!soundMixer || !saveAndLoad) return;
    soundMixer->setValue(saveAndLoad->gameVolume0);
    ready_ = true;
}

hh::Routine AudioManger::setUp() {
    co_await hh::wait(0.3);
    if (soundMixer && saveAndLoad) soundMixer->setValue(saveAndLoad->gameVolume0);
    ready_ = true;
}

// Until the slider shows the stored volume, copying it back would overwrite the volume with the
// slider's initial value.
void AudioManger::onFrame() {
    if (ready_) SaveSoundVolume();
}

void AudioManger::SaveSoundVolume() {
    if (soundMixer && saveAndLoad) saveAndLoad->gameVolume0 = soundMixer->value();
}
