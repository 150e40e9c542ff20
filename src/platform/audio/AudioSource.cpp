/*
 * Plays a component's clip through a mixer voice held from construction to destruction. The
 * setters keep each value here for the getters and send it on to the mixer, which holds the
 * playing state. When no voice is free the id is -1, the mixer ignores the calls and the source
 * stays silent.
 */
#include "platform/audio/AudioSource.h"
#include "platform/Inspector.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MixerClock.h"

namespace hh {

AudioSource::AudioSource() : voice_(Mixer::acquire()) {
    // A source can be built with no current engine; onCreate asks for the clock again.
    if (Engine::hasCurrent()) Engine::current().system<MixerClock>();
}

// Delegates to acquire a separate voice; with a shared id, one destructor would release the
// other's voice.
AudioSource::AudioSource(const AudioSource& o) : AudioSource() {
    setEnabled(o.enabled());
    playOnEnable = o.playOnEnable;
    setClip(o.clip_);
    setLoop(o.loop_);
    setMute(o.mute_);
    setVolume(o.volume_);
    setPitch(o.pitch_);
}

AudioSource::~AudioSource() {
    Mixer::release(voice_);
}

void AudioSource::onCreate() {
    Engine::current().system<MixerClock>();
}

void AudioSource::onEnable() {
    if (playOnEnable) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = clip;
    Mixer::setClip(voice_, std::move(clip));
}

void AudioSource::play() {
    // A source without a game object skips this check and can still play.
    if (gameObject && !isActiveAndEnabled()) return;
    Mixer::play(voice_);
}

void AudioSource::stop() {
    Mixer::stop(voice_);
}

bool AudioSource::isPlaying() const {
    return Mixer::isPlaying(voice_);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (gameObject && !isActiveAndEnabled()) return;
    Mixer::playOneShot(voice_, std::move(clip), volumeScale);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    Mixer::setLoop(voice_, loop);
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    Mixer::setMute(voice_, mute);
}

void AudioSource::setVolume(float volume) {
    // NaN is tested first because std::clamp would pass it through; 1.7 becomes 1.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    Mixer::setVolume(voice_, volume_);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, Mixer::kMinPitch, Mixer::kMaxPitch);
    Mixer::setPitch(voice_, pitch_);
}

double AudioSource::time() const {
    return Mixer::position(voice_);
}

void AudioSource::inspect(Inspector& in) {
    std::optional<std::string> clip;
    if (clip_) clip = clip_->name();
    in.field("clip", clip);
    in.field("pitch", pitch_);
    in.field("volume", volume_);
    in.field("loop", loop_);
    in.field("mute", mute_);
    bool playing = isPlaying();
    in.field("isPlaying", playing);
}

}  // namespace hh
