// Small scenes for the engine's own checks and the scenario runner's tests: named objects, a nested
// text, an inactive object, timed log lines, a key that loads the other scene, and the progress store.
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"
#include "progress/SAVEandLOAD.h"

namespace hh {
namespace {

class TestSceneGreeter : public Component {
public:
    int nextScene = 91;
    void onStart() override {
        Log::write("TestScene ready");
        startRoutine(Announce());
    }
    void onFrame() override {
        if (Input::keyDown(Key::Space)) Log::write("key Space");
        if (Input::keyDown(Key::N)) Engine::current().loadScene(nextScene);
        if (Input::keyDown(Key::Escape)) Engine::current().requestQuit();
    }
    Routine Announce() {
        co_await wait(0.5);
        Log::write("half a second");
        GameObject* label = gameObject->findChild("Label");
        if (Text* t = label ? label->getComponent<Text>() : nullptr)
            t->text = "<color=#FFF600>12<color=#FF1200> $";
    }
};

void buildFirst(Scene& scene) {
    scene.createObject("Sky");
    GameObject* player = scene.createObject("Player");
    player->addComponent<TestSceneGreeter>();
    GameObject* label = scene.createObject("Label", player);
    label->addComponent<Text>()->text = "Hello";
    GameObject* hidden = scene.createObject("Hidden");
    hidden->setActive(false);
}

void buildSecond(Scene& scene) {
    GameObject* marker = scene.createObject("SecondMarker");
    marker->addComponent<Text>()->text = "second";
}

// The progress store with its balance text: a first start writes a new game.
void buildProgress(Scene& scene) {
    GameObject* balance = scene.createObject("textBalance");
    Text* text = balance->addComponent<Text>();
    GameObject* store = scene.createObject("SAVEandLoadScript");
    store->addComponent<SAVEandLOAD>()->textBalance = text;
    scene.createObject("Quitter")->addComponent<TestSceneGreeter>();
}

SceneCatalog::Entry first(90, "TestScene", buildFirst);
SceneCatalog::Entry second(91, "SecondTestScene", buildSecond);
SceneCatalog::Entry progress(92, "ProgressTestScene", buildProgress);

}  // namespace
}  // namespace hh
