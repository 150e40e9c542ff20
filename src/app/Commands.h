// The command line: global options and the subcommands (`save`, `drive`, `gallery`, ...). Each
// subcommand registers itself from its own source file with a static CommandRegistration.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

struct Options {
    std::optional<std::string> dataDir;
    std::optional<uint64_t> seed;
    bool headless = false;
    bool offscreen = false;
    // The offscreen surface's size in pixels (--screen WxH), for screenshots at other screen shapes.
    int screenWidth = 1280;
    int screenHeight = 720;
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
    // A window's frame pacing: vsync, or frames capped at a rate (0: the display's).
    bool vsync = true;
    int fps = 0;
    // Bodies drawn between their physics steps (off: where the last step left them).
    bool interpolate = true;
    // Words that are not global options: the subcommand name, its arguments and its own flags.
    std::vector<std::string> args;
};

// Parses argv. On a bad option, fills `error` and returns nothing.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);

// Applies the options every run shares: data folder, seed, log echo, the services' settings.
void applyCommonOptions(const Options& options);

// A whole number given on the command line: all of `text` (no sign for an unsigned type, no spaces,
// no trailing letters) and from `lo` to `hi`. None otherwise, with `error` naming the option and the
// accepted range: --level takes a whole number from 1 to 12, not "5x".
template <class T>
std::optional<T> parseWholeNumber(std::string_view option, std::string_view text, T lo, T hi,
                                  std::string& error) {
    T n{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || n < lo || n > hi) {
        error = std::string(option) + " takes a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi) + ", not \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    return n;
}

// A decimal number given on the command line: all of `text`, finite and from `lo` to `hi`.
std::optional<double> parseDecimal(std::string_view option, std::string_view text, double lo, double hi,
                                   std::string& error);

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
