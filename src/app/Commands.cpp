#include "app/Commands.h"

#include <charconv>
#include <map>

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Reachability.h"
#include "platform/services/RemoteConfig.h"

namespace hh {
namespace {
std::map<std::string, Command>& registry() {
    static std::map<std::string, Command> r;
    return r;
}
}  // namespace

void Commands::add(Command command) {
    std::string name = command.name;
    registry()[name] = std::move(command);
}

const Command* Commands::find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

std::vector<const Command*> Commands::all() {
    std::vector<const Command*> out;
    for (const auto& [name, c] : registry())
        out.push_back(&c);
    return out;
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
            uint64_t n = 0;
            auto r = std::from_chars(v->data(), v->data() + v->size(), n);
            if (r.ec != std::errc() || r.ptr != v->data() + v->size()) {
                error = "--seed needs a whole number, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--developer") {
            o.developer = true;
        } else if (a == "--scenario") {
            auto v = value("a script file");
            if (!v) return std::nullopt;
            o.scenario = *v;
            o.headless = true;
        } else if (a == "--ads") {
            auto v = value("a settings file or off");
            if (!v) return std::nullopt;
            if (*v != "off") {
                auto text = readFile(*v);
                std::string why;
                if (!text) {
                    error = "--ads: cannot read " + *v;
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
            o.args.push_back(a);
        }
    }
    return o;
}

void applyCommonOptions(const Options& options) {
    if (options.dataDir) DataFolder::set(*options.dataDir);
    if (options.seed) Random::seed(*options.seed);
    if (options.quiet) Log::setEcho(false);
    Application::setDeveloperMode(options.developer);
    if (options.ads) {
        std::string why;
        std::optional<AdSettings> settings =
            *options.ads == "off" ? AdSettings::off()
                                  : AdSettings::parse(readFile(*options.ads).value_or(""), why);
        if (settings)
            AdNetwork::configure(*settings);
        else
            Log::write("--ads " + *options.ads + " ignored: " + why);
    }
    if (options.network) NetworkReachability::setOverride(NetworkReachability::parse(*options.network));
    if (options.remoteSettings) RemoteConfig::setUrl(*options.remoteSettings);
}

}  // namespace hh
