// The page the game runs in, when it runs in a browser: its stored data folder, its address, its
// title and the few things only the page can do (open a tab, reload, tell whether the device is
// online). Only the web build has these; the desktop build never includes this header.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hh::WebPage {

// Mounts the browser's stored files (IndexedDB) at `folder` and copies them in; `ready` runs once
// they are there (or, when the store is broken or missing, with an empty folder: a new game).
void mountDataFolder(const std::string& folder, std::function<void()> ready);
// A file in the data folder was replaced: copy the folder out to the store soon (writes in one frame
// go out together, and a write during a copy is copied right after it).
void storeChanged();

// The page address's parameter `name`, when it has one.
std::optional<std::string> parameter(const std::string& name);
// Splits the `args` parameter into words, as a shell would (double quotes group, no escapes).
std::vector<std::string> splitArguments(const std::string& text);

// Fetches a file from the page's own site; `done` gets its text, or nothing when it failed.
void fetchText(const std::string& path, std::function<void(std::optional<std::string>)> done);

void openLink(const std::string& url);
bool online();
// Reloads the page once every copy to the store has finished.
void reload();

// The page's title, and the build index of the active scene on the canvas holder (`data-scene`).
void setTitle(const std::string& title);
void showScene(int buildIndex);
// Tells the page the game has drawn its first frame (it takes the loading card away).
void firstFrameDrawn();
// Tells the page the game cannot start (no WebGL, for one); the page says so instead of loading on.
void cannotStart(const std::string& why);

}  // namespace hh::WebPage
