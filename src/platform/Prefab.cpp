/*
 * Makes object trees, either by copying an existing one or by running a builder registered under a
 * name. A copy takes two passes: copyTree creates the objects and components and records each
 * original with its copy in a CopyMap, then the copied components re-point their references
 * through that map. Both routes hold the scene quiet with QuietScene while the tree is made and
 * wake its root as the last step.
 */
#include "platform/Prefab.h"

#include <map>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace hh {
namespace {

// A local static is built on first use, so static Prefab::Entry objects can register in whatever
// order their files are initialised. std::less<> lets find take a string_view without building a
// string.
std::map<std::string, Prefab::Builder, std::less<>>& builders() {
    static std::map<std::string, Prefab::Builder, std::less<>> b;
    return b;
}

// Re-points the references a component declares; its fields are left alone.
class Remapper : public Inspector {
public:
    explicit Remapper(const CopyMap& map) : map_(map) {}
    void field(std::string_view, float&) override {}
    void field(std::string_view, double&) override {}
    void field(std::string_view, int&) override {}
    void field(std::string_view, bool&) override {}
    void field(std::string_view, std::string&) override {}
    void field(std::string_view, std::optional<std::string>&) override {}
    void field(std::string_view, std::vector<float>&) override {}
    void field(std::string_view, std::vector<std::string>&) override {}
    void ref(std::string_view, GameObject*& target) override { target = map_.object(target); }

protected:
    bool refComponent(std::string_view, Component*& target) override {
        Component* to = map_.component(target);
        // Null and targets outside the tree come back from the map unchanged; returning false then
        // spares Inspector::ref the cast and the write.
        if (to == target) return false;
        target = to;
        return true;
    }

private:
    const CopyMap& map_;
};

// While a tree is made, its scene wakes nothing; the finished tree wakes at once, as a scene does.
class QuietScene {
public:
    explicit QuietScene(Scene* scene) : scene_(scene), wasLive_(scene && scene->live()) {
        if (wasLive_) scene_->setLive(false);
    }
    ~QuietScene() {
        if (wasLive_) scene_->setLive(true);
    }
    void wake(GameObject* root, EngineKey key) {
        // A null root, or one that is inactive or under an inactive parent, is not woken.
        if (wasLive_ && root && root->activeInHierarchy()) root->propagateActivation(key, true);
    }

private:
    Scene* scene_;
    bool wasLive_;
};

// The parent's scene wins, then the original's unless that is the persistent scene, then the
// active scene; the persistent scene is the last resort when none is active.
Scene* sceneFor(const GameObject* parent, const GameObject* original) {
    if (parent) return parent->scene();
    Engine& e = Engine::current();
    if (original && original->scene() && original->scene() != &e.persistentScene()) return original->scene();
    return e.activeScene() ? e.activeScene() : &e.persistentScene();
}

void copyTree(const GameObject& from, GameObject& to, CopyMap& map, std::vector<Component*>& copies,
              EngineKey key) {
    map.add(&from, &to);
    to.transform.setLocalPosition(from.transform.localPosition());
    to.transform.setLocalEulerAngles(from.transform.localEulerAngles());
    to.transform.setLocalScale(from.transform.localScale());
    if (!from.activeSelf()) to.setActive(false);
    for (const auto& c : from.components()) {
        // Destroyed components, and children queued for destruction below, are left out of the
        // map, so references to them keep pointing at the originals.
        if (c->engineState().destroyed) continue;
        std::unique_ptr<Component> copy = c->clone();
        if (!copy) {
            Log::write("Copy of " + from.name + ": " + c->typeName() + " cannot be copied");
            continue;
        }
        // Taken before the move, which leaves the unique_ptr empty; the map and the list need the
        // address.
        Component* raw = copy.get();
        to.attach(key, std::move(copy));
        map.add(c.get(), raw);
        copies.push_back(raw);
    }
    for (size_t i = 0; i < from.childCount(); ++i) {
        const GameObject& child = *from.child(i);
        if (child.destroyQueued()) continue;
        GameObject* made = to.scene()->createObject(child.name, &to);
        copyTree(child, *made, map, copies, key);
    }
}

}  // namespace

GameObject* CopyMap::object(GameObject* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? original : static_cast<GameObject*>(it->second);
}

// The map holds void pointers, so this cast is right only because copyTree stores the copy as a
// Component*. Look up and add components through that base type, not a derived one.
Component* CopyMap::component(Component* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? original : static_cast<Component*>(it->second);
}

void CopyMap::remapInspected(Component& component) const {
    Remapper r(*this);
    component.inspect(r);
}

GameObject* Prefab::instantiate(const GameObject& original, GameObject* parent) {
    return copyOf(original, parent, nullptr);
}

GameObject* Prefab::instantiate(const GameObject& original, Vec2 position, float rotation,
                                GameObject* parent) {
    Pose pose{position, rotation};
    return copyOf(original, parent, &pose);
}

GameObject* Prefab::copyOf(const GameObject& original, GameObject* parent, const Pose* pose) {
    Scene* scene = sceneFor(parent, &original);
    // A copy placed inside its own original is made beside it first, so it never copies itself.
    bool inside = false;
    // Starts at parent itself, so copying an object directly under itself counts as inside too.
    for (const GameObject* p = parent; p; p = p->parent())
        if (p == &original) inside = true;
    CopyMap map;
    std::vector<Component*> copies;
    QuietScene quiet(scene);
    GameObject* root = scene->createObject(original.name, inside ? nullptr : parent);
    copyTree(original, *root, map, copies, EngineKey{});
    if (inside) root->setParent(parent);
    // Comes after the root has its final parent, because the pose is in world terms. Without a
    // pose the local transform set by copyTree stays.
    if (pose) {
        root->transform.setPosition(pose->position);
        root->transform.setRotation(pose->rotation);
    }
    // Waits until the whole tree exists, since a component may refer to one copied after it, and
    // runs before the wake so that woken components see their own tree.
    for (Component* c : copies)
        c->remapReferences(map);
    quiet.wake(root, EngineKey{});
    return root;
}

void Prefab::add(std::string name, Builder builder) {
    // Registering a name again replaces the earlier builder.
    builders()[std::move(name)] = std::move(builder);
}

bool Prefab::has(std::string_view name) {
    return builders().find(name) != builders().end();
}

GameObject* Prefab::instantiate(std::string_view name, GameObject* parent) {
    return instantiate(name, *sceneFor(parent, nullptr), parent);
}

GameObject* Prefab::instantiate(std::string_view name, Scene& scene, GameObject* parent) {
    auto it = builders().find(name);
    if (it == builders().end()) {
        Log::write("No prefab named " + std::string(name));
        return nullptr;
    }
    QuietScene quiet(&scene);
    // The builder may return null; wake accepts that and the caller gets the null.
    GameObject* root = it->second(scene, parent);
    quiet.wake(root, EngineKey{});
    return root;
}

}  // namespace hh
