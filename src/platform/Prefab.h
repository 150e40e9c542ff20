// Copies of object trees: from a template object already in a scene (a hidden blast, a decoration)
// or from a prefab builder registered by name. A copy has the original's children, names, transforms,
// active flags and components with their settings (colliders, bodies, joints, renderers, sounds,
// animators and game components); references that pointed inside the original tree point at the
// copies, references to objects outside it are kept. Nothing of the copy wakes (onCreate, onEnable,
// physics) until it is complete.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/Math.h"

namespace hh {

class GameObject;
class Component;
class Scene;

// Originals to copies, for the components' remapReferences().
class CopyMap {
public:
    // The copy of `original`, or `original` itself when it lies outside the copied tree.
    GameObject* object(GameObject* original) const;
    Component* component(Component* original) const;
    template <class T>
    T* operator()(T* original) const {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, GameObject>)
            return object(original);
        else
            return static_cast<T*>(component(original));
    }
    // Re-points the references a component lists in inspect().
    void remapInspected(Component& component) const;

    void add(const void* original, void* copy) { map_[original] = copy; }
    size_t size() const { return map_.size(); }

private:
    std::unordered_map<const void*, void*> map_;
};

class Prefab {
public:
    // A copy of `original` and its tree under `parent` (null: a root of the original's scene, or of
    // the active scene for objects kept across loads), with the original's local transform.
    static GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    // The same, placed at a world position and rotation (degrees).
    static GameObject* instantiate(const GameObject& original, Vec2 position, float rotation,
                                   GameObject* parent = nullptr);

    // A prefab builder makes its tree in `scene` under `parent` (which may be null) and returns the
    // tree's root.
    using Builder = std::function<GameObject*(Scene& scene, GameObject* parent)>;
    static void add(std::string name, Builder builder);
    static bool has(std::string_view name);
    // Builds the named prefab under `parent` (null: a root of the active scene). Unknown names are
    // logged ("No prefab named NAME") and give null.
    static GameObject* instantiate(std::string_view name, GameObject* parent = nullptr);
    static GameObject* instantiate(std::string_view name, Scene& scene, GameObject* parent);

    // Prefab files register themselves with a static Prefab::Entry.
    struct Entry {
        Entry(std::string name, Builder builder) { add(std::move(name), std::move(builder)); }
    };

private:
    struct Pose {
        Vec2 position;
        float rotation;
    };
    static GameObject* copyOf(const GameObject& original, GameObject* parent, const Pose* pose);
};

}  // namespace hh
