// The start screen's update prompts and status lamp: the forced prompt (remote description and
// version texts, update and exit), the optional one (update, rate, later) and the lamp beside the
// bar, wired into the remote settings check and the start screen's loader.
#pragma once

namespace hh {
class Scene;
class GameObject;
}  // namespace hh
class starScreenLoad;
class UpdateGameScripts;

struct UpdatePromptObjects {
    hh::GameObject* force_update_Menu = nullptr;
    hh::GameObject* Optional_update_Menu = nullptr;
    hh::GameObject* led_Check = nullptr;
};

// Adds the two prompts (hidden) and the lamp to `canvas`; sets `check`'s `force_update_Menu`,
// `Optional_update_Menu`, `led_Check` and `starScreenLoad`, and the loader's `updateGame`,
// `DescriptionUpdateText` and `versoinUpdateText`.
UpdatePromptObjects buildUpdatePrompts(hh::Scene& scene, hh::GameObject* canvas, starScreenLoad* loader,
                                       UpdateGameScripts* check);
