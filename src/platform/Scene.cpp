/*
 * Creates a scene's game objects and keeps the definitions that scenes are built from. Root
 * objects are owned by the scene's own list and children are handed to their parent, so callers
 * get plain pointers that own nothing.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <map>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace hh {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject* Scene::createObject(std::string name) {
    roots_.push_back(std::make_unique<GameObject>(std::move(name), this));
    return roots_.back().get();
}

GameObject* Scene::createObject(std::string name, GameObject* parent) {
    if (!parent) return createObject(std::move(name));
    auto owned = std::make_unique<GameObject>(std::move(name), parent->scene());
    GameObject* raw = owned.get();
    parent->adoptChild(EngineKey{}, std::move(owned), parent->childCount());
    return raw;
}

namespace {
// Built on first use, so entries in other source files can register during static initialization,
// whatever order that runs in.
std::map<int, SceneDefinition>& catalog() {
    static std::map<int, SceneDefinition> c;
    return c;
}
}  // namespace

// A second definition with the same index replaces the first.
void SceneCatalog::add(SceneDefinition definition) {
    int index = definition.buildIndex;
    catalog()[index] = std::move(definition);
}

const SceneDefinition* SceneCatalog::byIndex(int buildIndex) {
    auto it = catalog().find(buildIndex);
    return it == catalog().end() ? nullptr : &it->second;
}

}  // namespace hh
