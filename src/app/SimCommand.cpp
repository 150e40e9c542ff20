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
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "level/CunterSpeed.h"
#include "level/GameOver.h"
#include "level/LevelsEnvaroment.h"
#include "level/Score0.h"
#include "level/Timer.h"
#include "platform/Animator.h"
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
    StringList* lists[10] = {&d.storgeCar01Selected0000, &d.storgeCar02Selected0000, &d.storgeCar03Selected0000,
                             &d.storgeCar04Selected0000, &d.storgeCar05Selected0000, &d.storgeCar06Selected0000,
                             &d.storgeCar07Selected0000, &d.storgeCar08Selected0000, &d.storgeCar09Selected0000,
                             &d.storgeCar10Selected0000};
    return *lists[index];
}

// The autopilot: a player's eyes and hands.
class Autopilot {
public:
    explicit Autopilot(const std::string& offers) : offers_(offers) {}

    void find() {
        if (!cars) cars = GameObject::findObjectOfType<CarControlls>(FindInactive::yes);
        if (!controls) controls = GameObject::findObjectOfType<Movebutton>(FindInactive::yes);
        if (!gauges) gauges = GameObject::findObjectOfType<CunterSpeed>(FindInactive::yes);
        if (!over) over = GameObject::findObjectOfType<GameOver>(FindInactive::yes);
        if (!score) score = GameObject::findObjectOfType<Score0>(FindInactive::yes);
        if (!timer) timer = GameObject::findObjectOfType<Timer>(FindInactive::yes);
        if (!road) road = GameObject::findObjectOfType<SpriteShapScript>(FindInactive::yes);
        if (!env) env = GameObject::findObjectOfType<LevelsEnvaroment>(FindInactive::yes);
    }

    // Presses a visible button by name, as a finger would.
    static bool press(const char* name) {
        GameObject* o = GameObject::find(name);
        Button* b = o ? o->getComponent<Button>() : nullptr;
        if (!b || !b->interactable || !o->activeInHierarchy()) return false;
        b->click();
        return true;
    }

    void hold(bool& held, bool want, void (Movebutton::*down)(), void (Movebutton::*up)()) {
        if (held == want || !controls) return;
        held = want;
        (controls->*(want ? down : up))();
    }

    void releaseAll() {
        hold(gas_, false, &Movebutton::MoveForwardEnable, &Movebutton::MoveForwardDisable);
        hold(brake_, false, &Movebutton::MoveBackEnable, &Movebutton::MoveBackDisable);
        hold(tiltForward_, false, &Movebutton::DownArrowEnable, &Movebutton::DownArrowDisable);
        hold(tiltBack_, false, &Movebutton::UpArrowEnable, &Movebutton::UpArrowDisable);
    }

    // The road's height a little ahead of x, as seen on screen.
    float groundAt(float x) const {
        float h = 0;
        if (road && road->spriteShapeCon && road->spriteShapeCon->surfaceHeight(x - road->spriteShapeCon->gameObject->transform.position().x, h))
            return h + road->spriteShapeCon->gameObject->transform.position().y;
        return 0;
    }

    void frame() {
        find();
        if (!cars || !controls || !cars->rb) return;
        GameObject* loading = GameObject::find("loadingPanal");
        if (loading) return;  // the overlay covers the screen while the road is built
        if (!tookMission_) {
            if (press("starTransactions")) {
                tookMission_ = true;
                startX = cars->rb->position().x;
            }
            return;
        }
        if (over && over->GameOverPanal && over->GameOverPanal->currentState() != "DefiultState00") {
            releaseAll();
            useOffer();
            return;
        }
        const bool done = score && score->countUpDone();
        if (controls->engineon && controls->GearBoxint != 1 && gearPresses_ < 3) {
            controls->GearButton();
            gearPresses_ += 1;
        }
        const Vec2 p = cars->rb->position();
        const Vec2 v = cars->rb->velocity();
        const float angle = std::remainder(cars->rb->rotation(), 360.0f);
        const float spin = cars->rb->angularVelocity();
        // The slope ahead decides the pace: slower into a drop, full power up a climb.
        const float ahead = groundAt(p.x + 8) - groundAt(p.x);
        const bool cargo = env && env->allBoxs > 0 && cars->carNameSelected &&
                           LevelsEnvaroment::requiredCargo(cars->carNameSelected->name, 1) >= 0;
        float target = cargo ? 8.5f : 13.0f;
        if (ahead < -2) target *= 0.6f;
        if (ahead > 2) target *= 1.3f;
        const float speed = v.x;
        const bool wantGas = controls->engineon && !done && speed < target && angle < 45;
        const bool wantBrake = !done && speed > target * 1.35f && ahead < 0;
        hold(gas_, wantGas, &Movebutton::MoveForwardEnable, &Movebutton::MoveForwardDisable);
        hold(brake_, wantBrake && !wantGas, &Movebutton::MoveBackEnable, &Movebutton::MoveBackDisable);
        hold(tiltForward_, !done && (angle > 18 || (angle > 8 && spin > 40)), &Movebutton::DownArrowEnable,
             &Movebutton::DownArrowDisable);
        hold(tiltBack_, !done && (angle < -22 || (angle < -10 && spin < -40)), &Movebutton::UpArrowEnable,
             &Movebutton::UpArrowDisable);
        if (p.x > bestX_ + 1) {
            bestX_ = p.x;
            bestAt_ = Time::time();
        }
    }

    // A failed run's offers, as the player chose: fuel for coins, or an advertisement.
    void useOffer() {
        if (!over) return;
        const int cause = over->gameOverCheck_();
        if (offers_ == "coins" && cause == 3) press("BuyFuel");
        if (offers_ == "ads" && cause == 3) press("ViewAd");
        if (offers_ == "ads" && cause == 2) press("Free_Time_Button");
    }

    float startX = 0;
    double secondsSinceProgress() const { return Time::time() - bestAt_; }

    CarControlls* cars = nullptr;
    Movebutton* controls = nullptr;
    CunterSpeed* gauges = nullptr;
    GameOver* over = nullptr;
    Score0* score = nullptr;
    Timer* timer = nullptr;
    SpriteShapScript* road = nullptr;
    LevelsEnvaroment* env = nullptr;

private:
    std::string offers_;
    bool tookMission_ = false;
    bool gas_ = false, brake_ = false, tiltForward_ = false, tiltBack_ = false;
    int gearPresses_ = 0;
    float bestX_ = -1e9f;
    double bestAt_ = 0;
};

int runSim(const Options& options, const std::vector<std::string>& args) {
    SimArgs a;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        const bool hasValue = i + 1 < args.size();
        if (w == "--truck" && hasValue) {
            a.truck = args[++i];
            if (SAVEandLOAD::truckIndex(a.truck) < 0) return fail("--truck takes car01 .. car10, not \"" + a.truck + "\"");
        } else if (w == "--level" && hasValue) {
            a.level = std::atoi(args[++i].c_str());
            if (a.level < 1 || a.level > 12) return fail("--level takes 1 .. 12");
        } else if (w == "--save" && hasValue) {
            a.save = args[++i];
        } else if (w == "--offers" && hasValue) {
            a.offers = args[++i];
            if (a.offers != "none" && a.offers != "coins" && a.offers != "ads") return fail("--offers takes none, coins or ads");
        } else if (w == "--json") {
            a.json = true;
        } else if (w == "--full") {
            a.fullUpgrades = true;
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
            for (size_t k = 2; k < 5; ++k) (*list)[k] = std::string("1");
    }
    DataFolder::ensureExists();
    if (!SaveSystem::writeRecord(SaveSystem::savePath(), *record)) return fail("cannot write " + SaveSystem::savePath());
    const float balanceBefore = record->BalanceintSave;
    const std::string key = a.truck + levelName(a.level);
    bool had[3];
    for (int k = 0; k < 3; ++k) had[k] = listContains(record->StorgeStar000, key + "Star" + std::to_string(k + 1));

    Random::seed(seed);
    EngineConfig config;
    config.headless = true;
    Engine engine(config);
    engine.loadScene(5);
    Autopilot pilot(a.offers);
    std::string outcome;
    int settle = -1;
    double failedAt = -1;
    while (outcome.empty()) {
        engine.runHeadlessFrame();
        pilot.frame();
        const double t = engine.clock.gameTime;
        SAVEandLOAD* st = pilot.env ? pilot.env->saveAndLoad : nullptr;
        if (st && st->missionComplatebool) {
            // The finish: the result count-up pays and saves within about 6 s.
            if (settle < 0) settle = 60 * 8;
            if (pilot.score && pilot.score->countUpDone() && settle > 120) settle = 120;
            if (--settle == 0) outcome = "finished";
        } else if (pilot.over && pilot.over->GameOverPanal &&
                   pilot.over->GameOverPanal->currentState() != "DefiultState00" && pilot.over->gameOverCheck_() != 0) {
            // A failure stands once the offers the player takes are used up (or refused) for 3 s.
            if (failedAt < 0) failedAt = t;
            if (t - failedAt > 3.5) {
                const int cause = pilot.over->gameOverCheck_();
                const bool shortCargo = pilot.env && pilot.env->saveAndLoad &&
                                        pilot.env->saveAndLoad->BoxsCunt < pilot.env->saveAndLoad->CuntVegetablesWin;
                const bool exploded = pilot.cars && pilot.cars->bodyCar && !pilot.cars->bodyCar->activeInHierarchy();
                outcome = cause == 2 ? "time" : cause >= 3 ? "fuel" : shortCargo ? "cargo" : exploded ? "explosion" : "health";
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
    for (int k = 0; k < 3; ++k) stars[k] = listContains(after.StorgeStar000, key + "Star" + std::to_string(k + 1));
    auto flags = [](const bool* b) {
        return std::string("[") + (b[0] ? "true" : "false") + "," + (b[1] ? "true" : "false") + "," + (b[2] ? "true" : "false") + "]";
    };
    bool fresh[3] = {stars[0] && !had[0], stars[1] && !had[1], stars[2] && !had[2]};
    SAVEandLOAD* store = pilot.env ? pilot.env->saveAndLoad : nullptr;
    const float startX = pilot.startX;
    const float x = pilot.cars && pilot.cars->rb ? pilot.cars->rb->position().x : 0;
    float roadLength = 0;
    if (pilot.env && pilot.env->flag) roadLength = pilot.env->flag->gameObject->transform.position().x - startX;
    std::string out = "{\"truck\":\"" + a.truck + "\",\"level\":" + std::to_string(a.level) + ",\"seed\":" + std::to_string(seed) +
                      ",\"outcome\":\"" + outcome + "\",\"stars\":" + flags(stars) + ",\"new_stars\":" + flags(fresh) +
                      ",\"coins\":" + num(after.BalanceintSave - balanceBefore) + ",\"balance_before\":" + num(balanceBefore) +
                      ",\"balance_after\":" + num(after.BalanceintSave) +
                      ",\"time_left\":" + std::to_string(pilot.timer ? pilot.timer->totalTime0 : 0) +
                      ",\"fuel_left\":" + num(pilot.gauges ? pilot.gauges->fuel : 0) +
                      ",\"health_left\":" + num(pilot.gauges ? pilot.gauges->health : 0) +
                      ",\"cargo_required\":" + std::to_string(store ? store->CuntVegetablesWin : 0) +
                      ",\"cargo_start\":" + std::to_string(pilot.env ? pilot.env->allBoxs : 0) +
                      ",\"cargo_left\":" + std::to_string(store ? store->BoxsCunt : 0) + ",\"distance\":" + num(x - startX) +
                      ",\"road_length\":" + num(roadLength) + ",\"game_seconds\":" + num(engine.clock.gameTime) +
                      ",\"steps\":" + std::to_string(engine.clock.fixedStepCount) + "}";
    if (a.json)
        std::printf("%s\n", out.c_str());
    else
        std::printf("%s %s: %s\n%s\n", a.truck.c_str(), levelName(a.level).c_str(), outcome.c_str(), out.c_str());
    if (!temp.empty()) fs::remove_all(temp);
    return 0;
}

CommandRegistration sim("sim", "sim --truck carNN --level N [--save FILE] [--offers none|coins|ads] [--full] [--json]   one mission headless with the autopilot", runSim);

}  // namespace
}  // namespace hh
