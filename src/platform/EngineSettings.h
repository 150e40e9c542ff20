// The settings an engine starts with: where the remote settings come from, how the advertising
// network behaves, the network reachability, the random numbers' seed and whether the log echoes.
// The command line sets them before any engine exists; each engine made afterwards starts from them.
#pragma once

#include <optional>
#include <string>

#include "platform/Application.h"
#include "platform/Random.h"
#include "platform/services/AdNetwork.h"

namespace hh {

// Where and how the remote settings are fetched.
struct RemoteConfigSettings {
    std::optional<std::string> url;
    // Certificates to trust instead of the system's (tests with a local TLS server).
    std::optional<std::string> caFile;
    // Zero: the fetch's own defaults.
    long connectMs = 0;
    long totalMs = 0;
};

struct ServiceSettings {
    RemoteConfigSettings remoteConfig;
    // The advertising network's settings (`--ads`); unset, each network reads "ads.json" in the data
    // folder, or its defaults.
    std::optional<AdSettings> ads;
    // `--network`: overrides the device's reachability.
    std::optional<Reachability> reachability;
};

struct EngineSettings {
    ServiceSettings services;
    RandomState random{Random::kDefaultSeed, 0};
    bool logEcho = true;

    // What the command line (or a test) set while no engine was running.
    static EngineSettings launch();
};

}  // namespace hh
