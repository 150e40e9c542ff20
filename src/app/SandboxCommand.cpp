// `hillhaul sandbox`: drive the test truck on a random road, in a window or headless, and report the
// run's figures.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "app/Frontend.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "scenes/Sandbox.h"

namespace hh {
namespace {

// NaN and infinity are written as null to keep the report valid JSON; other values get four
// decimals, so 3.14159 becomes "3.1416".
std::string number(float v) {
    if (!std::isfinite(v)) return "null";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v));
    return buf;
}

std::string figuresJson(const SandboxFigures& f) {
    return "{\"distance\": " + number(f.distance) + ", \"road_length\": " + number(f.roadLength) +
           ", \"top_speed\": " + number(f.topSpeed) + ", \"flips\": " + std::to_string(f.flips) +
           ", \"min_clearance\": " + number(f.minClearance) + ", \"nan\": " + (f.nan ? "true" : "false") +
           "}";
}

// Drives until the player quits the window or, without one, until a limit in the loop below is
// met, then prints the figures. Returns 2 for bad arguments, 1 when the scene has no driver or a
// NaN was seen, and 0 otherwise. As in the other subcommands, `args` starts after the subcommand's
// name.
int runSandbox(const Options& options, const std::vector<std::string>& args) {
    double seconds = 60;
    bool json = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--seconds" && i + 1 < args.size()) {
            const std::string& s = args[++i];
            seconds = std::strtod(s.c_str(), nullptr);
            // Written as !(seconds > 0) rather than seconds <= 0 so that NaN, which strtod reads
            // from "nan", is refused too. Text that holds no number gives 0 and fails the same
            // test.
            if (!(seconds > 0)) {
                std::fprintf(stderr, "hillhaul sandbox: --seconds needs a positive number, not \"%s\"\n",
                             s.c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "hillhaul sandbox: unknown argument \"%s\"\n", args[i].c_str());
            return 2;
        }
    }
    EngineConfig config;
    config.headless = options.headless;
    Engine engine(config);
    engine.loadScene(kSandboxSceneIndex);
    auto* driver = GameObject::findObjectOfType<SandboxDriver>();
    if (!driver) {
        std::fprintf(stderr, "hillhaul sandbox: the sandbox scene has no driver\n");
        return 1;
    }
    std::unique_ptr<Frontend> window;
    // A window that cannot be opened does not end the run: `window` stays null and the truck
    // drives itself instead.
    if (!options.headless) window = makeFrontend(engine, Presentation::Windowed);
    if (window) {
        window->run(engine);
    } else {
        if (!options.headless) std::fprintf(stderr, "hillhaul sandbox: no window, driving headless\n");
        // Must be set before the first frame, as nobody is at the controls in this branch. A
        // windowed run leaves the throttle to the player.
        driver->autoThrottle = true;
        // --seconds counts game time, not real time, so the loop usually finishes much sooner than
        // the limit suggests. A NaN ends it early, and the exit code then reports it.
        while (engine.clock.gameTime < seconds && !driver->figures().reachedEnd && !driver->figures().nan &&
               !engine.quitRequested())
            engine.runHeadlessFrame();
    }
    // Taken once more after either kind of run, before the figures are read for the report.
    driver->measure();
    const SandboxFigures& f = driver->figures();
    if (json) {
        std::printf("%s\n", figuresJson(f).c_str());
    } else {
        std::printf(
            "drove %.1f of %.1f units in %.1f s, top speed %.1f u/s, %d flips, lowest clearance %.3f%s\n",
            static_cast<double>(f.distance), static_cast<double>(f.roadLength),
            static_cast<double>(f.seconds), static_cast<double>(f.topSpeed), f.flips,
            static_cast<double>(f.minClearance), f.nan ? ", NaN seen" : "");
    }
    return f.nan ? 1 : 0;
}

// Registers the subcommand during static initialisation, before the command line is parsed.
CommandRegistration sandbox("sandbox",
                            "sandbox [--seconds S] [--json]   drive the test truck on a random road",
                            runSandbox);

}  // namespace
}  // namespace hh
