// `hillhaul sim`: one mission headless, as the game plays it. The level button's work (the level key
// stored, the save written, the level scene loaded), then an autopilot that sees what a player sees
// (the truck's pose and speed, the road ahead) and uses only the player's controls (the take-mission
// button, the key, the gear, the pedals, the tilt buttons and the game-over offers), until the result
// or the game over; the figures come back as one JSON object, stars and balance read from the file.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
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
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/world/SplineGround.h"
#include "progress/PlayerData.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveJson.h"
#include "progress/SaveSystem.h"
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

std::string levelName(int n) {
    return n < 10 ? "Level (0" + std::to_string(n) + ")" : "Level (" + std::to_string(n) + ")";
}

int fail(const std::string& message) {
    std::fprintf(stderr, "hillhaul sim: %s\n", message.c_str());
    return 2;
}

std::string num(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The starting save: the given file (save file or its JSON form) or a new game.
std::optional<PlayerData> startingSave(const std::string& path, std::string& why) {
    if (path.empty()) {
        SAVEandLOAD store;
        store.carNameSelect = "car01";
        store.RestAllPrice();
        store.Balance00 = 0;
        store.Add_Tires_Color_Tank_Engine_Trans();
        return PlayerData(store);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    if (!data.empty() && data.find_first_not_of(" \t\r\n") != std::string::npos &&
        data[data.find_first_not_of(" \t\r\n")] == '{')
        return SaveJson::parse(data, why);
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
            a.level = std::atoi(args[++i].c_str());
            if (a.level < 1 || a.level > 12) return fail("--level takes 1 .. 12");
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
            a.shotsFrom = std::atof(args[++i].c_str());
            a.shotsTo = std::atof(args[++i].c_str());
        } else {
            return fail("unknown argument \"" + w + "\"");
        }
    }
    const uint64_t seed = options.seed.value_or(1);
    // A data folder of its own unless one was given, so a run never touches the player's save.
    std::string temp;
    if (!options.dataDir) {
        temp = (fs::temp_directory_path() / ("hillhaul-sim-" + std::to_string(::getpid()))).string();
        fs::remove_all(temp);
        fs::create_directories(temp);
        DataFolder::set(temp);
    }
    std::string why;
    std::optional<PlayerData> record = startingSave(a.save, why);
    if (!record) return fail(why);
    // The level button: the truck is driven whether or not the save owns it; the level key is stored
    // and the save written before the level scene loads.
    const int index = SAVEandLOAD::truckIndex(a.truck);
    if (!listContains(record->StorgeBuyCar000, a.truck)) {
        if (!record->StorgeBuyCar000) record->StorgeBuyCar000 = newStringList();
        record->StorgeBuyCar000->push_back(a.truck);
    }
    record->carNameSelect0000 = a.truck;
    record->levelSelected0000 = a.truck + levelName(a.level);
    if (a.fullUpgrades) {
        StringList& list = selectionOf(*record, index);
        if (list && list->size() >= 5)
            for (size_t k = 2; k < 5; ++k)
                (*list)[k] = std::string("1");
    }
    DataFolder::ensureExists();
    if (!SaveSystem::writeRecord(SaveSystem::savePath(), *record))
        return fail("cannot write " + SaveSystem::savePath());
    const float balanceBefore = record->BalanceintSave;
    const std::string key = a.truck + levelName(a.level);
    bool had[3];
    for (int k = 0; k < 3; ++k)
        had[k] = listContains(record->StorgeStar000, key + "Star" + std::to_string(k + 1));

    Random::seed(seed);
    EngineConfig config;
    config.headless = true;
    Engine engine(config);
    std::unique_ptr<Frontend> frontend;
    if (!a.shotsDir.empty()) {
        if (!options.offscreen) return fail("--shots needs --offscreen");
        fs::create_directories(a.shotsDir);
        a.shotsDir = fs::absolute(a.shotsDir).string();
        frontend = makeFrontend(engine, Presentation::Offscreen);
        if (!frontend) return fail("no offscreen surface for --shots");
    }
    double nextShot = a.shotsFrom;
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
        SAVEandLOAD* st = pilot.env ? pilot.env->saveAndLoad : nullptr;
        if (st && st->missionComplatebool) {
            // The finish: the result count-up pays and saves within about 6 s.
            if (settle < 0) settle = 60 * 8;
            if (pilot.score && pilot.score->countUpDone() && settle > 120) settle = 120;
            if (--settle == 0) outcome = "finished";
        } else if (pilot.over && pilot.over->GameOverPanal &&
                   pilot.over->GameOverPanal->currentState() != "DefiultState00" &&
                   pilot.over->gameOverCheck_() != 0) {
            // A failure stands once the offers the player takes are used up (or refused) for 3 s.
            if (failedAt < 0) failedAt = t;
            if (t - failedAt > 3.5) {
                const int cause = pilot.over->gameOverCheck_();
                const bool shortCargo =
                    pilot.env && pilot.env->saveAndLoad &&
                    pilot.env->saveAndLoad->BoxsCunt < pilot.env->saveAndLoad->CuntVegetablesWin;
                const bool exploded =
                    pilot.cars && pilot.cars->bodyCar && !pilot.cars->bodyCar->activeInHierarchy();
                outcome = cause == 2   ? "time"
                          : cause >= 3 ? "fuel"
                          : shortCargo ? "cargo"
                          : exploded   ? "explosion"
                                       : "health";
            }
        } else {
            failedAt = -1;
            if (t > 20 && pilot.secondsSinceProgress() > 30) outcome = "stuck";
        }
        if (t > 420) outcome = "stuck";
    }
    SaveReadResult file = SaveSystem::readRecord(SaveSystem::savePath());
    PlayerData after = file.record ? *file.record : *record;
    bool stars[3];
    for (int k = 0; k < 3; ++k)
        stars[k] = listContains(after.StorgeStar000, key + "Star" + std::to_string(k + 1));
    auto flags = [](const bool* b) {
        return std::string("[") + (b[0] ? "true" : "false") + "," + (b[1] ? "true" : "false") + "," +
               (b[2] ? "true" : "false") + "]";
    };
    bool fresh[3] = {stars[0] && !had[0], stars[1] && !had[1], stars[2] && !had[2]};
    SAVEandLOAD* store = pilot.env ? pilot.env->saveAndLoad : nullptr;
    const float startX = pilot.startX;
    const float x = pilot.cars && pilot.cars->rb ? pilot.cars->rb->position().x : 0;
    float roadLength = 0;
    if (pilot.env && pilot.env->flag)
        roadLength = pilot.env->flag->gameObject->transform.position().x - startX;
    std::string out =
        "{\"truck\":\"" + a.truck + "\",\"level\":" + std::to_string(a.level) +
        ",\"seed\":" + std::to_string(seed) + ",\"outcome\":\"" + outcome + "\",\"stars\":" + flags(stars) +
        ",\"new_stars\":" + flags(fresh) + ",\"coins\":" + num(after.BalanceintSave - balanceBefore) +
        ",\"balance_before\":" + num(balanceBefore) + ",\"balance_after\":" + num(after.BalanceintSave) +
        ",\"time_left\":" + std::to_string(pilot.timer ? pilot.timer->totalTime0 : 0) +
        ",\"fuel_left\":" + num(pilot.gauges ? pilot.gauges->fuel : 0) +
        ",\"health_left\":" + num(pilot.gauges ? pilot.gauges->health : 0) +
        ",\"cargo_required\":" + std::to_string(store ? store->CuntVegetablesWin : 0) +
        ",\"cargo_start\":" + std::to_string(pilot.env ? pilot.env->allBoxs : 0) +
        ",\"cargo_left\":" + std::to_string(store ? store->BoxsCunt : 0) +
        ",\"distance\":" + num(x - startX) + ",\"road_length\":" + num(roadLength) +
        ",\"game_seconds\":" + num(engine.clock.gameTime) +
        ",\"steps\":" + std::to_string(engine.clock.fixedStepCount) +
        ",\"run_ups\":" + std::to_string(pilot.runUps()) + "}";
    if (a.json)
        std::printf("%s\n", out.c_str());
    else
        std::printf("%s %s: %s\n%s\n", a.truck.c_str(), levelName(a.level).c_str(), outcome.c_str(),
                    out.c_str());
    if (!temp.empty()) fs::remove_all(temp);
    return 0;
}

CommandRegistration sim("sim",
                        "sim --truck carNN --level N [--save FILE] [--offers none|coins|ads] [--full] "
                        "[--json] [--trace] [--shots DIR FROM TO]   one mission headless with the autopilot",
                        runSim);

}  // namespace
}  // namespace hh
