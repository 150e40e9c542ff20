#include "platform/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/EngineContext.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/QuitSignals.h"

namespace hh {
namespace {
Engine* g_current = nullptr;
// Every engine alive, oldest first.
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> e;
    return e;
}
// Summed frame times may land a hair short of a step boundary; this keeps step counts exact.
constexpr double kStepTolerance = 1e-9;
}  // namespace

Engine::Engine(EngineConfig config)
    : context_(std::make_unique<EngineContext>(config.settings)),
      config_(std::move(config)),
      routines_(clock),
      persistent_(std::make_unique<Scene>(-1, "Kept")) {
    persistent_->setLive(true);
    // What was logged before any engine ran (the command line's complaints) is part of its log.
    EngineContext& launch = EngineContext::standalone();
    {
        std::lock_guard lock(launch.logMutex);
        context_->logLines = launch.logLines;
    }
    liveEngines().push_back(this);
    makeCurrent(this);
}

Engine::~Engine() {
    Engine* outer = g_current == this ? nullptr : g_current;
    makeCurrent(this);
    if (active_) {
        teardownRoots(*active_);
        active_.reset();
    }
    teardownRoots(*persistent_);
    persistent_.reset();
    asyncLoads_.clear();
    // Systems go last, newest first: the components' teardown may still have used them.
    while (!systemOrder_.empty())
        systemOrder_.pop_back();
    systems_.clear();
    std::erase(liveEngines(), this);
    // The engine that was current stays so; when this one was, the newest one left takes over.
    makeCurrent(outer ? outer : liveEngines().empty() ? nullptr : liveEngines().back());
}

void Engine::makeCurrent(Engine* engine) {
    g_current = engine;
    EngineContext::setCurrent(engine ? engine->context_.get() : nullptr);
}

Engine::Scope::Scope(Engine& engine) : saved_(g_current) {
    makeCurrent(&engine);
}

Engine::Scope::~Scope() {
    // The engine that was current may have been destroyed meanwhile.
    auto& live = liveEngines();
    if (saved_ && std::find(live.begin(), live.end(), saved_) == live.end())
        saved_ = live.empty() ? nullptr : live.back();
    makeCurrent(saved_);
}

Engine& Engine::current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::hasCurrent() {
    return g_current != nullptr;
}

// ---- Components ----

void Engine::componentAttached(Component* c) {
    if (c->engineState().created || c->engineState().destroyed) return;
    c->engineState(EngineKey{}).created = true;
    c->onCreate();
    if (c->enabled() && c->gameObject->activeInHierarchy() && !c->engineState().destroyed) enableComponent(c);
}

void Engine::enableComponent(Component* c) {
    auto& s = c->engineState(EngineKey{});
    if (s.enabledCalled || s.destroyed || !s.created) return;
    s.enabledCalled = true;
    // Switched off and on again before the list was compacted: back into its own place, so it is
    // neither run twice nor skipped in the hooks of this frame.
    if (s.holeEpoch == liveEpoch_ && s.holeIndex >= 0 && static_cast<size_t>(s.holeIndex) < live_.size() &&
        live_[s.holeIndex] == nullptr) {
        s.liveIndex = s.holeIndex;
        live_[s.holeIndex] = c;
        --liveHoles_;
    } else {
        s.liveIndex = static_cast<int>(live_.size());
        live_.push_back(c);
    }
    s.holeIndex = -1;
    c->onEnable();
    if (!s.started && !s.startQueued) {
        s.startQueued = true;
        startQueue_.push_back(c);
    }
}

void Engine::disableComponent(Component* c) {
    auto& s = c->engineState(EngineKey{});
    if (!s.enabledCalled) return;
    s.enabledCalled = false;
    if (s.liveIndex >= 0 && static_cast<size_t>(s.liveIndex) < live_.size() && live_[s.liveIndex] == c) {
        live_[s.liveIndex] = nullptr;
        ++liveHoles_;
        s.holeIndex = s.liveIndex;
        s.holeEpoch = liveEpoch_;
    }
    s.liveIndex = -1;
    c->onDisable();
}

size_t Engine::liveComponentCount() const {
    return live_.size() - liveHoles_;
}

void Engine::compactLive() {
    if (liveHoles_ == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (!c) continue;
        c->engineState(EngineKey{}).liveIndex = static_cast<int>(out);
        live_[out++] = c;
    }
    live_.resize(out);
    liveHoles_ = 0;
    ++liveEpoch_;
}

void Engine::runStarts() {
    if (startQueue_.empty()) return;
    std::vector<Component*> queue;
    queue.swap(startQueue_);
    for (Component* c : queue) {
        if (!c) continue;
        auto& s = c->engineState(EngineKey{});
        s.startQueued = false;
        if (s.started || s.destroyed) continue;
        if (!s.enabledCalled) continue;  // queued again when it is next enabled
        s.started = true;
        c->onStart();
    }
}

// ---- Destruction ----

void Engine::queueDestroy(GameObject* object, double delay) {
    if (!object || object->destroyQueued()) return;
    if (delay > 0) {
        delayedDestroys_.push_back({object, clock.gameTime + delay});
        pendingDestroy_.insert(object);
        return;
    }
    object->markDestroyQueued(EngineKey{});
    pendingDestroy_.insert(object);
    destroyQueue_.push_back(object);
    if (!inFrame_ && destroying_ == 0) runDestroyQueue();
}

void Engine::queueDestroy(Component* component) {
    if (!component || component->engineState().destroyed) return;
    // Asked for twice in a frame, it still goes once.
    if (std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), component) !=
        componentDestroyQueue_.end())
        return;
    componentDestroyQueue_.push_back(component);
    if (!inFrame_ && destroying_ == 0) runDestroyQueue();
}

void Engine::releaseDestroys() {
    if (destroying_ > 0) --destroying_;
    if (inFrame_ || destroying_ > 0) return;
    runDestroyQueue();
    if (pendingLoad_ >= 0) loadScene(std::exchange(pendingLoad_, -1));
}

void Engine::teardown(GameObject& object) {
    ++destroying_;
    // The whole hierarchy counts as destroyed before any hook runs, so a hook that destroys one of
    // these objects (or itself) asks for nothing more.
    object.forEachInHierarchy([this](GameObject& o) {
        o.markDestroyQueued(EngineKey{});
        pendingDestroy_.erase(&o);
    });
    if (object.activeInHierarchy() && object.scene() && object.scene()->live())
        object.propagateActivation(EngineKey{}, false);
    object.forEachInHierarchy([this](GameObject& o) {
        // By index: a hook may add components.
        for (size_t i = 0; i < o.components().size(); ++i) {
            Component* c = o.components()[i].get();
            if (!c->engineState().destroyed) destroyComponentNow(c);
        }
    });
    --destroying_;
}

void Engine::destroyComponentNow(Component* c) {
    auto& s = c->engineState(EngineKey{});
    disableComponent(c);
    c->stopAllRoutines();
    if (s.created) c->onDestroy();
    s.destroyed = true;
    c->stopAllRoutines();  // those its onDestroy started
    // Out of the start queue only now, so that nothing its onDestroy did can leave it queued.
    if (s.startQueued) {
        std::replace(startQueue_.begin(), startQueue_.end(), c, static_cast<Component*>(nullptr));
        s.startQueued = false;
    }
    // Gone now: a destroy asked for it alone (before or meanwhile) is void.
    std::erase(componentDestroyQueue_, c);
}

void Engine::teardownRoots(Scene& scene) {
    for (size_t i = 0; i < scene.roots().size(); ++i)
        teardown(*scene.roots()[i]);
}

void Engine::destroyNow(GameObject* object) {
    teardown(*object);
    if (GameObject* parent = object->parent()) {
        parent->detachChild(EngineKey{}, object);  // the returned owner deletes it here
        return;
    }
    Scene* scene = object->scene();
    if (!scene) return;
    auto& roots = scene->roots();
    auto it = std::find_if(roots.begin(), roots.end(), [object](const auto& p) { return p.get() == object; });
    if (it != roots.end()) roots.erase(it);
}

void Engine::runDestroyQueue() {
    if (destroying_ > 0) return;  // the pass already under way picks new entries up
    ++destroying_;
    // Delayed destroys that are due join the queue.
    for (size_t i = 0; i < delayedDestroys_.size();) {
        DelayedDestroy& d = delayedDestroys_[i];
        if (d.due <= clock.gameTime + kStepTolerance) {
            if (pendingDestroy_.count(d.object) && !d.object->destroyQueued()) {
                d.object->markDestroyQueued(EngineKey{});
                destroyQueue_.push_back(d.object);
            }
            delayedDestroys_[i] = delayedDestroys_.back();
            delayedDestroys_.pop_back();
        } else {
            ++i;
        }
    }
    // Hooks that run here may ask for more destroys: work until both queues are empty.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        // One at a time from the front: the hooks of one may ask again for it or for one further on.
        while (!componentDestroyQueue_.empty()) {
            Component* c = componentDestroyQueue_.front();
            componentDestroyQueue_.erase(componentDestroyQueue_.begin());
            GameObject* owner = c->gameObject;
            // One whose object goes in this pass goes with it; a delayed destroy of the object does not wait.
            if (!owner || owner->destroyQueued() || c->engineState().destroyed) continue;
            destroyComponentNow(c);
            auto& list = const_cast<std::vector<std::unique_ptr<Component>>&>(owner->components());
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        while (!destroyQueue_.empty()) {
            std::vector<GameObject*> queue;
            queue.swap(destroyQueue_);
            for (GameObject* o : queue) {
                // An object destroyed with its parent earlier in this pass is gone already.
                if (!pendingDestroy_.count(o)) continue;
                destroyNow(o);
            }
        }
    }
    // Delayed destroys of objects that died meanwhile are forgotten.
    std::erase_if(delayedDestroys_,
                  [this](const DelayedDestroy& d) { return !pendingDestroy_.count(d.object); });
    --destroying_;
}

// ---- Scenes ----

const SceneDefinition* Engine::sceneInBuild(int buildIndex) {
    const SceneDefinition* def = SceneCatalog::byIndex(buildIndex);
    if (!def) Log::write("Scene " + std::to_string(buildIndex) + " is not in the build");
    return def;
}

std::unique_ptr<Scene> Engine::buildScene(int buildIndex) {
    const SceneDefinition* def = sceneInBuild(buildIndex);
    if (!def) return nullptr;
    auto scene = std::make_unique<Scene>(def->buildIndex, def->name);
    if (def->build) def->build(*scene);
    return scene;
}

void Engine::activateScene(Scene& scene) {
    scene.setLive(true);
    // Every object of the scene exists before any wakes; then they wake in order. A waking object may
    // move itself across loads or destroy itself: the list is taken first, and destroys asked for
    // meanwhile wait until every object is awake.
    std::vector<GameObject*> roots;
    roots.reserve(scene.roots().size());
    for (const auto& root : scene.roots())
        roots.push_back(root.get());
    DestroyHold hold(*this);
    for (GameObject* root : roots)
        if (root->activeSelf()) root->propagateActivation(EngineKey{}, true);
}

void Engine::replaceActiveScene(std::unique_ptr<Scene> scene) {
    if (active_) {
        ++destroying_;
        teardownRoots(*active_);
        --destroying_;
        // Destroy queue entries of the old scene are gone with it; those of survivors stay.
        Scene* old = active_.get();
        std::erase_if(delayedDestroys_, [old](const DelayedDestroy& d) { return d.object->scene() == old; });
        std::erase_if(destroyQueue_, [old](GameObject* o) { return o->scene() == old; });
        std::erase_if(pendingDestroy_, [old](GameObject* o) { return o->scene() == old; });
        std::erase_if(componentDestroyQueue_,
                      [old](Component* c) { return !c->gameObject || c->gameObject->scene() == old; });
        active_.reset();
    }
    active_ = std::move(scene);
    activateScene(*active_);
    for (size_t i = 0; i < systemOrder_.size(); ++i)
        systemOrder_[i]->sceneLoaded();
    // Survivors that a departing object destroyed go now when no frame is running.
    if (!inFrame_ && destroying_ == 0 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()))
        runDestroyQueue();
}

void Engine::loadScene(int buildIndex) {
    if (!sceneInBuild(buildIndex)) return;
    // Inside a frame, or while destroys are held (a hook or injected input is still running), the old
    // scene must outlive the caller: the load waits.
    if (inFrame_ || destroying_ > 0) {
        pendingLoad_ = buildIndex;
        return;
    }
    Scope scope(*this);
    if (auto scene = buildScene(buildIndex)) replaceActiveScene(std::move(scene));
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(int buildIndex) {
    auto load = std::make_shared<SceneLoad>();
    load->buildIndex = buildIndex;
    if (!sceneInBuild(buildIndex)) return load;
    asyncLoads_.push_back({load, nullptr});
    return load;
}

void Engine::runSceneLoads() {
    if (pendingLoad_ >= 0) {
        int index = pendingLoad_;
        pendingLoad_ = -1;
        asyncLoads_.clear();
        if (auto scene = buildScene(index)) replaceActiveScene(std::move(scene));
        return;
    }
    if (asyncLoads_.empty()) return;
    // One background load at a time, oldest first: built in one frame, swapped in at the next.
    AsyncLoad& load = asyncLoads_.front();
    if (!load.staged) {
        load.staged = buildScene(load.load->buildIndex);
        load.load->progress = 0.9f;
        if (!load.staged) asyncLoads_.erase(asyncLoads_.begin());
        return;
    }
    if (!load.load->allowSceneActivation) return;
    std::unique_ptr<Scene> scene = std::move(load.staged);
    std::shared_ptr<SceneLoad> done = load.load;
    asyncLoads_.erase(asyncLoads_.begin());
    replaceActiveScene(std::move(scene));
    // Loads held back from activating wait for a routine of the scene just left, which has ended
    // with it: they are dropped, or they would hold up every later load.
    std::erase_if(asyncLoads_, [](const AsyncLoad& l) { return !l.load->allowSceneActivation; });
    done->progress = 1;
    done->isDone = true;
}

// ---- Frame ----

void Engine::requestQuit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    Scope scope(*this);
    std::vector<Component*> all;
    forEachLoadedRoot([&all](GameObject& root) {
        root.forEachInHierarchy([&all](GameObject& o) {
            for (const auto& c : o.components())
                if (c->engineState().created && !c->engineState().destroyed) all.push_back(c.get());
        });
    });
    // Destroys asked for by these hooks wait until every component has been told.
    {
        DestroyHold hold(*this);
        for (Component* c : all)
            c->onApplicationQuit();
    }
}

void Engine::renderStill() {
    Scope scope(*this);
    for (size_t i = 0; i < systemOrder_.size(); ++i)
        systemOrder_[i]->render();
}

void Engine::runFrame(double realDelta) {
    if (frameDriver && !driving_) {
        driving_ = true;
        FrameDriver* driver = frameDriver;
        Scope scope(*this);
        driver->tick(*this, realDelta);
        driving_ = false;
        return;
    }
    if (frameTimeTap) realDelta = frameTimeTap->frameTime(realDelta);
    {
        Scope scope(*this);
        runFrameSteps(realDelta);
    }
    // A logout, Ctrl-C or a closed terminal quits as the game's own quit does, saves included.
    if (QuitSignals::caught()) requestQuit();
}

void Engine::runFrameSteps(double realDelta) {
    inFrame_ = true;

    // 1. Time.
    double d = std::min(std::max(realDelta, 0.0), Clock::kMaxFrameTime);
    clock.frameCount += 1;
    clock.unscaledDelta = d;
    clock.unscaledTime += d;
    clock.frameDelta = d * clock.timeScale;
    clock.gameTime += clock.frameDelta;
    Input::beginFrame();

    // 2. Starts.
    runStarts();

    // 3. Physics steps, as many as the game time needs.
    while (static_cast<double>(clock.fixedStepCount + 1) * Clock::kFixedStep <=
           clock.gameTime + kStepTolerance) {
        clock.fixedStepCount += 1;
        clock.fixedTime = static_cast<double>(clock.fixedStepCount) * Clock::kFixedStep;
        clock.inFixedStep = true;
        for (size_t i = 0; i < live_.size(); ++i) {
            Component* c = live_[i];
            if (c && c->engineState().started) c->onFixedStep();
        }
        // By index: a system made on demand inside a turn joins the list without invalidating it.
        for (size_t i = 0; i < systemOrder_.size(); ++i)
            systemOrder_[i]->fixedStep(static_cast<float>(Clock::kFixedStep));
        routines_.resumeFixedStep();
        clock.inFixedStep = false;
    }

    // 4. Frame hooks.
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c && c->engineState().started) c->onFrame();
    }

    // 5. Routines.
    routines_.resumeNextFrame();
    routines_.resumeDueWaits();

    // 6. Late hooks.
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c && c->engineState().started) c->onLateFrame();
    }

    // 7. Destroy queue, world removals, scene changes.
    runDestroyQueue();
    for (size_t i = 0; i < systemOrder_.size(); ++i)
        systemOrder_[i]->frameEnd();
    runSceneLoads();

    // 8. Render, then end-of-frame routines.
    if (drawFrames)
        for (size_t i = 0; i < systemOrder_.size(); ++i)
            systemOrder_[i]->render();
    routines_.resumeEndOfFrame();
    runDestroyQueue();
    compactLive();

    inFrame_ = false;
}

}  // namespace hh
