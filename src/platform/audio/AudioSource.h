// A sound source on a scene object: one clip with play (restarts), stop, loop, mute, volume and pitch,
// plus one-shots that play over it. Sound follows real time, not the game's time scale; the listener
// (AudioListener) sets the master volume and can pause everything.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/audio/AudioClip.h"

namespace hh {

class AudioSource : public Component {
public:
    void inspect(Inspector& in) override;
    AudioSource();
    // A copy has its own voice, with the clip and settings, silent until played.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // Plays the clip each time the source becomes enabled with its object active (showing an object
    // that carries a sound plays it).
    bool playOnEnable = false;

    // A different clip stops the source; the same clip changes nothing.
    void setClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

    // From the beginning; restarts a source that is already playing. Does nothing while the source
    // is disabled or its object inactive.
    void play();
    // Stops the clip and the one-shots; the next play starts from the beginning.
    void stop();
    // The clip (not the one-shots) is playing: from play() until a non-looping clip has run its
    // length at the current pitch, muted or not.
    bool isPlaying() const;
    // Plays `clip` once over whatever this source is playing, following its volume (times
    // `volumeScale`), mute and pitch. Cancels nothing.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    bool loop() const { return loop_; }
    void setLoop(bool loop);
    // Muted: silent, but playing on (the position keeps advancing).
    bool mute() const { return mute_; }
    void setMute(bool mute);
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // clamped to 0.1..3
    // Seconds into the clip.
    double time() const;

    // A cue from an animator's sound track plays the clip from its start.
    void onAnimatorCue() override { play(); }
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    int voice_ = -1;
    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
};

}  // namespace hh
