// The "Replays" panel of the level selection, on the object "ReplaysPanel": the kept runs, newest
// first, each with its truck, level, outcome and time, to watch, keep for good or delete.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "replay/ReplayLibrary.h"

namespace hh {
class Text;
class GameObject;
}  // namespace hh

class ReplayList : public hh::Component {
public:
    static constexpr int kRows = 6;
    struct Row {
        hh::GameObject* row = nullptr;
        hh::Text* replayText = nullptr;
        hh::Text* keepText = nullptr;
    };
    Row rows[kRows];
    hh::GameObject* panel = nullptr;
    hh::Text* emptyText = nullptr;
    // Starts a replay in the game (set by the scene author, who builds its bar).
    void (*watch)(const std::string& path) = nullptr;

    std::vector<ReplayEntry> entries;

    // ---- Bound to the panel's buttons ----
    void OpenReplays();
    void CloseReplays();
    void WatchReplay(int row);
    void KeepReplay(int row);
    void DeleteReplay(int row);

    // Reads the folder again and fills the rows.
    void refresh();
    // "car06  Level 4  finished  2:41" (and "  kept").
    static std::string describe(const ReplayEntry& e);
    void inspect(hh::Inspector& in) override;
};
