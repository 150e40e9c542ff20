#include "replay/ReplayList.h"

#include <cstdio>

#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/ui/Text.h"

std::string ReplayList::describe(const ReplayEntry& e) {
    const int s = static_cast<int>(e.seconds);
    char line[128];
    std::snprintf(line, sizeof line, "%s   Level %d   %s   %d:%02d", e.truck.c_str(), e.level,
                  e.outcome.c_str(), s / 60, s % 60);
    return line;
}

void ReplayList::refresh() {
    entries = ReplayLibrary::list();
    for (int k = 0; k < kRows; ++k) {
        Row& r = rows[k];
        const bool shown = k < static_cast<int>(entries.size());
        if (r.row) r.row->setActive(shown);
        if (!shown) continue;
        if (r.replayText) r.replayText->text = describe(entries[static_cast<size_t>(k)]);
        if (r.keepText) r.keepText->text = entries[static_cast<size_t>(k)].kept ? "Kept" : "Keep";
    }
    if (emptyText) emptyText->gameObject->setActive(entries.empty());
}

void ReplayList::OpenReplays() {
    if (panel) panel->setActive(true);
    refresh();
}

void ReplayList::CloseReplays() {
    if (panel) panel->setActive(false);
}

void ReplayList::WatchReplay(int row) {
    if (row < 0 || row >= static_cast<int>(entries.size()) || !watch) return;
    watch(entries[static_cast<size_t>(row)].path);
}

void ReplayList::KeepReplay(int row) {
    if (row < 0 || row >= static_cast<int>(entries.size())) return;
    const ReplayEntry& e = entries[static_cast<size_t>(row)];
    ReplayLibrary::keep(e.path, !e.kept);
    refresh();
}

void ReplayList::DeleteReplay(int row) {
    if (row < 0 || row >= static_cast<int>(entries.size())) return;
    ReplayLibrary::remove(entries[static_cast<size_t>(row)].path);
    refresh();
}

void ReplayList::inspect(hh::Inspector& in) {
    int count = static_cast<int>(entries.size());
    in.field("count", count);
}
