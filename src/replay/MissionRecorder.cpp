/*
 * Records one level as a ReplayRun or, when playback is set, restores a run's starting state and
 * measures the level again. attach notes the random state before the component exists; onCreate
 * fills in the starting conditions and calls listen, which hooks the recorder into controls, key
 * bindings, frame times and advertisements. Those hooks add events stamped with frame and step,
 * onFixedStep adds poses, and finish closes the run and hands it to ReplayLibrary or
 * lastPlayedBack. The flag ended stops recording from then on.
 */
#include "replay/MissionRecorder.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "level/LevelsEnvaroment.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Reachability.h"
#include "platform/services/RemoteConfig.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveJson.h"
#include "progress/SaveSystem.h"
#include "replay/ReplayLibrary.h"
#include "services/Network_Ads.h"
#include "vehicle/CarControlls.h"

using hh::GameObject;

bool MissionRecorder::enabled = true;
// Not null means playback mode. The run it points to is read in attach and onCreate and is not
// owned here.
const ReplayRun* MissionRecorder::playback = nullptr;
ReplayRun MissionRecorder::lastPlayedBack;

namespace {

MissionRecorder* g_current = nullptr;
hh::RandomState g_atBuild;

// The save members a level never reads (the garage's price tables) stay out of the recording.
constexpr const char* kUnread[] = {"storgeTiresPrice0000", "transPrice0000", "enginePrice0000",
                                   "storgeColorPrice0000"};

std::string startingSave() {
    SaveReadResult file = SaveSystem::readRecord(SaveSystem::savePath());
    if (!file.record) return "{}";
    nlohmann::json all = nlohmann::json::parse(SaveJson::dump(*file.record), nullptr, false);
    if (all.is_discarded()) return "{}";
    for (const char* name : kUnread)
        all.erase(name);
    return all.dump();
}

ReplayPose poseOf(const CarControlls* cars) {
    if (!cars || !cars->rb) return {};
    const hh::Vec2 p = cars->rb->position();
    return {p.x, p.y, cars->rb->rotation()};
}

}  // namespace

MissionRecorder* MissionRecorder::attach(hh::Scene& scene) {
    // A playback puts the recorded state back before it is noted, so that whatever draws random
    // numbers from here on gets the same ones as in the recording.
    if (playback) hh::Random::restore(playback->randomAtBuild);
    g_atBuild = hh::Random::state();
    GameObject* o = scene.createObject("MissionRecorder");
    return o->addComponent<MissionRecorder>();
}

MissionRecorder* MissionRecorder::current() {
    return g_current;
}

std::string MissionRecorder::pathOf(const GameObject& object) {
    std::string path = object.name;
    // Each parent's name goes in front, so a button in a panel on a canvas gives
    // "canvas/panel/button".
    for (const GameObject* p = object.parent(); p; p = p->parent())
        path = p->name + "/" + path;
    return path;
}

void MissionRecorder::onCreate() {
    g_current = this;
    hh::Engine& engine = hh::Engine::current();
    // A world that has seen earlier levels steps differently from a new one: the level starts in a
    // fresh world, as its replay will.
    hh::PhysicsWorld::current().compact();
    if (playback) {
        lastPlayedBack = {};
        // Random state and clock are put back before the run's fields are filled below, so a
        // playback's own run starts with the recorded values.
        hh::Random::restore(playback->randomAtStart);
        hh::Clock& c = engine.clock;
        c.gameTime = playback->gameTime;
        c.unscaledTime = playback->unscaledTime;
        c.fixedStepCount = playback->fixedSteps;
        c.fixedTime = static_cast<double>(playback->fixedSteps) * hh::Clock::kFixedStep;
        c.frameCount = playback->frames;
        c.timeScale = playback->timeScale;
    }
    run.randomAtBuild = g_atBuild;
    run.seed = g_atBuild.seed;
    run.randomAtStart = hh::Random::state();
    run.gameTime = engine.clock.gameTime;
    run.unscaledTime = engine.clock.unscaledTime;
    run.fixedSteps = engine.clock.fixedStepCount;
    run.frames = engine.clock.frameCount;
    run.timeScale = engine.clock.timeScale;
    // Event and pose steps are counted from here, not from the engine's start.
    startSteps_ = engine.clock.fixedStepCount;
    if (playback) {
        listen(true);
        return;
    }
    // A recorder that is switched off does not listen, and onDestroy and onApplicationQuit then
    // skip finish.
    if (!enabled) return;
    run.recordedAt =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    run.frameStep = engine.config().headless ? engine.config().headlessFrameStep : 0;
    fixedStep_ = run.frameStep > 0;
    run.save = startingSave();
    if (std::optional<PlayerData> save = SaveSystem::readRecord(SaveSystem::savePath()).record) {
        const std::string& key = save->levelSelected0000 ? *save->levelSelected0000 : std::string();
        run.truck = save->carNameSelect0000 ? *save->carNameSelect0000 : "car01";
        // "Level (" has seven characters, so atoi starts at the digit: "Level (5)" gives 5. If no
        // number follows it gives 0, which the range check below turns into 1.
        const size_t open = key.find("Level (");
        if (open != std::string::npos) run.level = std::atoi(key.c_str() + open + 7);
    }
    if (run.level < 1 || run.level > 12) run.level = 1;
    const hh::AdSettings& ads = hh::AdNetwork::settings();
    run.rewardAfter = ads.rewardAfter;
    run.interstitialCloseAfter = ads.interstitialCloseAfter;
    run.autoCloseAfter = ads.autoCloseAfter ? *ads.autoCloseAfter : -1;
    run.reachability = static_cast<int32_t>(hh::NetworkReachability::current());
    if (Network_Ads* n = GameObject::findObjectOfType<Network_Ads>(hh::FindInactive::yes)) {
        // 1 stands for the interstitial and 2 for the rewarded ad, so 3 means both were ready.
        if (n->InterIsLoded && n->interstitial && n->interstitial->isLoaded()) run.adsLoadedAtStart |= 1;
        if (n->RewardedIsLoaded && n->rewardedAd && n->rewardedAd->isLoaded()) run.adsLoadedAtStart |= 2;
    }
    if (std::optional<std::string> answer = hh::readFile(hh::RemoteConfig::cachePath()))
        if (answer->size() <= 4096) run.remoteSettings = *answer;
    listen(true);
}

void MissionRecorder::listen(bool on) {
    // Repeated calls with the same value do nothing, so finish and onDestroy can both switch
    // listening off.
    if (on == listening_) return;
    listening_ = on;
    hh::Engine& engine = hh::Engine::current();
    if (on) {
        hh::Selectable::tap = this;
        if (!playback) {
            hh::ControlBinding::input = this;
            engine.frameTimeTap = this;
        }
        // A playback hears the advertisements too: what they did is checked against the run.
        hh::AdNetwork::current().eventTap = [this](hh::AdFormat f, const char* event, int code) {
            adEvent(static_cast<int>(f), event, code);
        };
        tappedAds_ = true;
        return;
    }
    // A hook is cleared just when it still points here; another recorder may have taken it over
    // since.
    if (hh::Selectable::tap == this) hh::Selectable::tap = nullptr;
    if (hh::ControlBinding::input == this) hh::ControlBinding::input = nullptr;
    if (engine.frameTimeTap == this) engine.frameTimeTap = nullptr;
    // The next level's recorder may already listen to the network: only the current one lets go.
    if (tappedAds_ && g_current == this)
        if (hh::AdNetwork* net = engine.findSystem<hh::AdNetwork>()) net->eventTap = nullptr;
    tappedAds_ = false;
}

void MissionRecorder::add(ReplayEvent::Kind kind, uint32_t target, int32_t code, bool between) {
    // At the limit further events are dropped while the run goes on.
    if (run.events.size() >= kReplayMaxEvents) return;
    hh::Engine& engine = hh::Engine::current();
    ReplayEvent e;
    e.kind = kind;
    e.target = target;
    e.code = code;
    e.between = between;
    // A press between frames comes before the next frame; one within a frame, in that frame.
    e.frame = between || frame == 0 ? frame : frame - 1;
    e.step = static_cast<uint32_t>(engine.clock.fixedStepCount - startSteps_);
    run.events.push_back(e);
}

// The mission check comes before the playback test, so a playback also sets tookMission and startX
// although its control events are not recorded.
void MissionRecorder::controlEvent(hh::Selectable& control, Kind kind, const hh::PointerEvent& e) {
    if (ended || !control.gameObject) return;
    // The mission is taken: the distance counts from here.
    if (kind == Kind::Click && !tookMission && control.gameObject->name == "starTransactions" &&
        control.isInteractable()) {
        scene_.find();
        tookMission = true;
        run.startX = scene_.truckX();
    }
    // A key binding's presses follow from what the binding was told is held.
    if (playback || e.pointerId == hh::ControlBinding::kBindingPointer) return;
    if (run.names.size() >= kReplayMaxNames) return;
    const bool between = !hh::Engine::current().inFrame() || frame == 0;
    const auto k = kind == Kind::Down ? ReplayEvent::Kind::ControlDown
                   : kind == Kind::Up ? ReplayEvent::Kind::ControlUp
                                      : ReplayEvent::Kind::ControlClick;
    add(k, run.nameIndex(pathOf(*control.gameObject)), e.pointerId, between);
}

bool MissionRecorder::held(const hh::ControlBinding& binding, bool live) {
    if (ended || !binding.gameObject) return live;
    // A binding starts out as free, so its first event is written when it is first held; after
    // that just the changes are written.
    auto [it, fresh] = bindings_.try_emplace(&binding, false);
    if (it->second != live && run.names.size() < kReplayMaxNames) {
        it->second = live;
        const bool between = !hh::Engine::current().inFrame() || frame == 0;
        add(live ? ReplayEvent::Kind::BindingHeld : ReplayEvent::Kind::BindingFree,
            run.nameIndex(pathOf(*binding.gameObject)), 0, between);
    }
    (void)fresh;
    return live;
}

double MissionRecorder::frameTime(double realDelta) {
    if (ended) return realDelta;
    frame += 1;
    run.frameCount = frame;
    // Setting ended here makes a later finish return at once, so a run that reaches this limit is
    // not written.
    if (frame >= kReplayMaxFrames) {
        hh::Log::write("Replay: the run is too long to record");
        ended = true;
        listen(false);
        return realDelta;
    }
    if (fixedStep_) {
        // Zeros fill the places of the frames before this one: if frame 10 is the first to differ,
        // nine zeros come before its own entry.
        if (realDelta != run.frameStep) {
            // A frame of another length in a fixed-step run (a script's real-time wait): from here
            // on the run's times are kept as whole milliseconds, every earlier one as it was.
            run.frameMs.assign(frame - 1, 0);
            fixedStep_ = false;
            hh::Log::write("Replay: frame times vary; the recording cannot be played back exactly");
        } else {
            return realDelta;
        }
    }
    // Whole milliseconds, carrying the rounding on, so the game's clock never drifts from real time.
    realMs_ += std::clamp(realDelta, 0.0, 1.0) * 1000;
    // At 16.667 ms a frame the first three give 17, 16 and 17, together 50. Time cut off by
    // kReplayMaxFrameMs stays in the difference and is paid out by later frames.
    const double ms =
        std::clamp(std::round(realMs_ - playedMs_), 0.0, static_cast<double>(kReplayMaxFrameMs));
    playedMs_ += ms;
    run.frameMs.push_back(static_cast<uint16_t>(ms));
    return ms / 1000.0;
}

void MissionRecorder::adEvent(int format, const char* event, int code) {
    if (ended) return;
    const std::string e = event;
    // An event word that matches none of these counts as closed.
    const auto kind = e == "loaded"    ? ReplayEvent::Kind::AdLoaded
                      : e == "failed"  ? ReplayEvent::Kind::AdFailed
                      : e == "opening" ? ReplayEvent::Kind::AdOpening
                      : e == "reward"  ? ReplayEvent::Kind::AdReward
                                       : ReplayEvent::Kind::AdClosed;
    add(kind, static_cast<uint32_t>(format), code, !hh::Engine::current().inFrame());
}

void MissionRecorder::onFixedStep() {
    scene_.find();
    const uint64_t steps = hh::Engine::current().clock.fixedStepCount - startSteps_;
    // Step 0 is skipped, so the first pose comes at step kReplayPoseSteps. A playback collects
    // poses too.
    if (steps > 0 && steps % kReplayPoseSteps == 0 && !ended && run.poses.size() < kReplayMaxFrames)
        run.poses.push_back(poseOf(scene_.cars));
}

std::string MissionRecorder::outcomeNow() {
    scene_.find();
    std::string o = missionOutcome(scene_);
    return o.empty() ? "quit" : o;
}

// Works once: a second call returns an empty string and changes nothing. An empty outcome is
// worked out from the scene.
std::string MissionRecorder::finish(const std::string& outcome, int runUps) {
    if (ended) return {};
    ended = true;
    listen(false);
    scene_.find();
    run.outcome = outcome.empty() ? outcomeNow() : outcome;
    run.endSteps = static_cast<uint32_t>(hh::Engine::current().clock.fixedStepCount - startSteps_);
    run.endPose = poseOf(scene_.cars);
    SAVEandLOAD* store = scene_.env ? scene_.env->saveAndLoad : nullptr;
    run.endBalance = store ? store->Balance00 : 0;
    run.runUps = runUps;
    if (playback) lastPlayedBack = run;
    // A playback is kept in lastPlayedBack alone, and a run in which the mission was not taken is
    // not written.
    if (playback || !enabled || !tookMission) return {};
    writtenTo = ReplayLibrary::write(run);
    return writtenTo;
}

void MissionRecorder::onDestroy() {
    if (!ended && listening_) finish();
    listen(false);
    // Cleared after listen, which lets go of the advertisement hook just while g_current is still
    // this recorder.
    if (g_current == this) g_current = nullptr;
}

void MissionRecorder::onApplicationQuit() {
    // A later onDestroy finds ended set and does not finish the run twice.
    if (!ended && listening_) finish();
}

void MissionRecorder::inspect(hh::Inspector& in) {
    in.field("tookMission", tookMission);
    in.field("ended", ended);
    in.field("writtenTo", writtenTo);
}
