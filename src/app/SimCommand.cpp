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
#include "progress/LevelKeys.h"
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

// The autopilot: a player's eyes and hands.
class Autopilot {
public:
    Autopilot(const std::string& offers, bool trace) : offers_(offers), trace_(trace) {}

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
        if (road && road->spriteShapeCon &&
            road->spriteShapeCon->surfaceHeight(x - road->spriteShapeCon->gameObject->transform.position().x,
                                                h))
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
        if (backingUp_ == Backing::No && controls->engineon && controls->GearBoxint != 1 &&
            gearPresses_ < 3) {
            controls->GearButton();
            gearPresses_ += 1;
        }
        const Vec2 p = cars->rb->position();
        const Vec2 v = cars->rb->velocity();
        const float angle = std::remainder(cars->rb->rotation(), 360.0f);
        const float spin = cars->rb->angularVelocity();
        const bool cargo = env && env->allBoxs > 0 && cars->carNameSelected &&
                           LevelsEnvaroment::requiredCargo(cars->carNameSelected->name, 1) >= 0;
        const float speed = v.x;
        const bool airborne = inTheAir();
        if (!done && backUpForARunUp(p.x, speed, airborne)) {
            if (trace_) traceLine(p, v, angle, 0);
            return;
        }
        const float target = pace(p.x, cargo);
        // The accelerator with a little slack around the pace, and never in the air: a wheel that
        // lands spinning kicks the truck.
        if (speed < target - 0.3f) onPace_ = false;
        if (speed > target) onPace_ = true;
        // With a load the pedal is eased so the truck gathers speed gently: a strong engine at full
        // throttle pushes the pile against the tailboard and over it.
        const double now = Time::time();
        if (now > lastAt_) {
            const float a = (speed - lastSpeed_) / static_cast<float>(now - lastAt_);
            acceleration_ += (a - acceleration_) * 0.2f;
        }
        lastSpeed_ = speed;
        lastAt_ = now;
        const bool eased = cargo && acceleration_ > kCargoAcceleration;
        const bool wantGas = controls->engineon && !done && !airborne && !onPace_ && !eased && angle < 45;
        // The brake locks the wheels only below 20 on the gauge; above that it stops the body dead
        // and the load flies forward, so it is used only to crawl down at walking pace.
        const float gauge = 5 * speed;
        bool wantBrake =
            !done && !airborne &&
            (brake_ ? speed > target - 0.6f && gauge > 0 : speed > target + 0.4f && gauge > 6 && gauge < 18);
        if (wantGas) wantBrake = false;
        hold(gas_, wantGas, &Movebutton::MoveForwardEnable, &Movebutton::MoveForwardDisable);
        hold(brake_, wantBrake, &Movebutton::MoveBackEnable, &Movebutton::MoveBackDisable);
        // Tilt against the pitch relative to the road under the wheels (or, in the air, the road
        // where the truck comes down), not against the slope itself: a tilt on a steep climb only
        // shakes the load loose.
        const float landingX = airborne ? p.x + std::clamp(speed, 0.0f, 20.0f) * 0.4f : p.x;
        const float relative = angle - slopeDegrees(landingX);
        const float limit = airborne ? 6.0f : cargo ? 16.0f : 12.0f;
        const float lean = airborne ? 3.0f : 8.0f;
        // Up a steep climb the nose is held down, so the front wheels keep their grip and the
        // truck does not rear up and roll back.
        const bool climbing = !airborne && wantGas && slopeDegrees(p.x) > kSteepClimb && relative > -4;
        const bool wantForward = !done && (climbing || relative > limit || (relative > lean && spin > 30));
        const bool wantBack = !done && (relative < -limit || (relative < -lean && spin < -30));
        // Never from one tilt straight into the other: the controller keeps the last direction
        // until both are let go.
        if (wantForward && tiltBack_)
            hold(tiltBack_, false, &Movebutton::UpArrowEnable, &Movebutton::UpArrowDisable);
        else if (wantBack && tiltForward_)
            hold(tiltForward_, false, &Movebutton::DownArrowEnable, &Movebutton::DownArrowDisable);
        else {
            hold(tiltForward_, wantForward, &Movebutton::DownArrowEnable, &Movebutton::DownArrowDisable);
            hold(tiltBack_, wantBack, &Movebutton::UpArrowEnable, &Movebutton::UpArrowDisable);
        }
        if (trace_) traceLine(p, v, angle, target);
        if (p.x > bestX_ + 1) {
            bestX_ = p.x;
            bestAt_ = Time::time();
        }
    }

    // A climb the truck cannot take from where it stands: it stalls and rolls back. A player then
    // backs up (up the slope behind, if there is one) and charges it again with a run-up. Returns
    // whether the controls are busy with that this frame.
    bool backUpForARunUp(float x, float speed, bool airborne) {
        const double now = Time::time();
        const bool onClimb = !airborne && slopeDegrees(x) > kSteepClimb * 0.6f;
        switch (backingUp_) {
            case Backing::No:
                // Stalled: the accelerator held on a climb and the truck going nowhere or backwards.
                if (gas_ && onClimb && speed < 0.3f) {
                    if (stalledSince_ < 0) stalledSince_ = now;
                } else {
                    stalledSince_ = -1;
                }
                if (stalledSince_ < 0 || now - stalledSince_ < 0.6 || runUps_ >= kRunUps) return false;
                runUps_ += 1;
                stalledSince_ = -1;
                stallX_ = x;
                releaseAll();
                backingUp_ = Backing::RollingBack;
                phaseSince_ = now;
                return true;
            case Backing::RollingBack:
                // Let it roll back off the climb, then put it in reverse once it has slowed.
                if (std::abs(speed) < 1.5f && (!onClimb || now - phaseSince_ > 4)) {
                    if (controls->GearBoxint == 1) controls->GearButton();
                    backingUp_ = Backing::Reversing;
                    phaseSince_ = now;
                }
                return true;
            case Backing::Reversing: {
                // After the gear's own brake (1 s), reverse until far enough back or the truck stops
                // climbing the slope behind.
                const bool braking = now - phaseSince_ < 1.1;
                hold(gas_, !braking, &Movebutton::MoveForwardEnable, &Movebutton::MoveForwardDisable);
                const bool farEnough = x < stallX_ - kRunUpLength;
                const bool stopped = !braking && now - phaseSince_ > 2.5 && speed > -0.3f;
                if (farEnough || stopped || now - phaseSince_ > 14) {
                    hold(gas_, false, &Movebutton::MoveForwardEnable, &Movebutton::MoveForwardDisable);
                    if (controls->GearBoxint != 1) controls->GearButton();
                    backingUp_ = Backing::No;
                    onPace_ = false;
                }
                return true;
            }
        }
        return false;
    }

    // The road's slope at x in degrees (positive uphill towards the flag).
    float slopeDegrees(float x) const {
        return std::atan2(groundAt(x + 1) - groundAt(x - 1), 2.0f) * 57.29578f;
    }

    // Both main wheels clear of the road by more than at the start.
    bool inTheAir() {
        if (!cars->rbFrontWheel || !cars->rbBackWheel) return false;
        const Vec2 f = cars->rbFrontWheel->position(), b = cars->rbBackWheel->position();
        const float cf = f.y - groundAt(f.x), cb = b.y - groundAt(b.x);
        if (restClearance_ < 0) restClearance_ = std::max(0.05f, std::min(cf, cb));
        return cf > restClearance_ + 0.3f && cb > restClearance_ + 0.3f;
    }

    // The pace for the road ahead: as fast as the truck may go where it is, and slow enough now to
    // be able to slow down, by coasting, to what each stretch ahead allows. A crest allows the speed
    // at which the road falls away no faster than the load (v^2 x curvature below a share of g),
    // a sharp hollow the speed at which the truck does not slam into it.
    float pace(float x, bool cargo) {
        float slope[kSamples], height[kSamples];
        for (int k = 0; k < kSamples; ++k) {
            const float at = x + kBehind + static_cast<float>(k) * kStep;
            height[k] = groundAt(at);
            slope[k] = (groundAt(at + kStep * 0.5f) - groundAt(at - kStep * 0.5f)) / kStep;
        }
        const float cruise = cargo ? kCargoCruise : kCruise;
        const float crestShare = cargo ? 0.45f : 0.9f, hollowShare = 1.6f;
        // Behind the clock: take the crests a little faster.
        const float hurry = std::clamp(behindSchedule(x, cruise), 1.0f, 1.25f);
        float target = cruise * hurry;
        // A steep climb ahead wants a run-up: all the speed the truck has.
        for (int k = 0; k < kSamples; ++k)
            if (slope[k] > kRunUpSlope) target = std::max(target, cruise * 1.4f);
        const int half = static_cast<int>(kTruckLength / kStep / 2);
        for (int k = half; k + half < kSamples; ++k) {
            const float d = kBehind + static_cast<float>(k) * kStep;
            const float bend = (slope[k + half] - slope[k - half]) / kTruckLength;
            const float cosine = 1 / std::sqrt(1 + slope[k] * slope[k]);
            float allowed = target;
            if (bend < -1e-3f) allowed = std::sqrt(crestShare * 9.81f * cosine / -bend) * hurry;
            // Only a load minds the jolt at the foot of a climb, and the climb still wants speed.
            else if (cargo && bend > 1e-3f)
                allowed = std::max(kCargoHollowFloor, std::sqrt(hollowShare * 9.81f / bend) * hurry);
            // Down a steep slope the truck gathers speed by itself: start it slowly.
            if (cargo && slope[k] < -0.25f) allowed = std::min(allowed, kCargoDescent * hurry);
            // Coasting and climbing both take speed off before the truck gets there.
            const float reach = std::max(0.0f, d - kReaction);
            const float rise = std::max(0.0f, height[k] - height[kBehindSamples]);
            target =
                std::min(target, std::sqrt(allowed * allowed + 2 * kCoasting * reach + 2 * 9.81f * rise));
        }
        return std::max(target, kCrawl);
    }

    // How much faster than the cruise the truck must go from here to make the flag in time.
    float behindSchedule(float x, float cruise) const {
        if (!timer || !env || !env->flag) return 1;
        const float flagX = env->flag->gameObject->transform.position().x;
        if (flagX > 50000 || timer->totalTime0 <= 0) return 1;
        const float needed = (flagX - x) / static_cast<float>(timer->totalTime0);
        return needed / (cruise * 0.7f);
    }

    // A failed run's offers, as the player chose: fuel for coins, or an advertisement.
    void useOffer() {
        if (!over) return;
        const int cause = over->gameOverCheck_();
        if (offers_ == "coins" && cause == 3) press("BuyFuel");
        if (offers_ == "ads" && cause == 3) press("ViewAd");
        if (offers_ == "ads" && cause == 2) press("Free_Time_Button");
    }

    // With --trace: the truck's pose on stderr every second and whenever cargo is counted out, to see
    // where on the road a load is lost.
    void traceLine(Vec2 p, Vec2 v, float angle, float pace) {
        const int left = env && env->saveAndLoad ? env->saveAndLoad->BoxsCunt : 0;
        const double t = Time::time();
        if ((tracedCargo_ < 0 || left >= tracedCargo_) && t < nextTrace_) return;
        std::fprintf(stderr,
                     "t %.2f x %.1f y %.1f vx %.2f vy %.2f angle %.1f pace %.2f gas %d brake %d tilt %d/%d "
                     "cargo %d%s\n",
                     t, p.x - startX, p.y, v.x, v.y, angle, pace, gas_, brake_, tiltForward_, tiltBack_, left,
                     tracedCargo_ >= 0 && left < tracedCargo_ ? " LOST" : "");
        tracedCargo_ = left;
        if (t >= nextTrace_) nextTrace_ = t + 1;
    }

    float startX = 0;
    int runUps() const { return runUps_; }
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
    bool trace_ = false;
    int tracedCargo_ = -1;
    double nextTrace_ = 0;
    bool tookMission_ = false;
    bool gas_ = false, brake_ = false, tiltForward_ = false, tiltBack_ = false;
    int gearPresses_ = 0;
    enum class Backing { No, RollingBack, Reversing };
    Backing backingUp_ = Backing::No;
    int runUps_ = 0;
    double stalledSince_ = -1, phaseSince_ = 0;
    float stallX_ = 0;
    bool onPace_ = false;
    float lastSpeed_ = 0, acceleration_ = 0;
    double lastAt_ = 0;
    float restClearance_ = -1;
    // The pace looks over the road from just behind the truck to kSamples x kStep ahead.
    static constexpr int kSamples = 36;
    static constexpr float kStep = 1;
    static constexpr float kBehind = -2;
    static constexpr int kBehindSamples = 2;  // the sample under the truck
    static constexpr float kTruckLength = 4;
    static constexpr float kCruise = 13;
    static constexpr float kCargoCruise = 11;
    static constexpr float kCargoDescent = 5;
    static constexpr float kCrawl = 2.5f;
    static constexpr float kCoasting = 0.6f;  // world units/s^2 a coasting truck loses
    static constexpr float kReaction = 2;
    static constexpr int kRunUps = 4;
    static constexpr float kRunUpLength = 70;
    static constexpr float kCargoAcceleration = 2.5f;  // world units/s^2
    static constexpr float kSteepClimb = 17;           // degrees
    static constexpr float kRunUpSlope = 0.45f;
    static constexpr float kCargoHollowFloor = 6.5f;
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
    const float balanceBefore = record->BalanceintSave;
    const std::string key = keys::levelKey(a.truck, a.level);
    bool had[3];
    for (int k = 0; k < 3; ++k)
        had[k] = listContains(record->StorgeStar000, keys::starKey(key, k + 1));

    Random::seed(seed);
    EngineConfig config;
    config.headless = true;
    config.interpolate = options.interpolate;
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
        stars[k] = listContains(after.StorgeStar000, keys::starKey(key, k + 1));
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
        std::printf("%s %s: %s\n%s\n", a.truck.c_str(), keys::levelName(a.level).c_str(), outcome.c_str(),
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
