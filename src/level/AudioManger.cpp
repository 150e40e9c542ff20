#include "level/AudioManger.h"

#include "platform/ui/Slider.h"
#include "progress/SAVEandLOAD.h"

void AudioManger::onStart() {
    startRoutine(setUp());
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
