// The debug log: one line per message, to stderr (unless silenced) and to an in-memory sink that
// tests and scenario scripts read back. Each engine keeps its own lines (see EngineContext.h); lines
// written while no engine runs are kept apart from every engine's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hh {

class Log {
public:
    // Writes one line. Safe from any thread.
    static void write(std::string_view line);

    // Whether lines also go to stderr (default true; `--quiet` and tests turn it off).
    static void setEcho(bool echo);

    // Every line written since start or the last clear(), oldest first (the newest 100,000 at least,
    // once there have been 200,000).
    static std::vector<std::string> lines();
    // True when any line written since start or the last clear() contains `text`.
    static bool contains(std::string_view text);
    static void clear();
};

}  // namespace hh
