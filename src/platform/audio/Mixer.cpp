#include "platform/audio/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/AudioListener.h"

namespace hh {
namespace {

// What the game asks of a voice. Written by the game thread under the lock, copied by the mixing thread.
struct Control {
    const AudioClip* clip = nullptr;  // kept alive by Slot::clipHold
    float volume = 1.0f;
    float scale = 1.0f;  // a one-shot's own volume factor
    float pitch = 1.0f;
    bool mute = false;
    bool loop = false;
    bool inUse = false;
    bool playRequested = false;  // what the latest command asks: play from the start, or stop
    uint32_t command = 0;        // counts play and stop requests
    VoiceId owner = -1;          // for one-shots: the voice they follow
};

// What the mixing thread last did with a voice. Written by it under the lock.
struct Status {
    uint32_t command = 0;  // the latest command it has carried out
    bool playing = false;
    double position = 0;  // in clip frames
};

struct Slot {
    Control control;
    Status status;
    std::shared_ptr<const AudioClip> clipHold;
};

// The mixing thread's own copy of a voice, touched by no other thread.
struct Run {
    Control control;
    uint32_t applied = 0;
    bool playing = false;
    double position = 0;
    float gain = 0;  // the gain now, ramping toward the target to avoid clicks
};

// A clip the device may still be reading: freed once a later callback has begun.
struct Retired {
    std::shared_ptr<const AudioClip> clip;
    uint64_t afterSnapshot;
};

struct State {
    std::mutex mutex;
    std::array<Slot, Mixer::kMaxVoices> slots;
    int highWater = 0;       // slots at and past this index have never been used
    uint64_t snapshots = 0;  // callbacks that have copied the voices in
    std::vector<Retired> retired;
    bool fullLogged = false;

    // Mixing thread only.
    std::array<Run, Mixer::kMaxVoices> runs;
    double advanceCarry = 0;

    SDL_AudioDeviceID device = 0;
    std::atomic<bool> open{false};
    std::atomic<int> rate{AudioClip::kDefaultRate};
    bool noDeviceLogged = false;
};

State& state() {
    static State* s = new State();  // never destroyed: the device thread may outlive static teardown
    return *s;
}

// Gain changes (volume, mute, listener) glide over about 5 ms instead of jumping, which would click.
constexpr float kRampPerFrame = 1.0f / 256.0f;

bool valid(VoiceId v) {
    return v >= 0 && v < Mixer::kMaxVoices;
}

float targetGain(const Control& c, float listener) {
    if (c.mute || !c.clip) return 0.0f;
    return c.clip->gain() * c.volume * c.scale * listener;
}

// Four-point Hermite interpolation of the clip at a fractional frame. Beyond the ends the clip is
// silent, or wraps round when it loops, so loops join without a seam.
inline float sampleAt(const float* data, long len, double pos, bool loop) {
    long i = static_cast<long>(pos);
    float t = static_cast<float>(pos - static_cast<double>(i));
    float xm1, x0, x1, x2;
    if (i >= 1 && i + 2 < len) {
        xm1 = data[i - 1];
        x0 = data[i];
        x1 = data[i + 1];
        x2 = data[i + 2];
    } else {
        auto at = [&](long k) -> float {
            if (loop) {
                k %= len;
                if (k < 0) k += len;
                return data[k];
            }
            return (k >= 0 && k < len) ? data[k] : 0.0f;
        };
        xm1 = at(i - 1);
        x0 = at(i);
        x1 = at(i + 1);
        x2 = at(i + 2);
    }
    float c1 = 0.5f * (x1 - xm1);
    float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
    float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    return ((c3 * t + c2) * t + c1) * t + x0;
}

// Soft limit: exact below 0.8, then bends smoothly toward 1, so many loud sounds together never wrap.
inline float limit(float x) {
    constexpr float knee = 0.8f;
    float a = std::fabs(x);
    if (a <= knee) return x;
    float y = knee + (1.0f - knee) * std::tanh((a - knee) / (1.0f - knee));
    return x < 0 ? -y : y;
}

// Copies the voices' settings in and carries out their commands. Returns the number of slots to mix.
int snapshot(State& s) {
    std::lock_guard lock(s.mutex);
    int n = s.highWater;
    for (int i = 0; i < n; ++i) {
        const Control& c = s.slots[i].control;
        Run& r = s.runs[i];
        r.control = c;
        if (r.applied != c.command) {
            r.applied = c.command;
            r.playing = c.playRequested && c.inUse && c.clip && c.clip->frameCount() > 0;
            r.position = 0;
            r.gain = targetGain(c, AudioListener::volume());  // a fresh start needs no glide
        }
        if (!c.inUse || !c.clip) r.playing = false;
    }
    s.snapshots += 1;
    return n;
}

void report(State& s, int n) {
    std::lock_guard lock(s.mutex);
    for (int i = 0; i < n; ++i) {
        const Run& r = s.runs[i];
        Status& st = s.slots[i].status;
        st.command = r.applied;
        st.playing = r.playing;
        st.position = r.playing ? r.position : 0.0;
    }
}

void mixVoice(Run& r, float* out, int frames, float listener, int outRate) {
    const AudioClip& clip = *r.control.clip;
    const float* data = clip.samples().data();
    const long len = static_cast<long>(clip.frameCount());
    const double dlen = static_cast<double>(len);
    const double step = static_cast<double>(r.control.pitch) * clip.sampleRate() / outRate;
    const bool loop = r.control.loop;
    const float target = targetGain(r.control, listener);
    float g = r.gain;
    double pos = r.position;
    int f = 0;
    while (f < frames) {
        if (g == target && g == 0.0f) {
            // Silent (muted or volume 0): the position moves on without any sample work.
            double remaining = static_cast<double>(frames - f);
            double end = pos + step * remaining;
            if (end < dlen) {
                pos = end;
            } else if (loop) {
                pos = std::fmod(end, dlen);
            } else {
                r.playing = false;
            }
            break;
        }
        if (g == target && pos >= 1.0) {
            // Steady gain, clear of the clip's ends: the plain interpolation loop.
            long safe = static_cast<long>((dlen - 3.0 - pos) / step);
            int n = static_cast<int>(std::min<long>(frames - f, safe));
            for (int k = 0; k < n; ++k) {
                long i = static_cast<long>(pos);
                float t = static_cast<float>(pos - static_cast<double>(i));
                const float* x = data + i - 1;
                float c1 = 0.5f * (x[2] - x[0]);
                float c2 = x[0] - 2.5f * x[1] + 2.0f * x[2] - 0.5f * x[3];
                float c3 = 0.5f * (x[3] - x[0]) + 1.5f * (x[1] - x[2]);
                float v = g * (((c3 * t + c2) * t + c1) * t + x[1]);
                out[2 * (f + k)] += v;
                out[2 * (f + k) + 1] += v;
                pos += step;
            }
            if (n > 0) {
                f += n;
                continue;
            }
        }
        float gs = g;
        float d = target - g;
        g = (std::fabs(d) <= kRampPerFrame) ? target : g + (d > 0 ? kRampPerFrame : -kRampPerFrame);
        float v = gs * sampleAt(data, len, pos, loop);
        out[2 * f] += v;
        out[2 * f + 1] += v;
        ++f;
        pos += step;
        if (pos >= dlen) {
            if (!loop) {
                r.playing = false;
                break;
            }
            pos = std::fmod(pos, dlen);
        }
    }
    r.gain = g;
    r.position = pos;
}

void collectRetired(State& s) {
    bool deviceIdle = !s.open.load(std::memory_order_acquire);
    auto gone = [&](const Retired& r) { return deviceIdle || s.snapshots > r.afterSnapshot; };
    s.retired.erase(std::remove_if(s.retired.begin(), s.retired.end(), gone), s.retired.end());
}

// Replaces a slot's clip; the old one waits until the device can no longer be reading it.
void holdClip(State& s, Slot& slot, std::shared_ptr<const AudioClip> clip) {
    if (slot.clipHold) s.retired.push_back({std::move(slot.clipHold), s.snapshots});
    slot.clipHold = std::move(clip);
    slot.control.clip = slot.clipHold.get();
    collectRetired(s);
}

void command(Slot& slot, bool play) {
    slot.control.command += 1;
    slot.control.playRequested = play && slot.control.clip != nullptr;
}

bool slotPlaying(const Slot& slot) {
    if (slot.status.command == slot.control.command) return slot.status.playing;
    return slot.control.playRequested;  // not yet carried out
}

int freeSlot(State& s) {
    for (int i = 0; i < Mixer::kMaxVoices; ++i) {
        Slot& slot = s.slots[i];
        if (slot.control.inUse) {
            // A one-shot that has finished gives its voice back here.
            if (slot.control.owner >= 0 && !slotPlaying(slot)) {
                slot.control.inUse = false;
                slot.control.owner = -1;
                holdClip(s, slot, nullptr);
            } else {
                continue;
            }
        }
        if (i >= s.highWater) s.highWater = i + 1;
        return i;
    }
    return -1;
}

template <class F>
void forOneShots(State& s, VoiceId owner, F&& f) {
    for (int i = 0; i < s.highWater; ++i) {
        Slot& slot = s.slots[i];
        if (slot.control.inUse && slot.control.owner == owner) f(slot);
    }
}

void audioCallback(void*, Uint8* stream, int len) {
    Mixer::mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * Mixer::kChannels));
}

}  // namespace

bool Mixer::open() {
    State& s = state();
    if (s.open.load()) return true;
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else {
        SDL_AudioSpec want{};
        want.freq = AudioClip::kDefaultRate;
        want.format = AUDIO_F32SYS;
        want.channels = kChannels;
        want.samples = 512;
        want.callback = audioCallback;
        SDL_AudioSpec have{};
        SDL_AudioDeviceID dev =
            SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (dev == 0) {
            why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            s.device = dev;
            s.rate.store(have.freq);
            s.open.store(true, std::memory_order_release);
            SDL_PauseAudioDevice(dev, 0);
            return true;
        }
    }
    if (!s.noDeviceLogged) {
        s.noDeviceLogged = true;
        Log::write("No audio device, the game runs silent (" + why + ")");
    }
    return false;
}

void Mixer::close() {
    State& s = state();
    if (!s.open.load()) return;
    SDL_CloseAudioDevice(s.device);  // returns once the callback has finished
    s.device = 0;
    s.open.store(false, std::memory_order_release);
    s.rate.store(AudioClip::kDefaultRate);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard lock(s.mutex);
    collectRetired(s);
}

bool Mixer::isOpen() {
    return state().open.load(std::memory_order_acquire);
}
int Mixer::outputRate() {
    return state().rate.load(std::memory_order_relaxed);
}

VoiceId Mixer::acquire() {
    State& s = state();
    bool logFull = false;
    {
        std::lock_guard lock(s.mutex);
        int i = freeSlot(s);
        if (i >= 0) {
            Slot& slot = s.slots[i];
            uint32_t cmd = slot.control.command;
            slot.control = Control{};
            slot.control.command = cmd;
            slot.control.inUse = true;
            command(slot, false);
            return i;
        }
        logFull = !s.fullLogged;
        s.fullLogged = true;
    }
    // Logged outside the lock: the device thread never waits on the log.
    if (logFull)
        Log::write("Audio: all " + std::to_string(kMaxVoices) + " voices are in use; a sound stays silent");
    return -1;
}

void Mixer::release(VoiceId v) {
    if (!valid(v)) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    forOneShots(s, v, [&](Slot& o) {
        command(o, false);
        o.control.inUse = false;
        o.control.owner = -1;
        holdClip(s, o, nullptr);
    });
    Slot& slot = s.slots[v];
    command(slot, false);
    slot.control.inUse = false;
    holdClip(s, slot, nullptr);
}

void Mixer::setClip(VoiceId v, std::shared_ptr<const AudioClip> clip) {
    if (!valid(v)) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    Slot& slot = s.slots[v];
    if (slot.clipHold == clip) return;
    holdClip(s, slot, std::move(clip));
    command(slot, false);
}

void Mixer::play(VoiceId v) {
    if (!valid(v)) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    command(s.slots[v], true);
}

void Mixer::stop(VoiceId v) {
    if (!valid(v)) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    command(s.slots[v], false);
    forOneShots(s, v, [&](Slot& o) { command(o, false); });
}

void Mixer::setVolume(VoiceId v, float volume) {
    if (!valid(v)) return;
    // A volume that is not a number is silence; let into the mix it would spoil every sound.
    volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.slots[v].control.volume = volume;
    forOneShots(s, v, [&](Slot& o) { o.control.volume = volume; });
}

void Mixer::setMute(VoiceId v, bool mute) {
    if (!valid(v)) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.slots[v].control.mute = mute;
    forOneShots(s, v, [&](Slot& o) { o.control.mute = mute; });
}

void Mixer::setPitch(VoiceId v, float pitch) {
    if (!valid(v)) return;
    pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.slots[v].control.pitch = pitch;
    forOneShots(s, v, [&](Slot& o) { o.control.pitch = pitch; });
}

void Mixer::setLoop(VoiceId v, bool loop) {
    if (!valid(v)) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.slots[v].control.loop = loop;
}

bool Mixer::isPlaying(VoiceId v) {
    if (!valid(v)) return false;
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.slots[v].control.inUse && slotPlaying(s.slots[v]);
}

double Mixer::position(VoiceId v) {
    if (!valid(v)) return 0;
    State& s = state();
    std::lock_guard lock(s.mutex);
    const Slot& slot = s.slots[v];
    if (!slot.control.inUse || slot.status.command != slot.control.command || !slot.control.clip) return 0;
    return slot.status.position / slot.control.clip->sampleRate();
}

bool Mixer::playOneShot(VoiceId owner, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!valid(owner) || !clip) return false;
    State& s = state();
    std::lock_guard lock(s.mutex);
    const Control& oc = s.slots[owner].control;
    if (!oc.inUse) return false;
    int i = freeSlot(s);
    if (i < 0) return false;
    Slot& slot = s.slots[i];
    uint32_t cmd = slot.control.command;
    slot.control = Control{};
    slot.control.command = cmd;
    slot.control.inUse = true;
    slot.control.owner = owner;
    slot.control.volume = oc.volume;
    slot.control.mute = oc.mute;
    slot.control.pitch = oc.pitch;
    slot.control.scale = std::clamp(volumeScale, 0.0f, 1.0f);
    holdClip(s, slot, std::move(clip));
    command(slot, true);
    return true;
}

int Mixer::oneShotCount(VoiceId owner) {
    if (!valid(owner)) return 0;
    State& s = state();
    std::lock_guard lock(s.mutex);
    int n = 0;
    forOneShots(s, owner, [&](Slot& o) { n += slotPlaying(o) ? 1 : 0; });
    return n;
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    State& s = state();
    std::memset(out, 0, sizeof(float) * kChannels * static_cast<size_t>(frames));
    int n = snapshot(s);
    if (!AudioListener::paused()) {
        float listener = AudioListener::volume();
        int rate = s.rate.load(std::memory_order_relaxed);
        for (int i = 0; i < n; ++i) {
            Run& r = s.runs[i];
            if (r.playing) mixVoice(r, out, frames, listener, rate);
        }
        for (int k = 0; k < frames * kChannels; ++k)
            out[k] = limit(out[k]);
    }
    report(s, n);
}

void Mixer::advance(double seconds) {
    if (seconds <= 0 || AudioListener::paused()) return;
    State& s = state();
    int rate = s.rate.load(std::memory_order_relaxed);
    // Whole output frames, carrying the remainder, so many short frames add up exactly.
    double exact = seconds * rate + s.advanceCarry;
    double frames = std::floor(exact);
    s.advanceCarry = exact - frames;
    int n = snapshot(s);
    float listener = AudioListener::volume();
    for (int i = 0; i < n; ++i) {
        Run& r = s.runs[i];
        if (!r.playing) continue;
        const AudioClip& clip = *r.control.clip;
        double len = static_cast<double>(clip.frameCount());
        double end = r.position + frames * r.control.pitch * clip.sampleRate() / rate;
        if (end < len) {
            r.position = end;
        } else if (r.control.loop) {
            r.position = std::fmod(end, len);
        } else {
            r.playing = false;
        }
        r.gain = targetGain(r.control, listener);
    }
    report(s, n);
}

}  // namespace hh
