// A part of the engine that takes a turn in the frame loop (the physics world, the renderer, the
// audio mixer). Systems are created on demand by type, one per engine, and destroyed after the scenes.
#pragma once

namespace hh {

class GameObject;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Within each physics step, after the components' onFixedStep(): simulate 0.02 s and deliver the
    // step's contacts.
    virtual void fixedStep(float dt) { (void)dt; }
    // After the destroy queue has run: apply deferred removals.
    virtual void frameEnd() {}
    // Draw the frame (step 8).
    virtual void render() {}
    // A scene has just replaced the active one: a moment the player is not watching a moving world,
    // for work that would otherwise cost a frame mid-scene.
    virtual void sceneLoaded() {}
};

}  // namespace hh
