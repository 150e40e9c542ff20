// A sound ready to play: mono samples at a sample rate, with a name and a gain. Clips never change
// once made, so the mixer's thread can read them while the game holds them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace hh {

class AudioClip {
public:
    // The rate the synthesized clips are made at, and the rate the mixer asks the device for.
    static constexpr int kDefaultRate = 48000;

    // A clip of `samples` (mono, nominally -1..1) at `sampleRate` samples a second. `gain` scales it
    // when mixed (clip gain x source volume x listener volume).
    static std::shared_ptr<const AudioClip> make(std::string name, std::vector<float> samples,
                                                 int sampleRate = kDefaultRate, float gain = 1.0f);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    size_t frameCount() const { return samples_.size(); }
    int sampleRate() const { return sampleRate_; }
    float gain() const { return gain_; }
    // Length in seconds when played at pitch 1.
    double length() const { return static_cast<double>(samples_.size()) / sampleRate_; }

    AudioClip(std::string name, std::vector<float> samples, int sampleRate, float gain);

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
    float gain_;
};

}  // namespace hh
