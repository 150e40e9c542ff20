// The engine: clocks, scenes, routines and systems, and the frame loop that drives them (order
// documented in Component.h). One engine is current at a time; the static accessors of Time,
// GameObject, the scene functions and those that read its context (input, random numbers, the log,
// the enabled lists, the services' settings: see EngineContext.h) read it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/EngineSettings.h"
#include "platform/EngineSystem.h"
#include "platform/RoutineScheduler.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace hh {

class GameObject;
class Component;
class UiAutomation;
class Engine;
class EngineContext;

// Takes over the frame loop's pacing: given each real frame time, runs as many frames as it wants
// (none, one or several, each with the frame time it chooses) through Engine::runFrame. A replay
// drives the engine this way, at its recorded frame times, paused or faster than real time.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    virtual void tick(Engine& engine, double realDelta) = 0;
};

// Sees each frame's time before the frame uses it, and may round it (a recorder keeps it).
class FrameTimeTap {
public:
    virtual ~FrameTimeTap() = default;
    virtual double frameTime(double realDelta) = 0;
};

struct EngineConfig {
    bool headless = false;
    double headlessFrameStep = 1.0 / 60.0;
    // Bodies are drawn between their last two physics steps (off: where the last step left them).
    bool interpolate = true;
    // The services' settings, the seed and the log's echo this engine starts with: by default those
    // set while no engine ran (the command line's).
    EngineSettings settings = EngineSettings::launch();
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running the current frame (outside frames: the one a Scope made current, else the
    // most recently created one still alive).
    static Engine& current();
    static bool hasCurrent();

    // Makes an engine current for as long as it lives, then puts back the one that was.
    class Scope {
    public:
        explicit Scope(Engine& engine);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Engine* saved_;
    };

    // Its registries, input, random numbers, log and settings in use.
    EngineContext& context() { return *context_; }

    const EngineConfig& config() const { return config_; }
    Clock clock;
    RoutineScheduler& routines() { return routines_; }

    // ---- Frame loop ----

    // Runs one frame. `realDelta` is the measured frame time; headless drivers pass their fixed step.
    void runFrame(double realDelta);
    // Runs one frame of the headless fixed step.
    void runHeadlessFrame() { runFrame(config_.headlessFrameStep); }
    bool inFrame() const { return inFrame_; }

    // While set, runFrame() from the window (or any driver) hands the real frame time to it.
    FrameDriver* frameDriver = nullptr;
    FrameTimeTap* frameTimeTap = nullptr;
    // When false, frames skip their render step (a driver running several frames draws the last).
    bool drawFrames = true;
    // Draws the current state again without running a frame (a paused replay).
    void renderStill();

    // Quit: onApplicationQuit() runs on every component at once; the driver then stops.
    void requestQuit();
    bool quitRequested() const { return quitRequested_; }

    // ---- Scenes ----

    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }
    // Replaces the active scene by scene `buildIndex`: at once outside a frame, otherwise at the end
    // of this frame (or when held destroys are released). Unknown indices are logged and ignored.
    void loadScene(int buildIndex);
    // Loads in the background: built in the next frame, replacing the old scene one frame later.
    std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
    template <class F>
    void forEachLoadedRoot(F&& f) {
        if (active_)
            for (size_t i = 0; i < active_->roots().size(); ++i)
                f(*active_->roots()[i]);
        for (size_t i = 0; i < persistent_->roots().size(); ++i)
            f(*persistent_->roots()[i]);
    }

    // ---- Systems ----

    template <class T>
    T& system() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return *static_cast<T*>(it->second);
        auto owned = std::make_unique<T>(*this);
        T* raw = owned.get();
        systems_.emplace(std::type_index(typeid(T)), raw);
        systemOrder_.push_back(std::move(owned));
        return *raw;
    }
    template <class T>
    T* findSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // The UI layer's handle for the scenario runner (click, press, interactable), when one is present.
    UiAutomation* automation = nullptr;

    // Holds destroys and scene loads for as long as it lives: made outside a frame (input injected
    // between frames), destroys and loads asked for meanwhile wait as they do inside a frame, and run
    // when the last hold ends.
    class DestroyHold {
    public:
        explicit DestroyHold(Engine& engine) : engine_(engine) { engine_.holdDestroys(); }
        ~DestroyHold() { engine_.releaseDestroys(); }
        DestroyHold(const DestroyHold&) = delete;
        DestroyHold& operator=(const DestroyHold&) = delete;

    private:
        Engine& engine_;
    };
    // Components enabled under an active object (what the frame hooks walk).
    size_t liveComponentCount() const;

private:
    // ---- Bookkeeping for GameObject and Component ----
    friend class GameObject;
    friend class Component;
    void componentAttached(Component* c);
    void enableComponent(Component* c);
    void disableComponent(Component* c);
    void queueDestroy(GameObject* object, double delay);
    void queueDestroy(Component* component);
    void holdDestroys() { ++destroying_; }
    void releaseDestroys();
    // Tears an object's hierarchy down now (onDisable, onDestroy, routines) without deleting it.
    void teardown(GameObject& object);
    // Wakes every active object of a scene that has just gone live.
    void activateScene(Scene& scene);

    struct DelayedDestroy {
        GameObject* object;
        double due;
    };
    // The frame's eight steps (see Component.h), with this engine current.
    void runFrameSteps(double realDelta);
    void runStarts();
    void runDestroyQueue();
    // Runs a component's last hooks (onDisable, onDestroy) and stops its routines; it stays attached.
    void destroyComponentNow(Component* c);
    // Tears down every root of a scene, by index: an object made by a hook during teardown joins the
    // list and goes too.
    void teardownRoots(Scene& scene);
    // The scene's definition, or null with the log line when no scene has that index.
    static const SceneDefinition* sceneInBuild(int buildIndex);
    void runSceneLoads();
    void replaceActiveScene(std::unique_ptr<Scene> scene);
    std::unique_ptr<Scene> buildScene(int buildIndex);
    void destroyNow(GameObject* object);
    void compactLive();

    static void makeCurrent(Engine* engine);

    // First, so that it outlives everything the engine tears down.
    std::unique_ptr<EngineContext> context_;
    EngineConfig config_;
    RoutineScheduler routines_;
    bool inFrame_ = false;
    bool driving_ = false;
    bool quitRequested_ = false;
    // Above zero while objects are being torn down or the destroy queue is worked: destroys asked for
    // then wait in the queue instead of running inside the teardown.
    int destroying_ = 0;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    int pendingLoad_ = -1;
    struct AsyncLoad {
        std::shared_ptr<SceneLoad> load;
        std::unique_ptr<Scene> staged;
    };
    std::vector<AsyncLoad> asyncLoads_;

    std::vector<Component*> live_;
    size_t liveHoles_ = 0;
    uint64_t liveEpoch_ = 1;  // counts compactions of live_
    std::vector<Component*> startQueue_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::unordered_set<GameObject*> pendingDestroy_;
    std::vector<Component*> componentDestroyQueue_;

    std::unordered_map<std::type_index, EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> systemOrder_;
};

}  // namespace hh
