// Scene 4, level selection: twelve level buttons for the selected truck (locked ones greyed behind a
// padlock, finished ones green with their stars), the truck's own backdrop, and the way back.
#include <string>

#include "navigation/LevelColorAndActive3.h"
#include "navigation/Levels3.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/LevelKeys.h"
#include "scenes/Build.h"
#include "scenes/MenuPieces.h"
#include "scenes/ReplayScreens.h"

namespace hh {
namespace {

using namespace build;

std::string two(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Each truck's sky colour (its backdrop's upper sky as drawn).
const Color kSkies[10] = {{0.8f, 0.92f, 1, 1},      {1, 0.89f, 0.76f, 1},    {0.84f, 0.8f, 1, 1},
                          {0.78f, 0.96f, 0.93f, 1}, {1, 0.83f, 0.88f, 1},    {0.75f, 0.83f, 1, 1},
                          {1, 0.94f, 0.76f, 1},     {0.79f, 0.8f, 0.91f, 1}, {0.82f, 0.95f, 0.78f, 1},
                          {1, 0.81f, 0.75f, 1}};

void buildLevelSelection(Scene& s) {
    // Each truck has its own backdrop picture; the common one is only sky and ground.
    menu::MenuScene m = menu::base(s, "", true);
    GameObject* levelsObj = s.createObject("Levels3");
    Levels3* levels = levelsObj->addComponent<Levels3>();
    levels->saveAndLoad = m.store;
    levels->buttonClickSound = menu::sound(s, m, "buttonClickSound", "buttonClick");

    // One backdrop per truck, over the common one; the screen shows the selected truck's.
    for (int i = 0; i < 10; ++i) {
        GameObject* b = menu::backdrop(s, m.canvas, "background" + two(i + 1),
                                       "menus/levels_bg" + two(i + 1) + ".svg", kSkies[i]);
        b->setActive(false);
        levels->backgroundObj[static_cast<size_t>(i)] = b;
    }
    // The balance, the coin offer and the title go over the backdrops.
    for (GameObject* o : {m.canvas->findChild("BalanceBar"), m.coinOffer})
        if (o) {
            o->setParent(nullptr);
            o->setParent(m.canvas);
        }
    menu::title(s, m.canvas, "Choose a level");
    // The coin offer sits in the bottom corner, below the grid.
    m.coinOffer->getComponent<RectTransform>()->set({1, 0}, {-190, 80}, {300, 150});

    // The earned-star pictures.
    GameObject* happy = s.createObject("StarPictures");
    Image* pictures[3];
    for (int k = 0; k < 3; ++k) {
        GameObject* o =
            element(s, happy, "star" + std::to_string(k + 1) + "Happy", {0.5f, 0.5f}, {0, 0}, {10, 10});
        pictures[k] = image(o, "ui/star.svg");
    }
    happy->setActive(false);
    levels->star1Happy = pictures[0];
    levels->star2Happy = pictures[1];
    levels->star3Happy = pictures[2];

    GameObject* grid = element(s, m.canvas, "PanalLevelsSelected", {0.5f, 0.5f}, {0, -60}, {1680, 700});
    levels->PanalLevelsSelected = grid;
    // Child 0 is the grid's frame, not a level.
    GameObject* frame = fill(s, grid, "LevelsFrame");
    sliced(frame, "ui/panel.svg", 44, {1, 1, 1, 0.35f})->raycastTarget = false;
    for (int n = 1; n <= 12; ++n) {
        std::string level = keys::levelName(n);
        int col = (n - 1) % 4, row = (n - 1) / 4;
        Vec2 at{-615.0f + 410.0f * static_cast<float>(col), 222.0f - 222.0f * static_cast<float>(row)};
        // Child 0 of the button is its face (number and stars), child 1 its lock marker.
        GameObject* bo = element(s, grid, keys::lockName(n), {0.5f, 0.5f}, at, {380, 200});
        sliced(bo, "ui/button.svg", 40);
        Button* b = bo->addComponent<Button>();
        GameObject* holder = fill(s, b->gameObject, "LevelFace" + two(n));
        for (int k = 1; k <= 3; ++k) {
            GameObject* slot = element(s, holder, "StarSlot" + std::to_string(k), {0.5f, 0.5f},
                                       {-90.0f + 90.0f * static_cast<float>(k - 1), -42}, {72, 72});
            Image* i = image(slot, "ui/star.svg", {0, 0, 0, 0.35f});
            i->preserveAspect = true;
            i->raycastTarget = false;
        }
        // The stage's name stays readable on a locked button: the padlock sits beside it.
        caption(s, holder, "StageNumber", "Stage -" + std::to_string(n), {-40, 44}, {280, 76}, 48,
                Color::white())
            ->outline = 4;
        for (int k = 1; k <= 3; ++k) {
            GameObject* star = element(s, holder, keys::starKey(level, k), {0.5f, 0.5f},
                                       {-90.0f + 90.0f * static_cast<float>(k - 1), -42}, {72, 72});
            Image* i = image(star, "ui/star.svg");
            i->preserveAspect = true;
            i->raycastTarget = false;
        }
        GameObject* lock = element(s, b->gameObject, level, {0.5f, 0.5f}, {0, 0}, {380, 200});
        sliced(lock, "ui/button.svg", 40, {0.2f, 0.19f, 0.27f, 0.5f})->raycastTarget = false;
        GameObject* padlock = element(s, lock, "Padlock", {0.5f, 0.5f}, {138, 44}, {76, 76});
        image(padlock, "ui/lock.svg")->preserveAspect = true;
        LevelColorAndActive3* press = b->gameObject->addComponent<LevelColorAndActive3>();
        press->saveAndLoad = m.store;
        press->levelsScript = levels;
        menu::bind(b, [press] { press->OnButtonLevelPressed(); });
    }

    menu::bind(menu::backButton(s, m.canvas, "BackButton", "Back"), [levels] { levels->BackButton(); });
    replays::addReplayList(s, m.canvas);
}

SceneCatalog::Entry levelSelection(4, "levelSelection", buildLevelSelection);

}  // namespace
}  // namespace hh
