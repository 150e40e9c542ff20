#include "platform/services/Reachability.h"

namespace hh {
namespace {
std::optional<Reachability> g_override;
}

Reachability NetworkReachability::current() {
    return g_override ? *g_override : Application::reachability();
}

void NetworkReachability::setOverride(std::optional<Reachability> reachability) {
    g_override = reachability;
}

std::optional<Reachability> NetworkReachability::parse(std::string_view word) {
    if (word == "none") return Reachability::NotReachable;
    if (word == "local") return Reachability::ViaLocalNetwork;
    if (word == "carrier") return Reachability::ViaCarrierData;
    return std::nullopt;
}

}  // namespace hh
