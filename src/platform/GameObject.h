// A scene object: a name, an active flag, a transform, ordered children and components. The scene
// owns its root objects; an object owns its children and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"

namespace hh {

class Scene;
class Engine;

enum class FindInactive { no, yes };

class GameObject {
public:
    GameObject(std::string name, Scene* scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    Transform transform{this};

    // ---- Creation and destruction ----

    // A new object under `parent`, or a root object of the active scene when parent is null.
    static GameObject* create(std::string name, GameObject* parent = nullptr);
    // Destroys the object (and its children) at the end of the frame, or after `delay` seconds of
    // game time.
    static void destroy(GameObject* object, double delay = 0);
    bool destroyQueued() const { return destroyQueued_; }

    // Keeps this root object (and its children) alive across scene loads.
    void keepAcrossLoads();

    // ---- Active state ----

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // ---- Hierarchy ----

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    // Moves this object under `parent` (null: a root of its scene), keeping its local values.
    void setParent(GameObject* parent);
    // Direct or deeper child by name or by path "a/b/c" relative to this object; inactive included.
    GameObject* findChild(std::string_view path) const;
    Scene* scene() const { return scene_; }

    // ---- Components ----

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        if constexpr (std::is_copy_constructible_v<T>)
            raw->Component::engineState(EngineKey{}).copier =
                [](const Component& from) -> std::unique_ptr<Component> {
                return std::unique_ptr<Component>(new T(static_cast<const T&>(from)));
            };
        attach(EngineKey{}, std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(FindInactive inactive = FindInactive::no) const {
        if (inactive == FindInactive::no && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (const auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(inactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, FindInactive inactive = FindInactive::no) const {
        if (inactive == FindInactive::no && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : children_)
            ch->getComponentsInChildren<T>(out, inactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Destroys one component at the end of the frame.
    static void destroyComponent(Component* component);

    // ---- Finding objects in the loaded scenes (and the objects kept across loads) ----

    // First object with this name; active ones only unless asked. A name containing '/' is a path
    // from a root object.
    static GameObject* find(std::string_view nameOrPath, FindInactive inactive = FindInactive::no);
    template <class T>
    static T* findObjectOfType(FindInactive inactive = FindInactive::no);
    template <class T>
    static std::vector<T*> findObjectsOfType(FindInactive inactive = FindInactive::no);

    // Visits this object and every descendant, depth first.
    template <class F>
    void forEachInHierarchy(F&& f) {
        f(*this);
        for (size_t i = 0; i < children_.size(); ++i)
            children_[i]->forEachInHierarchy(f);
    }

    // ---- Engine bookkeeping (only the engine's own classes hold the key) ----
    void attach(EngineKey, std::unique_ptr<Component> component);
    void markDestroyQueued(EngineKey) { destroyQueued_ = true; }
    // Called by the engine when this object's hierarchy becomes active or inactive.
    void propagateActivation(EngineKey, bool nowActive);
    std::unique_ptr<GameObject> detachChild(EngineKey, GameObject* child);
    void adoptChild(EngineKey, std::unique_ptr<GameObject> child, size_t index);

private:
    void setSceneRecursive(Scene* scene);

    Scene* scene_;
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace hh

#include "platform/Engine.h"

namespace hh {

template <class T>
T* GameObject::findObjectOfType(FindInactive inactive) {
    T* found = nullptr;
    Engine::current().forEachLoadedRoot([&](GameObject& root) {
        if (!found) found = root.getComponentInChildren<T>(inactive);
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::findObjectsOfType(FindInactive inactive) {
    std::vector<T*> out;
    Engine::current().forEachLoadedRoot(
        [&](GameObject& root) { root.getComponentsInChildren<T>(out, inactive); });
    return out;
}

}  // namespace hh
