/*
 * Plays keyed tracks onto objects, one current state at a time. Each frame advance() takes at most
 * one transition, moves the state's time on, cues the sound keys it passed and writes the sampled
 * values to the targets. Entering a state is split in steps: enter() resets the time and marks the
 * entry as pending, evaluate() applies the first values, and notifyEntered() then calls the
 * listeners, so these see the objects already in the new state. play(), onStart() and advance()
 * all keep that order.
 */
#include "platform/Animator.h"
#include "platform/Inspector.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/Time.h"

namespace hh {
namespace {
// currentState() returns a reference, so the empty name it gives when no state is current has to
// outlive the call.
const std::string kNoState;

// Linear between keys; held before the first and after the last.
void sample(const std::vector<Animator::Key>& keys, float t, float out[4]) {
    // Leaves out as the caller filled it; evaluate() passes zeros.
    if (keys.empty()) return;
    if (t <= keys.front().time) {
        std::copy(keys.front().v, keys.front().v + 4, out);
        return;
    }
    // Keys must be in rising time order. Two keys with the same time make a step: with 0 and then
    // 1 both at time 1, the value is still 0 at exactly 1 and becomes 1 just after.
    for (size_t i = 1; i < keys.size(); ++i) {
        const Animator::Key& a = keys[i - 1];
        const Animator::Key& b = keys[i];
        if (t <= b.time) {
            float span = b.time - a.time;
            float u = span > 0 ? (t - a.time) / span : 1;
            for (int k = 0; k < 4; ++k)
                out[k] = lerp(a.v[k], b.v[k], u);
            return;
        }
    }
    std::copy(keys.back().v, keys.back().v + 4, out);
}

// The longest track sets the length, sound tracks included; shorter tracks hold their last key
// until the state ends or loops.
float stateLength(const Animator::State& s) {
    float len = 0;
    for (const auto& tr : s.tracks)
        if (!tr.keys.empty()) len = std::max(len, tr.keys.back().time);
    return len;
}
}  // namespace

Animator::State& Animator::addState(std::string name, bool loop) {
    states_.push_back({std::move(name), {}, loop});
    return states_.back();
}

void Animator::addTransition(std::string from, std::string to, std::vector<Condition> conditions) {
    transitions_.push_back({std::move(from), std::move(to), std::move(conditions)});
}

// Only stores the value. Transitions look at it in the next advance(), so a parameter set and
// reset between two frames triggers nothing.
void Animator::setBool(std::string_view parameter, bool value) {
    for (auto& p : parameters_)
        if (p.first == parameter) {
            p.second = value;
            return;
        }
    parameters_.emplace_back(std::string(parameter), value);
}

bool Animator::getBool(std::string_view parameter) const {
    for (const auto& p : parameters_)
        if (p.first == parameter) return p.second;
    // A parameter that was never set reads as false, so a condition asking for false holds from
    // the start.
    return false;
}

int Animator::findState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::play(std::string_view stateName) {
    int i = findState(stateName);
    if (i < 0) {
        Log::write("Animator on " + (gameObject ? gameObject->name : std::string("?")) + " has no state " +
                   std::string(stateName));
        return;
    }
    // Playing the state that is already current restarts it from time 0 and calls its listeners
    // again.
    enter(i);
    evaluate();
    notifyEntered();
}

int Animator::onEnterState(std::string stateName, std::function<void()> callback) {
    int id = listeners_.nextId++;
    listeners_.list.push_back({id, std::move(stateName), std::move(callback)});
    return id;
}

void Animator::removeStateListener(int id) {
    for (auto& l : listeners_.list)
        if (l.id == id) l.callback = nullptr;  // cleared, not erased: the list may be being walked
}

void Animator::notifyEntered() {
    if (!enteredPending_) return;
    // Cleared before the listeners run, so that a play() made inside one marks and announces its
    // own entry.
    enteredPending_ = false;
    std::string entered = currentState();
    // A listener may play another state or add listeners: walk by index, and stop once the animator
    // has moved on (the new state's listeners have run by then).
    for (size_t i = 0; i < listeners_.list.size(); ++i) {
        if (listeners_.list[i].state != entered || !listeners_.list[i].callback) continue;
        // Called through a copy: the callback may add a listener, which can move the list's
        // storage, or remove itself, which empties the stored function while it runs.
        std::function<void()> fn = listeners_.list[i].callback;
        fn();
        if (currentState() != entered) break;
    }
    std::erase_if(listeners_.list, [](const Listener& l) { return !l.callback; });
}

void Animator::cue(float from, float to) {
    if (current_ < 0 || !gameObject) return;
    const State& s = states_[static_cast<size_t>(current_)];
    for (const Track& tr : s.tracks) {
        if (tr.property != Property::Sound) continue;
        for (const Key& k : tr.keys) {
            // The start is left out and the end included, so a key on a frame's edge sounds once:
            // steps 0.1 to 0.2 and 0.2 to 0.3 cue a key at 0.2 in the first only.
            if (!(k.time > from && k.time <= to)) continue;
            if (tr.component) {
                tr.component->onAnimatorCue();
            } else {
                GameObject* target = tr.target ? tr.target : gameObject;
                for (const auto& c : target->components())
                    c->onAnimatorCue();
            }
        }
    }
}

const std::string& Animator::currentState() const {
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNoState;
}

void Animator::enter(int index) {
    current_ = index;
    time_ = 0;
    enteredPending_ = true;
    // Starting below zero lets keys at time 0 sound on entry; the next advance() starts from 0 and
    // so leaves them out.
    cue(-1, 0);
}

void Animator::checkTransitions() {
    // The first match in the order of adding wins. A transition without conditions always matches,
    // and one whose target state is unknown is passed over.
    for (const Transition& t : transitions_) {
        if (!t.from.empty() && t.from != currentState()) continue;
        // Without this, a transition from any state would enter its target again on each frame
        // while its conditions hold.
        if (t.to == currentState()) continue;
        bool all = std::all_of(t.conditions.begin(), t.conditions.end(),
                               [this](const Condition& c) { return getBool(c.parameter) == c.value; });
        if (!all) continue;
        int i = findState(t.to);
        if (i >= 0) {
            enter(i);
            return;
        }
    }
}

void Animator::evaluate() {
    if (current_ < 0 || !gameObject) return;
    const State& s = states_[static_cast<size_t>(current_)];
    // Tracks are applied in order, so when two drive the same value the later one wins, for
    // example an Alpha track after a Color track on one target.
    for (const Track& tr : s.tracks) {
        GameObject* target = tr.target ? tr.target : gameObject;
        float v[4] = {0, 0, 0, 0};
        sample(tr.keys, time_, v);
        Transform& xf = target->transform;
        switch (tr.property) {
            case Property::Position: {
                Vec3 p = xf.localPosition();
                // Tracks carry x and y only; the object keeps its own depth.
                xf.setLocalPosition({v[0], v[1], p.z});
                break;
            }
            case Property::Scale:
                xf.setLocalScale({v[0], v[1]});
                break;
            case Property::Rotation:
                xf.setLocalRotation(v[0]);
                break;
            case Property::Active:
                target->setActive(v[0] >= 0.5f);
                break;
            case Property::Sound:
                break;
            case Property::Color:
            case Property::Alpha:
            case Property::Fill:
                for (Graphic* g : target->getComponents<Graphic>()) {
                    if (tr.property == Property::Color)
                        g->color = {v[0], v[1], v[2], v[3]};
                    else if (tr.property == Property::Alpha)
                        g->color.a = v[0];
                    else
                        g->setFill(v[0]);
                }
                break;
        }
    }
}

void Animator::advance(float dt) {
    checkTransitions();
    if (current_ < 0) return;
    if (enteredPending_) {
        // Entered by a transition: its first values, then its listeners, then on with the time.
        evaluate();
        notifyEntered();
        if (current_ < 0) return;
    }
    // Looked up after the listeners have run, since one of them may have played another state.
    const State& s = states_[static_cast<size_t>(current_)];
    float len = stateLength(s);
    float before = time_;
    time_ += dt;
    if (s.loop && len > 0) {
        if (time_ > len) {
            // Wrapping cues in two parts. With a length of 1, going from 0.9 by 0.3 first cues
            // keys after 0.9 up to 1, then wraps to 0.2 and cues from the start up to 0.2.
            cue(before, len);
            while (time_ > len)
                time_ -= len;
            before = -1;  // the keys at the loop's start come round again
        }
    } else if (time_ > len) {
        // A state that does not loop stays at its end; its last values are applied again each
        // frame and no key is cued twice.
        time_ = len;
    }
    cue(before, time_);
    evaluate();
}

void Animator::remapReferences(const CopyMap& map) {
    for (State& s : states_)
        for (Track& t : s.tracks)
            t.target = map(t.target);
}

void Animator::onStart() {
    // A state already entered, for instance by play() before the start, is kept instead of the
    // default one.
    if (current_ >= 0 || states_.empty()) return;
    int i = defaultState_.empty() ? 0 : findState(defaultState_);
    if (i >= 0) enter(i);
    evaluate();
    notifyEntered();
}

void Animator::onFrame() {
    advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::inspect(Inspector& in) {
    std::string state = currentState();
    in.field("state", state);
    // Every boolean parameter by its name: `expect field key Animator.starGameAnim true`.
    for (auto& [name, value] : parameters_)
        in.field(name, value);
}

}  // namespace hh
