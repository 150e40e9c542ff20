// The replays' pieces of the screens: "Watch replay" on the result card and the game-over panels,
// the "Replays" panel of the level selection, and the playback bar over a replay.
#pragma once

#include <string>

class GameOver;
class Score0;
class ReplayBar;
class ReplayPlayer;

namespace hh {
class Scene;
class GameObject;

namespace replays {

// Plays the replay file in the running game, on a copy of the save, with the bar over it.
void watch(const std::string& path);
// The bar (and a sheet under it that keeps the viewer's fingers off the game) on a canvas of its
// own in the persistent scene; `standalone`: the way out quits the program.
ReplayBar* buildBar(ReplayPlayer& player, bool standalone);
// "Watch replay" beside the buttons of the game-over panels and the result card.
void addWatchButtons(Scene& s, GameOver* over, GameObject* resultButtons);
// The "Replays" button and panel of the level selection.
void addReplayList(Scene& s, GameObject* canvas);

}  // namespace replays
}  // namespace hh
