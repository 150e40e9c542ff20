/*
 * Builds clips by moving the samples in, and replaces a rate of zero or less with the default, so
 * length() never divides by zero even where assertions are compiled out.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>

namespace hh {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, float gain)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultRate),
      gain_(gain) {
    assert(sampleRate > 0 && "a clip needs a positive sample rate");
}

std::shared_ptr<const AudioClip> AudioClip::make(std::string name, std::vector<float> samples, int sampleRate,
                                                 float gain) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), sampleRate, gain);
}

}  // namespace hh
