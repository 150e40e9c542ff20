/*
 * Turns argv into an Options value, hands that value to the platform services, and keeps the table
 * of subcommands that can be looked up by name. parseOptions picks out the global options wherever
 * they stand and leaves the other words, in order, for the subcommand to parse. applyCommonOptions
 * expects options that parseOptions has accepted and has to run before a subcommand builds its
 * engine and frontend. The table fills itself during static initialisation, through the
 * CommandRegistration objects in the subcommands' source files.
 */
#include "app/Commands.h"

#include <charconv>
#include <cmath>
#include <map>

#include "app/Frontend.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/NumberFormat.h"
#include "platform/Random.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Reachability.h"
#include "platform/services/RemoteConfig.h"

namespace hh {
namespace {
// The map is a function-local static, built on the first call. Registrations run from static
// constructors in other source files, whose order is not fixed, so a map at namespace scope might
// not exist yet when the first one arrives.
std::map<std::string, Command>& registry() {
    static std::map<std::string, Command> r;
    return r;
}
}  // namespace

// A second command with the same name replaces the first.
void Commands::add(Command command) {
    std::string name = command.name;
    registry()[name] = std::move(command);
}

// Returns nullptr for an unknown name. The pointer stays valid while other commands are added,
// since a std::map does not move its nodes.
const Command* Commands::find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

// The commands come out sorted by name, whatever order they registered in, because the map is
// ordered by its key.
std::vector<const Command*> Commands::all() {
    std::vector<const Command*> out;
    for (const auto& [name, c] : registry())
        out.push_back(&c);
    return out;
}

std::optional<double> parseDecimal(std::string_view option, std::string_view text, double lo, double hi,
                                   std::string& error) {
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also accepts "inf" and "nan", and NaN would slip past both range comparisons,
    // hence the isfinite test. The end pointer must reach the end of the text: "5x" stops at the x
    // and is refused.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v) ||
        v < lo || v > hi) {
        error = std::string(option) + " takes a number from " + NumberFormat::general(lo) + " to " +
                NumberFormat::general(hi) + ", not \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    return v;
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the word after the current option and advances the loop's own `i`, so the loop
        // does not read that word again as an option. With no word left it fills `error`, and the
        // caller has only to return.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--seed") {
            auto v = value("a number");
            if (!v) return std::nullopt;
            auto n = parseWholeNumber<uint64_t>("--seed", *v, 0, UINT64_MAX, error);
            if (!n) return std::nullopt;
            o.seed = *n;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--screen") {
            auto v = value("a size WxH");
            if (!v) return std::nullopt;
            int w = 0, h = 0;
            // For "1280x720" the x is at index 4: the width is read from characters 0 to 3 and the
            // height from 5 onwards. Both numbers must use up their whole part, so "1280x720x2"
            // fails at its second x.
            const size_t x = v->find('x');
            const char* end = v->data() + v->size();
            bool ok = x != std::string::npos;
            if (ok) {
                auto rw = std::from_chars(v->data(), v->data() + x, w);
                auto rh = std::from_chars(v->data() + x + 1, end, h);
                ok = rw.ec == std::errc() && rw.ptr == v->data() + x && rh.ec == std::errc() && rh.ptr == end;
            }
            if (!ok || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--screen needs a size WxH from 64x64 to 8192x8192, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--no-interpolation") {
            o.interpolate = false;
        } else if (a == "--fps") {
            auto v = value("a number of frames a second");
            if (!v) return std::nullopt;
            int n = 0;
            auto r = std::from_chars(v->data(), v->data() + v->size(), n);
            if (r.ec != std::errc() || r.ptr != v->data() + v->size() || n < 1 || n > 1000) {
                error = "--fps needs a whole number from 1 to 1000, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.fps = n;
        } else if (a == "--developer") {
            o.developer = true;
        } else if (a == "--scenario") {
            auto v = value("a script file");
            if (!v) return std::nullopt;
            o.scenario = *v;
            // A scenario implies a headless run, even without --headless.
            o.headless = true;
        } else if (a == "--ads") {
            auto v = value("a settings file or off");
            if (!v) return std::nullopt;
            // The file is read and parsed here only to refuse a bad one at startup. Options keeps
            // just the path, and applyCommonOptions loads the settings from it.
            if (*v != "off") {
                std::string why;
                auto text = readFile(*v, AdSettings::kMaxFileBytes, &why);
                if (!text) {
                    error = "--ads: cannot read " + *v + ": " + why;
                    return std::nullopt;
                }
                if (!AdSettings::parse(*text, why)) {
                    error = "--ads: " + *v + ": " + why;
                    return std::nullopt;
                }
            }
            o.ads = *v;
        } else if (a == "--network") {
            auto v = value("none, local or carrier");
            if (!v) return std::nullopt;
            if (!NetworkReachability::parse(*v)) {
                error = "--network needs none, local or carrier, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.network = *v;
        } else if (a == "--remote-settings") {
            auto v = value("a URL");
            if (!v) return std::nullopt;
            if (std::string why = RemoteConfig::urlProblem(*v); !why.empty()) {
                error = "--remote-settings " + *v + ": " + why;
                return std::nullopt;
            }
            o.remoteSettings = *v;
        } else {
            // Unknown words are not an error here, not even ones starting with "--": `gallery
            // --headless --frames 5` leaves "gallery", "--frames" and "5", and the subcommand
            // judges its own flags.
            o.args.push_back(a);
        }
    }
    return o;
}

// Options that were not given leave their service untouched, except developer mode and the
// offscreen size, which are set on every call from the defaults in Options. The size must be set
// before makeFrontend, which reads it when it attaches the offscreen surface.
void applyCommonOptions(const Options& options) {
    if (options.dataDir) DataFolder::set(*options.dataDir);
    if (options.seed) Random::seed(*options.seed);
    if (options.quiet) Log::setEcho(false);
    Application::setDeveloperMode(options.developer);
    setOffscreenSize(options.screenWidth, options.screenHeight);
    if (options.ads) {
        std::string why;
        // This is a second read of the file, which may have changed since parseOptions accepted
        // it. Settings that no longer parse are logged and skipped, and the run goes on.
        std::optional<AdSettings> settings =
            *options.ads == "off"
                ? AdSettings::off()
                : AdSettings::parse(readFile(*options.ads, AdSettings::kMaxFileBytes, &why).value_or(""),
                                    why);
        if (settings)
            AdNetwork::configure(*settings);
        else
            Log::write("--ads " + *options.ads + " ignored: " + why);
    }
    if (options.network) NetworkReachability::setOverride(NetworkReachability::parse(*options.network));
    if (options.remoteSettings) RemoteConfig::setUrl(*options.remoteSettings);
}

}  // namespace hh
