// The network reachability the services see: the device's, unless the command line overrides it
// (`--network none|local|carrier`), so offers and fetches can be tried without pulling a cable. The
// override is one of the current engine's settings (EngineConfig::settings).
#pragma once

#include <optional>
#include <string_view>

#include "platform/Application.h"

namespace hh {

class NetworkReachability {
public:
    static Reachability current();
    static void setOverride(std::optional<Reachability> reachability);
    // "none", "local" or "carrier"; nothing for any other word.
    static std::optional<Reachability> parse(std::string_view word);
};

}  // namespace hh
