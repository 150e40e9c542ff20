// The base of every component: a piece of behaviour attached to a scene object.
//
// The engine calls the hooks below at fixed moments. Within one frame the order is:
//   1. time advances;
//   2. onStart() for components that became active and enabled and have not started;
//   3. zero or more physics steps, each: onFixedStep() on every component, the physics world's step,
//      then the contacts of that step (triggers, then collisions), then routines waiting for a step;
//   4. onFrame() on every component;
//   5. routines waiting for the next frame, then routines whose game-time wait is due;
//   6. onLateFrame() on every component;
//   7. the destroy queue: onDisable(), onDestroy(), and the physics world's removals;
//   8. rendering, then routines waiting for the end of the frame.
// Hooks 2-6 run only on components that are enabled and whose object is active in the hierarchy.
// Contact hooks reach disabled components too. Order among objects is creation order; game logic
// must not rely on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Routine.h"

namespace hh {

class GameObject;
class Graphic;
class Engine;
class Scene;
class Prefab;
class RoutineScheduler;
class Collider;
class Inspector;
class CopyMap;
struct Collision;

// Opens the engine's bookkeeping (a component's engine state, an object's place in its hierarchy)
// to the engine's own classes: only they can make one, so game code cannot change that state.
class EngineKey {
    EngineKey() = default;
    friend class Engine;
    friend class GameObject;
    friend class Scene;
    friend class Prefab;
    friend class RoutineScheduler;
};

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    // The object this component is attached to; set before onCreate() and never changed.
    GameObject* gameObject = nullptr;

    bool enabled() const { return enabled_; }
    // Disabling stops the hooks (not the routines); enabling again resumes them.
    void setEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // ---- Hooks (all empty by default) ----

    // Once, when the object is first active in a live scene (for scene objects: after every object of
    // the scene has been added), even if this component is disabled.
    virtual void onCreate() {}
    // Each time the component becomes enabled with its object active (after onCreate the first time).
    virtual void onEnable() {}
    // Once, in the first frame the component is active and enabled, before its first onFrame().
    virtual void onStart() {}
    // Every physics step (0.02 s of game time), before the physics world steps.
    virtual void onFixedStep() {}
    // Every frame.
    virtual void onFrame() {}
    // Every frame, after onFrame() and the routines.
    virtual void onLateFrame() {}
    // When the component is disabled or its object deactivated or destroyed.
    virtual void onDisable() {}
    // Once, when the component or its object is destroyed (end of frame, or the scene unloads).
    virtual void onDestroy() {}
    // When the application quits, before anything is destroyed.
    virtual void onApplicationQuit() {}
    // After every physics step, for contacts of this object's colliders (or its body's colliders).
    // `other` is the other party's collider.
    virtual void onTriggerEnter(Collider* other) { (void)other; }
    virtual void onTriggerStay(Collider* other) { (void)other; }
    virtual void onTriggerExit(Collider* other) { (void)other; }
    virtual void onCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void onCollisionStay(const Collision& collision) { (void)collision; }
    virtual void onCollisionExit(const Collision& collision) { (void)collision; }
    // The object's transform was set by code (not written back by physics).
    virtual void onTransformChanged() {}
    // An animator's sound track reached one of its keys for this component (an audio source plays).
    virtual void onAnimatorCue() {}

    // The graphic this component is, or null: the renderer finds what to draw on an object by it,
    // without asking each component its type every frame.
    virtual Graphic* asGraphic() { return nullptr; }

    // ---- Inspection ----

    // The component's type name as scenarios name it: the class name without its namespace.
    virtual std::string typeName() const;
    // Lists the fields scenarios may read and the references a copy re-points (see Inspector.h).
    virtual void inspect(Inspector& inspector) { (void)inspector; }

    // ---- Copies (see Prefab.h) ----

    // A copy of this component's settings for a copied object, not attached to anything yet; null
    // when the type cannot be copied. By default a component added with addComponent<T>() is copied
    // field by field (T's copy constructor); a type holding handles that must not be shared gives
    // itself a copy constructor that leaves them out, or overrides this.
    virtual std::unique_ptr<Component> clone() const;
    // Once the whole tree is copied: re-points references at their copies. By default the references
    // the component lists in inspect() (Inspector::ref).
    virtual void remapReferences(const CopyMap& map);

    // ---- Routines ----

    // Starts a routine owned by this component; it runs at once up to its first suspension.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // ---- Engine bookkeeping ----
    struct EngineState {
        bool created = false;
        bool started = false;
        bool enabledCalled = false;  // onEnable ran and onDisable has not yet
        bool destroyed = false;
        bool startQueued = false;
        int liveIndex = -1;  // position in the engine's list of running components
        int holeIndex = -1;  // where it was in that list when last disabled, until the list is compacted
        uint64_t holeEpoch = 0;
        std::vector<RoutineId> routines;
        // Set by addComponent<T>() when T can be copied field by field.
        std::unique_ptr<Component> (*copier)(const Component&) = nullptr;
    };
    // Where the component stands with the engine: anyone may read it, only the engine changes it.
    const EngineState& engineState() const { return engineState_; }
    EngineState& engineState(EngineKey) { return engineState_; }

protected:
    // A copy of the settings only: the copy belongs to no object and has run no hooks or routines.
    Component(const Component& other) : enabled_(other.enabled_) {}

private:
    bool enabled_ = true;
    EngineState engineState_;
};

}  // namespace hh
