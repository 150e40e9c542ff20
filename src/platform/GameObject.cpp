/*
 * Moves scene objects between owners and tells their components when they become active or
 * inactive. An object belongs to its parent's children or to its scene's roots, and a move takes
 * the owning pointer out before erasing the old slot. Whether an object is active is worked out
 * from the flags up the parent chain, and a change runs down the tree through propagateActivation,
 * which calls the engine for the components. Destruction requests are handed to the engine's
 * queue.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace hh {

GameObject::GameObject(std::string name_, Scene* scene) : name(std::move(name_)), scene_(scene) {}

GameObject::~GameObject() {
    // Children first, then components in reverse order of attachment.
    children_.clear();
    // Popped one at a time because the standard does not fix the order in which a vector destroys
    // its elements.
    while (!components_.empty())
        components_.pop_back();
}

GameObject* GameObject::create(std::string name, GameObject* parent) {
    if (parent) return parent->scene()->createObject(std::move(name), parent);
    Engine& e = Engine::current();
    // With no active scene, a new root goes to the persistent scene.
    Scene* scene = e.activeScene() ? e.activeScene() : &e.persistentScene();
    return scene->createObject(std::move(name));
}

void GameObject::destroy(GameObject* object, double delay) {
    if (!object) return;
    Engine::current().queueDestroy(object, delay);
}

void GameObject::destroyComponent(Component* component) {
    if (!component) return;
    Engine::current().queueDestroy(component);
}

void GameObject::keepAcrossLoads() {
    if (parent_) {
        Log::write("keepAcrossLoads: only root objects can be kept across loads");
        return;
    }
    Engine& e = Engine::current();
    Scene& persistent = e.persistentScene();
    if (scene_ == &persistent || !scene_) return;
    auto& roots = scene_->roots();
    auto it = std::find_if(roots.begin(), roots.end(), [this](const auto& p) { return p.get() == this; });
    if (it == roots.end()) return;
    // Ownership leaves the slot before the erase; erasing a full slot would delete this object in
    // the middle of its own method.
    std::unique_ptr<GameObject> self = std::move(*it);
    roots.erase(it);
    persistent.roots().push_back(std::move(self));
    setSceneRecursive(&persistent);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

// Components hear of the change only when the effective state flips in a live scene. Switching on
// a child of an inactive parent gives false before and after, so just the flag is stored; when the
// parent becomes active, propagateActivation reaches the child through that flag.
void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was != now && scene_ && scene_->live()) propagateActivation(EngineKey{}, now);
}

void GameObject::propagateActivation(EngineKey key, bool nowActive) {
    Engine& e = Engine::current();
    if (nowActive) {
        // Components may add components while waking; index so the list can grow.
        for (size_t i = 0; i < components_.size(); ++i) {
            // The component lives on the heap behind its unique_ptr, so this pointer stays good
            // when the list grows and reallocates.
            Component* c = components_[i].get();
            if (c->engineState().destroyed) continue;
            // attach does not report a component while its object is inactive, so the first
            // activation does it here; later ones only enable it again.
            if (!c->engineState().created)
                e.componentAttached(c);
            else if (c->enabled())
                e.enableComponent(c);
        }
        // A child switched off by its own flag is skipped with its subtree: it was inactive before
        // and remains so.
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i]->activeSelf_) children_[i]->propagateActivation(key, true);
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            e.disableComponent(c);
            c->stopAllRoutines();
        }
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i]->activeSelf_) children_[i]->propagateActivation(key, false);
    }
}

void GameObject::attach(EngineKey, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject = this;
    components_.push_back(std::move(component));
    // Comes after the owner and the list are set, so code run by this call can already find the
    // object and its other components.
    if (scene_ && scene_->live() && activeInHierarchy()) Engine::current().componentAttached(c);
}

void GameObject::setParent(GameObject* parent) {
    if (parent == parent_) return;
    // Walks up from the new parent. Meeting this object there would close a loop, and
    // activeInHierarchy would never reach the top.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::write("setParent: an object cannot become its own descendant");
            return;
        }
    // Read before the detach, which clears parent_ and so would hide an inactive ancestor.
    bool was = activeInHierarchy();
    std::unique_ptr<GameObject> self;
    if (parent_) {
        self = parent_->detachChild(EngineKey{}, this);
    } else if (scene_) {
        auto& roots = scene_->roots();
        auto it = std::find_if(roots.begin(), roots.end(), [this](const auto& p) { return p.get() == this; });
        if (it == roots.end()) return;
        self = std::move(*it);
        roots.erase(it);
    }
    if (!self) return;
    if (parent) {
        parent->adoptChild(EngineKey{}, std::move(self), parent->children_.size());
        // Has to precede the activation check below, which asks the object's new scene whether it
        // is live.
        if (parent->scene_ != scene_) setSceneRecursive(parent->scene_);
    } else {
        parent_ = nullptr;
        scene_->roots().push_back(std::move(self));
    }
    bool now = activeInHierarchy();
    if (was != now && scene_ && scene_->live()) propagateActivation(EngineKey{}, now);
    transform.setLocalPosition(transform.localPosition());  // tells bodies they may have moved
}

// Goes down one level per path part, taking the first child of that name without backtracking:
// "a/b" looks for "b" only under the first "a". A name without a slash matches direct children
// only, and an empty path gives this object itself.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& ch : node->children_)
            if (ch->name == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

namespace {
GameObject* findByName(GameObject& o, std::string_view name, FindInactive inactive) {
    // Testing the object's own flag is enough, because the search starts at a root and never goes
    // below an inactive object.
    if (inactive == FindInactive::no && !o.activeSelf()) return nullptr;
    if (o.name == name) return &o;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (GameObject* f = findByName(*o.child(i), name, inactive)) return f;
    return nullptr;
}
}  // namespace

GameObject* GameObject::find(std::string_view nameOrPath, FindInactive inactive) {
    GameObject* found = nullptr;
    size_t slash = nameOrPath.find('/');
    Engine::current().forEachLoadedRoot([&](GameObject& root) {
        // The visit goes on over the remaining roots after a match, so this keeps the first one
        // found.
        if (found) return;
        if (slash == std::string_view::npos) {
            found = findByName(root, nameOrPath, inactive);
            return;
        }
        if (root.name != nameOrPath.substr(0, slash)) return;
        GameObject* f = root.findChild(nameOrPath.substr(slash + 1));
        if (f && (inactive == FindInactive::yes || f->activeInHierarchy())) found = f;
    });
    return found;
}

void GameObject::setSceneRecursive(Scene* scene) {
    forEachInHierarchy([scene](GameObject& o) { o.scene_ = scene; });
}

std::unique_ptr<GameObject> GameObject::detachChild(EngineKey, GameObject* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [child](const auto& p) { return p.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void GameObject::adoptChild(EngineKey, std::unique_ptr<GameObject> child, size_t index) {
    child->parent_ = this;
    // Clamped because inserting past the end is undefined; a larger index appends.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

}  // namespace hh
