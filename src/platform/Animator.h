// Drives small tweens on an object from boolean parameters and named states. The scene author
// attaches the states (each a set of tracks over time) and the transitions between them; the game
// only sets booleans and plays states by name, and may listen for a state being entered.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {

class GameObject;

class Animator : public Component {
public:
    void inspect(Inspector& in) override;
    // Active shows the target while its value is 0.5 or more and hides it below (keys hold, they do not
    // blend across 0.5 in between). Sound is a cue track: each key, when the state's time reaches it,
    // cues `component` (or every component of the target): an audio source plays its clip.
    enum class Property { Position, Scale, Rotation, Color, Alpha, Fill, Active, Sound };

    // One value over time. Values are up to four floats: position (x, y), scale (x, y), rotation (z
    // degrees), colour (r, g, b, a), alpha, fill, active. Keys are linear between their times.
    struct Key {
        float time = 0;
        float v[4] = {0, 0, 0, 0};
    };
    struct Track {
        Property property = Property::Position;
        // The object whose transform or graphic is driven; null means the animator's own object.
        GameObject* target = nullptr;
        std::vector<Key> keys;
        // Sound tracks: the one component cued (an AudioSource); null cues every component of the target.
        Component* component = nullptr;
    };
    struct State {
        std::string name;
        std::vector<Track> tracks;
        bool loop = false;
    };
    // Moves to `to` when every condition holds; `from` empty means from any state.
    struct Condition {
        std::string parameter;
        bool value = true;
    };
    struct Transition {
        std::string from;
        std::string to;
        std::vector<Condition> conditions;
    };

    // Runs on unscaled time (menus shown while the game is paused) instead of game time.
    bool unscaledTime = false;

    // ---- Authoring ----
    // The new state, to fill in now or later: adding more states leaves it where it is.
    State& addState(std::string name, bool loop = false);
    void addTransition(std::string from, std::string to, std::vector<Condition> conditions);
    // The state entered when the animator starts; the first added state when not set.
    void setDefaultState(std::string name) { defaultState_ = std::move(name); }

    // ---- Driving (game code) ----
    void setBool(std::string_view parameter, bool value);
    bool getBool(std::string_view parameter) const;
    // Enters the state from its start. An unknown name is logged and ignored.
    void play(std::string_view stateName);

    // Calls `callback` each time the animator enters the state (by play, a transition or at start),
    // after the state's first values are applied. Returns an id for removeStateListener(). Listeners
    // belong to the animator they were added to: a copied animator starts with none.
    int onEnterState(std::string stateName, std::function<void()> callback);
    void removeStateListener(int id);
    const std::string& currentState() const;
    float stateTime() const { return time_; }

    // Applies the current state at its current time (also used by tests).
    void evaluate();
    // Advances by `dt` seconds: transitions, then the tweens.
    void advance(float dt);

    void onStart() override;
    void onFrame() override;
    void remapReferences(const CopyMap& map) override;

    static Key key(float time, float a, float b = 0, float c = 0, float d = 0) {
        return {time, {a, b, c, d}};
    }

private:
    int findState(std::string_view name) const;
    void enter(int index);
    void checkTransitions();
    // Cues the sound keys of the current state with from < time <= to.
    void cue(float from, float to);
    void notifyEntered();

    struct Listener {
        int id;
        std::string state;
        std::function<void()> callback;
    };
    // Not copied with the animator: listeners are bound to whoever added them.
    struct Listeners {
        std::vector<Listener> list;
        int nextId = 1;
        Listeners() = default;
        Listeners(const Listeners&) {}
        Listeners& operator=(const Listeners&) { return *this; }
    };
    Listeners listeners_;
    bool enteredPending_ = false;

    std::deque<State> states_;  // a deque, so the states handed out never move
    std::vector<Transition> transitions_;
    std::vector<std::pair<std::string, bool>> parameters_;
    std::string defaultState_;
    int current_ = -1;
    float time_ = 0;
};

}  // namespace hh
