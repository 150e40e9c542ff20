// The command line: global options and the subcommands (`save`, `drive`, `gallery`, ...). Each
// subcommand registers itself from its own source file with a static CommandRegistration.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hh {

struct Options {
    std::optional<std::string> dataDir;
    std::optional<uint64_t> seed;
    bool headless = false;
    bool offscreen = false;
    bool quiet = false;
    // The developers' shortcuts and hidden counters (level key H, the coin and star corners).
    bool developer = false;
    std::optional<std::string> scenario;
    // The advertising network's settings file, or "off" (every load fails with "no fill").
    std::optional<std::string> ads;
    // "none", "local" or "carrier": overrides the device's network reachability.
    std::optional<std::string> network;
    // Where the remote settings are fetched from.
    std::optional<std::string> remoteSettings;
    // Words that are not global options: the subcommand name, its arguments and its own flags.
    std::vector<std::string> args;
};

// Parses argv. On a bad option, fills `error` and returns nothing.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);

// Applies the options every run shares: data folder, seed, log echo, the services' settings.
void applyCommonOptions(const Options& options);

using CommandFn = int (*)(const Options& options, const std::vector<std::string>& args);

struct Command {
    std::string name;
    std::string usage;  // one line for --help, e.g. "save dump FILE   print the save file as JSON"
    CommandFn run;
};

class Commands {
public:
    static void add(Command command);
    static const Command* find(const std::string& name);
    static std::vector<const Command*> all();
};

struct CommandRegistration {
    CommandRegistration(std::string name, std::string usage, CommandFn run) {
        Commands::add({std::move(name), std::move(usage), run});
    }
};

}  // namespace hh
