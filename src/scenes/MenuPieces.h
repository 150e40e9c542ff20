// Pieces every menu scene shares: the camera and backdrop, the UI canvas, the progress store on
// "SAVEandLoadScript" with its balance display and tyre pictures, the loading component with its
// overlay, sound sources from the sound bank, the truck price list, and the truck pictures of the
// truck cards and the garage.
#pragma once

#include <string>

#include "platform/Animator.h"
#include "platform/Math.h"
#include "scenes/Build.h"

namespace hh {
class Scene;
class GameObject;
class AudioSource;
class Animator;
class Button;
class Image;
class Text;
}  // namespace hh
class SAVEandLOAD;
class loadingScript;

namespace hh::menu {

struct MenuScene {
    GameObject* canvas = nullptr;
    // A canvas over everything else: the loading overlay and modal panels.
    GameObject* overlayCanvas = nullptr;
    SAVEandLOAD* store = nullptr;
    ::loadingScript* loader = nullptr;
    // Parent of the scene's sound sources.
    GameObject* sounds = nullptr;
    // The coin offer button (scenes with a balance bar carry it), for scenes that move it.
    GameObject* coinOffer = nullptr;
};

// The camera, the backdrop (`backdrop` art, or only its sky and ground for an empty name), both canvases, the
// progress store (its balance display in a top bar and the coin offer when `balanceBar`), the ten tyre
// pictures, and the loading component with its overlay.
MenuScene base(Scene& s, const std::string& backdrop, bool balanceBar);
// A full-screen backdrop: the 16:9 picture `art` at the bottom of the screen over its sky colour
// and ground bands, so any screen shape is covered without stretching the picture (no picture for
// an empty `art`).
GameObject* backdrop(Scene& s, GameObject* canvas, const std::string& name, const std::string& art,
                     Color sky);
// A sound source under the scene's sound holder, playing the bank's sound `clip`.
AudioSource* sound(Scene& s, const MenuScene& m, const std::string& name, const std::string& clip);
// A screen title at the top of the canvas.
Text* title(Scene& s, GameObject* canvas, const std::string& text);
// The price and star requirement of each truck (scene data the truck cards read from the store).
void truckPrices(SAVEandLOAD& store);
// A message that pops up and fades out when the animator plays `state` (scale and alpha tracks).
void popState(Animator& animator, const std::string& state, GameObject* message, float seconds = 1.2f);
// Keeps a pop-up message out of sight (scale 0) while the animator rests in `idle`.
void hideAtRest(Animator::State& idle, GameObject* message);
// A truck picture for a truck card: child 0 the body image, children 1..6 the wheel images (child 1
// holding the second body image), drawn at `width`.
GameObject* cardPicture(Scene& s, GameObject* parent, int k, Vec2 pos, float width);
// A truck picture for the garage: the body image itself, children 0..5 the wheel images (child 0
// holding the second body image).
GameObject* garagePicture(Scene& s, GameObject* parent, int k, Vec2 pos, float width);
// Binds a button to a call (the scene vocabulary's bind).
using build::bind;

// A back button that also answers Escape and the gamepad's B.
Button* backButton(Scene& s, GameObject* canvas, const std::string& name, const std::string& text);

}  // namespace hh::menu
