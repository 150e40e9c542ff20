// `hillhaul sim`: one mission headless, as the game plays it. The level button's work (the level key
// stored, the save written, the level scene loaded), then an autopilot that sees what a player sees
// (the truck's pose and speed, the road ahead) and uses only the player's controls (the take-mission
// button, the key, the gear, the pedals, the tilt buttons and the game-over offers), until the result
// or the game over; the figures come back as one JSON object, stars and balance read from the file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Autopilot.h"
#include "app/Commands.h"
#include "app/Frontend.h"
#include "level/CunterSpeed.h"
#include "level/GameOver.h"
#include "level/LevelsEnvaroment.h"
#include "level/Score0.h"
#include "level/Timer.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/UiAutomation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "platform/world/SplineGround.h"
#include "progress/LevelKeys.h"
#include "progress/PlayerData.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveJson.h"
#include "progress/SaveSystem.h"
#include "replay/MissionRecorder.h"
#include "replay/MissionReport.h"
#include "terrain/SpriteShapScript.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Movebutton.h"

namespace hh {
namespace {

namespace fs = std::filesystem;

struct SimArgs {
    std::string truck = "car01";
    int level = 1;
    std::string save;
    std::string offers = "none";
    bool json = false;
    bool fullUpgrades = false;
    bool trace = false;
    // --shots DIR FROM TO: offscreen frames of the drive every 0.25 s of game time from FROM to TO.
    std::string shotsDir;
    double shotsFrom = 0, shotsTo = -1;
};

int fail(const std::string& message) {
    std::fprintf(stderr, "hillhaul sim: %s\n", message.c_str());
    return 2;
}

// The starting save: the given file (save file or its JSON form), the data folder's own save when
// the folder was given (`own`), or a new game.
std::optional<PlayerData> startingSave(const std::string& path, bool own, std::string& why) {
    if (path.empty() && own && fileExists(SaveSystem::savePath())) {
        SaveReadResult r = SaveSystem::readRecord(SaveSystem::savePath());
        if (r.status == SaveReadResult::Status::Record) return r.record;
        // Never replaced by a new game here: the player's file stays as it is.
        why = SaveSystem::savePath() + ": " + r.reason;
        return std::nullopt;
    }
    if (path.empty()) {
        SAVEandLOAD store;
        store.carNameSelect = "car01";
        store.RestAllPrice();
        store.Balance00 = 0;
        store.Add_Tires_Color_Tank_Engine_Trans();
        return PlayerData(store);
    }
    std::string problem;
    bool cut = false;
    const std::optional<std::string> text = readFile(path, SaveSystem::kMaxSaveBytes, &problem, &cut);
    if (!text) {
        why = "cannot read " + path + ": " + problem;
        return std::nullopt;
    }
    const std::string& data = *text;
    if (!data.empty() && data.find_first_not_of(" \t\r\n") != std::string::npos &&
        data[data.find_first_not_of(" \t\r\n")] == '{') {
        if (!cut) return SaveJson::parse(data, why);
        why = path + ": larger than " + std::to_string(SaveSystem::kMaxJsonBytes) + " bytes";
        return std::nullopt;
    }
    SaveReadResult r = SaveSystem::readRecord(path);
    if (r.status != SaveReadResult::Status::Record) {
        why = path + ": " + r.reason;
        return std::nullopt;
    }
    return r.record;
}

StringList& selectionOf(PlayerData& d, int index) {
    StringList* lists[10] = {&d.storgeCar01Selected0000, &d.storgeCar02Selected0000,
                             &d.storgeCar03Selected0000, &d.storgeCar04Selected0000,
                             &d.storgeCar05Selected0000, &d.storgeCar06Selected0000,
                             &d.storgeCar07Selected0000, &d.storgeCar08Selected0000,
                             &d.storgeCar09Selected0000, &d.storgeCar10Selected0000};
    return *lists[index];
}

int runSim(const Options& options, const std::vector<std::string>& args) {
    SimArgs a;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        const bool hasValue = i + 1 < args.size();
        if (w == "--truck" && hasValue) {
            a.truck = args[++i];
            if (SAVEandLOAD::truckIndex(a.truck) < 0)
                return fail("--truck takes car01 .. car10, not \"" + a.truck + "\"");
        } else if (w == "--level" && hasValue) {
            std::string error;
            auto n = parseWholeNumber("--level", args[++i], 1, 12, error);
            if (!n) return fail(error);
            a.level = *n;
        } else if (w == "--save" && hasValue) {
            a.save = args[++i];
        } else if (w == "--offers" && hasValue) {
            a.offers = args[++i];
            if (a.offers != "none" && a.offers != "coins" && a.offers != "ads")
                return fail("--offers takes none, coins or ads");
        } else if (w == "--json") {
            a.json = true;
        } else if (w == "--full") {
            a.fullUpgrades = true;
        } else if (w == "--trace") {
            a.trace = true;
        } else if (w == "--shots" && i + 3 < args.size()) {
            a.shotsDir = args[++i];
            std::string error;
            auto from = parseDecimal("--shots FROM", args[++i], 0, 1e6, error);
            auto to = from ? parseDecimal("--shots TO", args[++i], 0, 1e6, error) : std::nullopt;
            if (!to) return fail(error);
            a.shotsFrom = *from;
            a.shotsTo = *to;
        } else {
            return fail("unknown argument \"" + w + "\"");
        }
    }
    const uint64_t seed = options.seed.value_or(1);
    // A run in a data folder of its own is recorded like a player's; a throwaway one is not.
    MissionRecorder::enabled = options.dataDir.has_value();
    // A data folder of its own unless one was given, so a run never touches the player's save. A
    // given folder is played as the game would: from its save, and not while a game runs on it.
    std::optional<TempFolder> temp;
    std::string why;
    if (!options.dataDir) {
        temp = TempFolder::make("hillhaul-sim-", why);
        if (!temp) return fail(why);
        DataFolder::set(temp->path());
    } else if (!DataFolder::lock(why)) {
        return fail(why);
    }
    std::optional<PlayerData> record = startingSave(a.save, options.dataDir.has_value(), why);
    if (!record) return fail(why);
    // The level button: the truck is driven whether or not the save owns it; the level key is stored
    // and the save written before the level scene loads.
    const int index = SAVEandLOAD::truckIndex(a.truck);
    if (!listContains(record->StorgeBuyCar000, a.truck)) {
        if (!record->StorgeBuyCar000) record->StorgeBuyCar000 = newStringList();
        record->StorgeBuyCar000->push_back(a.truck);
    }
    record->carNameSelect0000 = a.truck;
    record->levelSelected0000 = keys::levelKey(a.truck, a.level);
    if (a.fullUpgrades) {
        StringList& list = selectionOf(*record, index);
        if (list && list->size() >= 5)
            for (size_t k = 2; k < 5; ++k)
                (*list)[k] = std::string("1");
    }
    DataFolder::ensureExists();
    if (!SaveSystem::writeRecord(SaveSystem::savePath(), *record))
        return fail("cannot write " + SaveSystem::savePath());
    MissionStart start;
    start.truck = a.truck;
    start.level = a.level;
    start.seed = seed;
    start.from(*record);

    Random::seed(seed);
    EngineConfig config;
    config.headless = true;
    config.interpolate = options.interpolate;
    Engine engine(config);
    std::unique_ptr<Frontend> frontend;
    if (!a.shotsDir.empty()) {
        if (!options.offscreen) return fail("--shots needs --offscreen");
        std::error_code ec;
        fs::create_directories(a.shotsDir, ec);
        if (!ec) a.shotsDir = fs::absolute(a.shotsDir, ec).string();
        if (ec) return fail("--shots " + a.shotsDir + ": " + ec.message());
        frontend = makeFrontend(engine, Presentation::Offscreen);
        if (!frontend) return fail("no offscreen surface for --shots");
    }
    double nextShot = a.shotsFrom;
    // The autopilot presses the controls on screen, through the UI as a finger would.
    engine.system<UiSystem>();
    engine.loadScene(5);
    Autopilot pilot(a.offers, a.trace);
    std::string outcome;
    int settle = -1;
    double failedAt = -1;
    while (outcome.empty()) {
        engine.runHeadlessFrame();
        pilot.frame();
        const double t = engine.clock.gameTime;
        if (frontend && t >= nextShot && t <= a.shotsTo) {
            char name[64];
            std::snprintf(name, sizeof name, "/sim_%07.2f.png", t);
            Application::captureScreenshot(a.shotsDir + name);
            nextShot = t + 0.25;
        }
        const std::string standing =
            missionOutcome({.cars = pilot.cars, .over = pilot.over, .env = pilot.env});
        if (standing == "finished") {
            // The finish: the result count-up pays and saves within about 6 s.
            if (settle < 0) settle = 60 * 8;
            if (pilot.score && pilot.score->countUpDone() && settle > 120) settle = 120;
            if (--settle == 0) outcome = "finished";
        } else if (!standing.empty()) {
            // A failure stands once the offers the player takes are used up (or refused) for 3 s.
            if (failedAt < 0) failedAt = t;
            if (t - failedAt > 3.5) outcome = standing;
        } else {
            failedAt = -1;
            if (t > 20 && pilot.secondsSinceProgress() > 30) outcome = "stuck";
        }
        if (t > 420) outcome = "stuck";
    }
    // The recording ends with the autopilot's verdict (kept in the data folder given).
    if (MissionRecorder* rec = MissionRecorder::current()) rec->finish(outcome, pilot.runUps());
    start.startX = pilot.startX;
    MissionScene scene;
    scene.find();
    const std::string out = missionReport(scene, start, outcome, engine.clock.gameTime,
                                          engine.clock.fixedStepCount, pilot.runUps())
                                .dump();
    if (a.json)
        std::printf("%s\n", out.c_str());
    else
        std::printf("%s %s: %s\n%s\n", a.truck.c_str(), keys::levelName(a.level).c_str(), outcome.c_str(),
                    out.c_str());
    return 0;
}

CommandRegistration sim("sim",
                        "sim --truck carNN --level N [--save FILE] [--offers none|coins|ads] [--full] "
                        "[--json] [--trace] [--shots DIR FROM TO]   one mission headless with the autopilot\n"
                        "      (with --data-dir and no --save: from that folder's save, adding to it)",
                        runSim);

}  // namespace
}  // namespace hh
