// Scenes: a build index, a name and the root objects. Scene contents come from builder functions
// registered in the scene catalog; the engine loads them at once or in the background.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

class GameObject;

class Scene {
public:
    Scene(int buildIndex, std::string name);
    ~Scene();

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }

    // A new root object of this scene.
    GameObject* createObject(std::string name);
    // A new object under `parent` (which must belong to this scene).
    GameObject* createObject(std::string name, GameObject* parent);

    std::vector<std::unique_ptr<GameObject>>& roots() { return roots_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // A live scene wakes objects as they are added or activated; a scene being built does not.
    bool live() const { return live_; }
    void setLive(bool live) { live_ = live; }

private:
    int buildIndex_;
    std::string name_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// How to build a scene.
struct SceneDefinition {
    int buildIndex = 0;
    std::string name;
    std::function<void(Scene&)> build;
};

// Every scene the game can load, by build index. Scene builders add themselves with a
// static SceneCatalog::Entry in their own source file.
class SceneCatalog {
public:
    static void add(SceneDefinition definition);
    static const SceneDefinition* byIndex(int buildIndex);

    struct Entry {
        Entry(int buildIndex, std::string name, std::function<void(Scene&)> build) {
            add({buildIndex, std::move(name), std::move(build)});
        }
    };
};

// A background load that callers poll frame by frame.
struct SceneLoad {
    int buildIndex = 0;
    float progress = 0;  // 0 requested, 0.9 built and waiting to replace the old scene, 1 done
    bool isDone = false;
    // While false, a built scene waits at 0.9 and the old scene stays (and is drawn); set it true to
    // let the new scene replace the old one.
    bool allowSceneActivation = true;
};

}  // namespace hh
