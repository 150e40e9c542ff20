// Hillhaul's entry point: the game in a window, headless runs, scenario scripts and the tools.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/Commands.h"
#include "app/Frontend.h"
#include "app/ScenarioRunner.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/QuitSignals.h"
#include "platform/services/SelfRestart.h"

namespace {

// Laid out the way manual pages are written from it: usage, then sections of two-column entries.
void printHelp() {
    // The text is streamed in three pieces because the command usages and the scenario commands
    // come from the code that carries them out. HILLHAUL_VERSION is joined to its neighbours at
    // compile time, so it has to be a string literal.
    std::cout
        << "Usage: hillhaul [OPTION]...\n"
           "  or:  hillhaul [OPTION]... COMMAND [ARG]...\n"
           "Hillhaul " HILLHAUL_VERSION
           ": haul cargo over the hills. Without a command it plays in a window; a command runs one "
           "of the tools below.\n\n"
           "Options:\n"
           "  --data-dir DIR      folder of the save file and stored settings\n"
           "  --seed N            seed the game's random numbers\n"
           "  --headless          no window, no audio device, fixed frame step, as fast as possible\n"
           "  --offscreen         render frames to an offscreen surface (screenshots without a display)\n"
           "  --screen WxH        the offscreen surface's size in pixels (default 1280x720)\n"
           "  --scenario FILE     run a scenario script headless; exit 0 when every expectation holds\n"
           "  --quiet             do not echo the debug log to stderr\n"
           "  --no-vsync          do not wait for the display; frames capped at --fps\n"
           "  --fps N             frames a second without vsync (default: the display's refresh rate)\n"
           "  --no-interpolation  draw bodies where the last physics step left them, not between steps\n"
           "  --developer         developer mode: key H on level selection plays every level button,\n"
           "                      key D in the menus redraws marks, ten taps on the start menu's\n"
           "                      bottom corners add 100000 coins / twenty stars\n"
           "  --ads FILE|off      the advertising network's settings (outcomes, latencies), or no fill\n"
           "  --network none|local|carrier   override the device's network reachability\n"
           "  --remote-settings URL          where the remote settings are fetched (http only to loopback)\n"
           "  --help              print this help\n"
           "  --version           print the version\n\n"
           "One game at a time runs on a data folder; SIGTERM, SIGINT and SIGHUP quit with the quit-time\n"
           "save. Whole numbers are read strictly, each within its range.\n\n"
           "Commands:\n";
    // A tool that registers itself with a usage line shows up here without an edit to the help
    // text.
    for (const hh::Command* c : hh::Commands::all())
        std::cout << "  " << c->usage << "\n";
    std::cout
        << "\n"
           "Scenario commands (--scenario FILE: one a line, # comments, texts in double quotes; NAME is\n"
           "an object's name or a path a/b/c in the loaded scenes):\n"
        << hh::ScenarioRunner::help()
        << "\n"
           "Environment:\n"
           "  HILLHAUL_ASSETS     the folder of the game's art (default: ../share/hillhaul beside the "
           "program)\n"
           "  XDG_DATA_HOME       the save file and settings are in its hillhaul folder (default: "
           "~/.local/share/hillhaul)\n";
}

// A window needs a desktop session, unless a video driver is named explicitly (SDL_VIDEODRIVER).
// Without this check SDL would fall back to an invisible driver and the game would run unseen.
bool hasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(var);
        // A variable that is set but empty counts as unset, so DISPLAY="" alone does not pass as a
        // desktop session.
        if (v && *v) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = hh::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "hillhaul: %s (see --help)\n", error.c_str());
        // Exit code 2 stands for a command line that cannot be understood, 1 for a start that
        // failed.
        return 2;
    }
    // Looked for among all the words the option parser left over, before any option is applied or
    // the data folder is locked. So `hillhaul sound --help` prints this general help instead of
    // running the tool, and of --help and --version the first one given wins.
    for (const auto& a : options->args) {
        if (a == "--help" || a == "-h") {
            printHelp();
            return 0;
        }
        if (a == "--version") {
            std::cout << "hillhaul " HILLHAUL_VERSION "\n";
            return 0;
        }
    }
    hh::applyCommonOptions(*options);

    // The first leftover word names the command and the rest are its arguments: `hillhaul sound
    // render all DIR` hands over "render", "all", "DIR". Commands return from here without taking
    // the data folder's lock, so a tool can run beside an open game. With --scenario, leftover
    // words are not looked up as commands.
    if (!options->args.empty() && !options->scenario) {
        const std::string& name = options->args.front();
        if (const hh::Command* c = hh::Commands::find(name)) {
            std::vector<std::string> rest(options->args.begin() + 1, options->args.end());
            return c->run(*options, rest);
        }
        std::fprintf(stderr, "hillhaul: unknown command or option \"%s\" (see --help)\n", name.c_str());
        return 2;
    }

    // One game at a time on a data folder: two would each save over the other's progress. A copy
    // started by the game's own restart waits for the game it replaces to let go.
    std::string busy;
    // A plain start passes a wait of 0 and gives up at once when the folder is taken.
    if (!hh::DataFolder::lock(busy, hh::SelfRestart::restarted() ? 10.0 : 0.0)) {
        std::fprintf(stderr, "hillhaul: %s\n", busy.c_str());
        return 1;
    }
    // Installed before the engine exists, so a signal that comes while the game is loading is
    // caught as well.
    hh::QuitSignals::install();

    // Branches off before the display check, since a script runs headless and needs no desktop
    // session. The runner's result becomes the exit code.
    if (options->scenario) return hh::runScenarioFile(*options->scenario, options->offscreen);

    if (!options->headless && !hasDisplay()) {
        std::fprintf(
            stderr,
            "hillhaul: no display found (DISPLAY and WAYLAND_DISPLAY are unset); run it from a desktop "
            "session, or use --headless\n");
        return 1;
    }

    hh::EngineConfig config;
    // Drawing offscreen counts as headless for the engine too; only the presentation chosen below
    // tells the two apart.
    config.headless = options->headless || options->offscreen;
    config.interpolate = options->interpolate;
    // Declared before the frontend that is built on it, so that on return the frontend is
    // destroyed first, while the engine still exists.
    hh::Engine engine(config);
    // --offscreen alone also runs without a window, drawing to the offscreen surface.
    auto presentation = options->offscreen  ? hh::Presentation::Offscreen
                        : options->headless ? hh::Presentation::Headless
                                            : hh::Presentation::Windowed;
    // With both --offscreen and --headless given, offscreen is picked, so frames are still drawn.
    auto frontend = hh::makeFrontend(engine, presentation, {options->vsync, options->fps});
    if (!frontend) return 1;
    // The first scene is loaded only once there is a frontend, and before the loop starts.
    engine.loadScene(0);
    int code = frontend->run(engine);
    // A quit by signal replaces the loop's own code with the shell's convention of 128 plus the
    // signal number: SIGINT (2) gives 130, SIGTERM (15) gives 143.
    if (int signal = hh::QuitSignals::caught()) {
        // Whatever is neither SIGTERM nor SIGINT is logged as SIGHUP, so another signal added to
        // QuitSignals needs its own branch here.
        hh::Log::write(std::string("Quit on ") + (signal == SIGTERM  ? "SIGTERM"
                                                  : signal == SIGINT ? "SIGINT"
                                                                     : "SIGHUP"));
        return 128 + signal;
    }
    return code;
}
