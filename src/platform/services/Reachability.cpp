/*
 * Answers from the current engine's override when one is set, and from the device otherwise.
 */
#include "platform/services/Reachability.h"

#include "platform/EngineContext.h"

namespace hh {
Reachability NetworkReachability::current() {
    const auto& o = EngineContext::current().settings.services.reachability;
    return o ? *o : Application::reachability();
}

// An empty value lifts the override, so current() asks the device again.
void NetworkReachability::setOverride(std::optional<Reachability> reachability) {
    EngineContext::current().settings.services.reachability = reachability;
}

// The match is exact: "None" gives nothing.
std::optional<Reachability> NetworkReachability::parse(std::string_view word) {
    if (word == "none") return Reachability::NotReachable;
    if (word == "local") return Reachability::ViaLocalNetwork;
    if (word == "carrier") return Reachability::ViaCarrierData;
    return std::nullopt;
}

}  // namespace hh
