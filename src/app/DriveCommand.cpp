// `hillhaul drive`: the chosen truck, tuned as in a level, on a seeded road; in a window, or headless
// driving itself and printing the run's figures.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Commands.h"
#include "app/Frontend.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveSystem.h"
#include "scenes/Drive.h"
#include "vehicle/CarControlls.h"

namespace hh {
namespace {

// JSON has no spelling for NaN or infinity, so those become null. The buffer holds the longest
// float: a sign, 39 digits, the point, 4 decimals and the terminator make 46 characters.
std::string number(float v) {
    if (!std::isfinite(v)) return "null";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v));
    return buf;
}

// Builds the --json report as one object on one line. The float figures pass through number(),
// while the counts and flags are written directly, so a figure that became NaN shows as null
// beside the separate "nan" flag.
std::string figuresJson(const std::string& truck, const DriveFigures& f) {
    return "{\"truck\": \"" + truck + "\", \"wheels\": " + std::to_string(f.wheels) +
           ", \"distance\": " + number(f.distance) + ", \"road_length\": " + number(f.roadLength) +
           ", \"top_speed\": " + number(f.topSpeed) + ", \"flips\": " + std::to_string(f.flips) +
           ", \"min_clearance\": " + number(f.minClearance) + ", \"nan\": " + (f.nan ? "true" : "false") +
           ", \"exploded\": " + (f.exploded ? "true" : "false") + ", \"health\": " + number(f.health) +
           ", \"drawn_step_cv\": " + number(f.drawnStepCv) + "}";
}

// Accepts the prefix followed by exactly two digits, from 01 to `max`. With "car" and 10, "car07"
// gives 0 * 10 + 7 = 7 and passes; "car7" has the wrong length, "car00" is below 1 and "car11" is
// above 10. The casts are needed because isdigit is undefined for negative char values.
bool twoDigitKey(const std::string& value, const char* prefix, int max) {
    const std::string p = prefix;
    if (value.size() != p.size() + 2 || value.compare(0, p.size(), p) != 0) return false;
    const int n = (value[p.size()] - '0') * 10 + (value[p.size() + 1] - '0');
    return std::isdigit(static_cast<unsigned char>(value[p.size()])) &&
           std::isdigit(static_cast<unsigned char>(value[p.size() + 1])) && n >= 1 && n <= max;
}

// Compares text, not numbers, so "0.50" and "1.0" are refused. The accepted string goes into the
// choice exactly as typed.
bool step(const std::string& s) {
    for (const char* k : {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"})
        if (s == k) return true;
    return false;
}

// Returns the exit code 2, so a caller can report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "hillhaul drive: %s\n", message.c_str());
    return 2;
}

// Reads the arguments, picks the save folder, loads the scene, applies the choice, then runs in a
// window or on autopilot and prints the figures. `args` must not include the subcommand's own
// name, which would be refused as unknown. Returns 2 for bad arguments or an unusable save folder,
// 1 when the scene lacks its objects or a NaN was seen, and 0 otherwise.
int runDrive(const Options& options, const std::vector<std::string>& args) {
    double seconds = 60;
    double frameRate = 0;
    bool json = false;
    DriveChoice choice;
    // These are aliases into `choice`, so parsing an option below fills the choice directly.
    std::string& truck = choice.truck;
    std::string& tyre = choice.tyre;
    std::string& colour = choice.colour;
    std::string* steps = choice.steps;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but stands last matches no branch and ends up reported as
        // an unknown argument.
        const bool hasValue = i + 1 < args.size();
        if (a == "--json") {
            json = true;
        } else if (a == "--seconds" && hasValue) {
            std::string error;
            // Limits the game time of a run that drives itself, up to a day (86400 s). A windowed
            // run does not look at it.
            auto s = parseDecimal("--seconds", args[++i], 0.001, 86400, error);
            if (!s) return fail(error);
            seconds = *s;
        } else if (a == "--frame-rate" && hasValue) {
            std::string error;
            auto hz = parseDecimal("--frame-rate", args[++i], 1, 1000, error);
            if (!hz) return fail(error);
            frameRate = *hz;
        } else if (a == "--seed" && hasValue) {
            std::string error;
            auto n = parseWholeNumber<uint64_t>("--seed", args[++i], 0, UINT64_MAX, error);
            if (!n) return fail(error);
            Random::seed(*n);
        } else if (a == "--truck" && hasValue) {
            truck = args[++i];
            if (!twoDigitKey(truck, "car", 10))
                return fail("--truck takes car01 .. car10, not \"" + truck + "\"");
        } else if (a == "--tyre" && hasValue) {
            tyre = args[++i];
            if (!twoDigitKey(tyre, "tire", 10))
                return fail("--tyre takes tire01 .. tire10, not \"" + tyre + "\"");
        } else if (a == "--colour" && hasValue) {
            colour = args[++i];
            if (!twoDigitKey(colour, "color", 12))
                return fail("--colour takes color01 .. color12, not \"" + colour + "\"");
        } else if (a == "--steps" && hasValue) {
            const std::string& v = args[++i];
            // For "0.3,0.5,1" the commas are at 3 and 7, which gives "0.3", "0.5" and "1". A
            // missing first comma carries npos into c2, so one test covers both. With a fourth
            // value the last part keeps its comma, as in "0.3,0.4", and step() refuses it.
            size_t c1 = v.find(','), c2 = c1 == std::string::npos ? c1 : v.find(',', c1 + 1);
            if (c2 == std::string::npos)
                return fail("--steps takes F,T,E (tank, transmission, engine), not \"" + v + "\"");
            steps[0] = v.substr(0, c1);
            steps[1] = v.substr(c1 + 1, c2 - c1 - 1);
            steps[2] = v.substr(c2 + 1);
            for (const std::string& s : choice.steps)
                if (!step(s)) return fail("an upgrade step is 0.1 .. 0.9 or 1, not \"" + s + "\"");
        } else {
            return fail("unknown argument \"" + a + "\"");
        }
    }
    // A run with a choice of its own drives on a copy of the save, so the player's save never takes
    // on a truck, tyre or upgrade the player has not bought.
    const bool chosen = !truck.empty() || !tyre.empty() || !colour.empty() || !steps[0].empty();
    // Declared outside the block and before the engine, so the folder object lives until the
    // engine has been destroyed.
    std::optional<TempFolder> scratch;
    if (chosen) {
        // The player's path has to be taken before DataFolder::set, because savePath() is asked
        // again afterwards for the copy's destination.
        const std::string own = SaveSystem::savePath();
        std::string why;
        scratch = TempFolder::make("hillhaul-drive-", why);
        if (!scratch) return fail(why);
        DataFolder::set(scratch->path());
        std::error_code ec;
        // A player without a save file has nothing to copy, and the run starts without one.
        if (fileExists(own))
            std::filesystem::copy_file(own, SaveSystem::savePath(),
                                       std::filesystem::copy_options::overwrite_existing, ec);
    } else if (std::string why; !DataFolder::lock(why)) {
        // Without a choice the run plays on the player's own save.
        return fail(why);
    }
    EngineConfig config;
    config.headless = options.headless;
    config.interpolate = options.interpolate;
    // Converts frames a second into seconds a frame: 50 gives steps of 0.02 s. Without
    // --frame-rate the engine's default step stays.
    if (frameRate > 0) config.headlessFrameStep = 1 / frameRate;
    Engine engine(config);
    engine.loadScene(kDriveSceneIndex);
    auto* driver = GameObject::findObjectOfType<DriveDriver>();
    auto* store = GameObject::findObjectOfType<SAVEandLOAD>();
    // Both objects come from the scene, so they can only be looked up after loadScene.
    if (!driver || !store) {
        std::fprintf(stderr, "hillhaul drive: the drive scene has no driver\n");
        return 1;
    }
    // The choices only change this run's selection; the save file keeps the player's own.
    chooseTruck(*store, choice);
    driver->choice = choice;
    // Stays null for a headless run and also when makeFrontend fails, and either case leads to the
    // autopilot loop below.
    std::unique_ptr<Frontend> window;
    if (!options.headless)
        window = makeFrontend(engine, Presentation::Windowed, {options.vsync, options.fps});
    if (window) {
        window->run(engine);
    } else {
        if (!options.headless) std::fprintf(stderr, "hillhaul drive: no window, driving headless\n");
        driver->autopilot = true;
        // Stops at whichever comes first: the time limit, the end of the road, a NaN in the
        // figures or a quit request. The tests run between frames, so the time can pass the limit
        // by part of a frame.
        while (engine.clock.gameTime < seconds && !driver->figures().reachedEnd && !driver->figures().nan &&
               !engine.quitRequested())
            engine.runHeadlessFrame();
    }
    // Both ways of running meet here, so the report rests on a final measurement whether a player
    // or the autopilot drove.
    driver->measure();
    const DriveFigures& f = driver->figures();
    // The name is taken from the truck selected in the scene, not from --truck, so it is also
    // right when no truck was given. It is empty if nothing is selected.
    const std::string name =
        driver->cars && driver->cars->carNameSelected ? driver->cars->carNameSelected->name : "";
    if (json) {
        std::printf("%s\n", figuresJson(name, f).c_str());
    } else {
        std::printf(
            "%s (%d wheels) drove %.1f of %.1f units in %.1f s, top speed %.1f u/s, %d flips, lowest "
            "clearance "
            "%.3f, health %.1f%s%s\n",
            name.c_str(), f.wheels, static_cast<double>(f.distance), static_cast<double>(f.roadLength),
            static_cast<double>(f.seconds), static_cast<double>(f.topSpeed), f.flips,
            static_cast<double>(f.minClearance), static_cast<double>(f.health), f.exploded ? ", wrecked" : "",
            f.nan ? ", NaN seen" : "");
    }
    // Only a NaN makes a finished run fail; a wrecked truck or an unfinished road still returns 0.
    return f.nan ? 1 : 0;
}

// Constructing this object is what makes the subcommand known. Nothing refers to it by name, so a
// linker may drop this source file if it is put in a static library.
CommandRegistration drive(
    "drive",
    "drive [--truck carNN] [--tyre tireNN] [--steps F,T,E] [--colour colorNN] [--seed N] "
    "[--seconds S] [--frame-rate HZ] [--json]   a tuned truck on a seeded road (headless: drives itself, "
    "HZ frames a second of game time)",
    runDrive);

}  // namespace
}  // namespace hh
