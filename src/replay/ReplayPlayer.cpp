#include "replay/ReplayPlayer.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "progress/PlayerData.h"
#include "progress/SAVEandLOAD.h"
#include "progress/SaveJson.h"
#include "progress/SaveSystem.h"
#include "replay/MissionRecorder.h"
#include "services/Network_Ads.h"

namespace fs = std::filesystem;
using hh::GameObject;

namespace {

constexpr int kLevelScene = 5;

// A new game's save with the recorded members laid over it.
std::optional<PlayerData> startingSave(const std::string& members, std::string& why) {
    SAVEandLOAD store;
    store.carNameSelect = "car01";
    store.RestAllPrice();
    store.Balance00 = 0;
    store.Add_Tires_Color_Tank_Engine_Trans();
    nlohmann::json all = nlohmann::json::parse(SaveJson::dump(PlayerData(store)), nullptr, false);
    nlohmann::json recorded = nlohmann::json::parse(members, nullptr, false);
    if (all.is_discarded() || !recorded.is_object()) {
        why = "its starting save is not a JSON object";
        return std::nullopt;
    }
    for (auto it = recorded.begin(); it != recorded.end(); ++it) {
        if (!all.contains(it.key())) {
            why = "its starting save has an unknown member \"" + it.key().substr(0, 40) + "\"";
            return std::nullopt;
        }
        all[it.key()] = it.value();
    }
    std::string reason;
    std::optional<PlayerData> save = SaveJson::parse(all.dump(), reason);
    if (!save) why = "its starting save is damaged: " + reason;
    return save;
}

hh::Selectable* controlOf(GameObject& object) {
    for (hh::Selectable* s : object.getComponents<hh::Selectable>())
        if (s->enabled()) return s;
    return nullptr;
}

bool under(const GameObject* o, const GameObject* root) {
    for (; o && root; o = o->parent())
        if (o == root) return true;
    return false;
}

}  // namespace

ReplayPlayer::ReplayPlayer(hh::Engine& engine) : engine_(engine) {}

ReplayPlayer::~ReplayPlayer() {
    if (playing_) stop();
}

bool ReplayPlayer::start(ReplayRun run, std::string& why) {
    if (playing_) stop();
    std::optional<PlayerData> save = startingSave(run.save, why);
    if (!save) return false;
    // A folder of its own, made fresh (never one that is already there, nor a link someone left).
    std::string pattern = (fs::temp_directory_path() / "hillhaul-replay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        why = "cannot make a folder for the replay's copy of the save";
        return false;
    }
    copy_ = pattern;
    std::error_code ec;
    dataFolder_ = hh::DataFolder::path();
    // The player's stored settings (volume, ...) come along; their save never does.
    fs::copy_file(dataFolder_ + "/settings.txt", copy_ + "/settings.txt", ec);
    hh::DataFolder::set(copy_);
    if (!SaveSystem::writeRecord(SaveSystem::savePath(), *save)) {
        hh::DataFolder::set(dataFolder_);
        fs::remove_all(copy_, ec);
        why = "cannot write the replay's copy of the save";
        return false;
    }
    run_ = std::move(run);
    start_ = {};
    start_.truck = run_.truck;
    start_.level = run_.level;
    start_.seed = run_.seed;
    start_.from(*save);
    adSettings_ = hh::AdNetwork::settings();
    random_ = hh::Random::state();
    clock_ = engine_.clock;
    hh::AdSettings ads = adSettings_;
    ads.rewardAfter = run_.rewardAfter;
    ads.interstitialCloseAfter = run_.interstitialCloseAfter;
    ads.autoCloseAfter = run_.autoCloseAfter >= 0 ? std::optional<double>(run_.autoCloseAfter) : std::nullopt;
    hh::AdNetwork::configure(ads);
    reachability_ = hh::NetworkReachability::current();
    hh::NetworkReachability::setOverride(static_cast<hh::Reachability>(run_.reachability));
    hh::ControlBinding::input = this;
    MissionRecorder::playback = &run_;
    playing_ = true;
    begin();
    return true;
}

void ReplayPlayer::begin() {
    frame_ = 0;
    next_ = 0;
    held_.clear();
    banked_ = 0;
    checked_ = diverged_ = false;
    firstDifferent_ = -1;
    verdict_.clear();
    problem_.clear();
    // The copy starts from the recorded save every time.
    if (std::string why; std::optional<PlayerData> save = startingSave(run_.save, why))
        SaveSystem::writeRecord(SaveSystem::savePath(), *save);
    engine_.loadScene(kLevelScene);
}

void ReplayPlayer::restart() {
    if (playing_) begin();
}

void ReplayPlayer::stop() {
    if (!playing_) return;
    playing_ = false;
    if (hh::ControlBinding::input == this) hh::ControlBinding::input = nullptr;
    if (engine_.frameDriver == this) engine_.frameDriver = nullptr;
    if (auto* ui = engine_.findSystem<hh::UiSystem>()) ui->focusRoot = nullptr;
    if (auto* net = engine_.findSystem<hh::AdNetwork>()) net->scriptedLoads = false;
    MissionRecorder::playback = nullptr;
    hh::AdNetwork::configure(adSettings_);
    hh::NetworkReachability::setOverride(reachability_);
    hh::Random::restore(random_);
    engine_.clock = clock_;
    hh::DataFolder::set(dataFolder_);
    std::error_code ec;
    fs::remove_all(copy_, ec);
}

void ReplayPlayer::note(const std::string& problem) {
    if (problem_.empty()) problem_ = problem;
}

// Presses made between frames (a script, the autopilot), and the key bindings' states for the frame.
void ReplayPlayer::applyBetween() {
    for (size_t i = next_; i < run_.events.size() && run_.events[i].frame == frame_; ++i) {
        const ReplayEvent& e = run_.events[i];
        if (e.kind == ReplayEvent::Kind::BindingHeld || e.kind == ReplayEvent::Kind::BindingFree)
            held_[run_.names[e.target]] = e.kind == ReplayEvent::Kind::BindingHeld;
        else if (e.between && e.kind <= ReplayEvent::Kind::ControlClick) {
            // Between frames, what a press destroys or loads waits for the press to be over.
            hh::Engine::DestroyHold hold(engine_);
            applyControl(e);
        }
    }
}

// The advertisement loads that finished in this frame of the run finish in this one.
void ReplayPlayer::applyAds() {
    bool any = frame_ == 0;
    for (size_t i = next_; i < run_.events.size() && run_.events[i].frame == frame_ && !any; ++i)
        any = run_.events[i].kind == ReplayEvent::Kind::AdLoaded ||
              run_.events[i].kind == ReplayEvent::Kind::AdFailed;
    if (!any) return;
    hh::AdNetwork& net = hh::AdNetwork::current();
    net.scriptedLoads = true;
    Network_Ads* game = GameObject::findObjectOfType<Network_Ads>(hh::FindInactive::yes);
    auto resolve = [&](int format, int code) {
        const auto f = static_cast<hh::AdFormat>(format);
        if (net.resolveLoad(f, code) || !game) return;
        // The run's request was made before the level (in the menus): make it now.
        if (f == hh::AdFormat::Rewarded) game->Requst_Rewarded();
        if (f == hh::AdFormat::Interstitial) game->Request_Interstitial();
        net.resolveLoad(f, code);
    };
    if (frame_ == 0) {
        // What was loaded when the level started is loaded now.
        if (game) {
            for (hh::Ad* ad : {static_cast<hh::Ad*>(game->interstitial.get()),
                               static_cast<hh::Ad*>(game->rewardedAd.get())})
                if (ad) ad->Destroy();
            game->interstitial.reset();
            game->rewardedAd.reset();
            game->InterIsLoded = game->RewardedIsLoaded = false;
        }
        if (run_.adsLoadedAtStart & 1) resolve(1, -1);
        if (run_.adsLoadedAtStart & 2) resolve(2, -1);
    }
    for (size_t i = next_; i < run_.events.size() && run_.events[i].frame == frame_; ++i) {
        const ReplayEvent& e = run_.events[i];
        if (e.target == 0) continue;  // banners come and go by themselves: they change nothing in play
        if (e.kind == ReplayEvent::Kind::AdLoaded) resolve(static_cast<int>(e.target), -1);
        if (e.kind == ReplayEvent::Kind::AdFailed) resolve(static_cast<int>(e.target), e.code);
    }
}

void ReplayPlayer::applyControl(const ReplayEvent& e) {
    const std::string& path = run_.names[e.target];
    GameObject* o = GameObject::find(path, hh::FindInactive::yes);
    hh::Selectable* s = o ? controlOf(*o) : nullptr;
    if (!s) {
        note("the control " + path + " is not there at frame " + std::to_string(e.frame));
        return;
    }
    hh::PointerEvent p;
    p.pointerId = e.code;
    hh::Affine2 m;
    hh::UiRect r;
    if (hh::UiLayout::resolve(*o, m, r)) p.canvasPosition = m.apply(r.center());
    if (e.kind == ReplayEvent::Kind::ControlDown) s->pointerDown(p);
    if (e.kind == ReplayEvent::Kind::ControlUp) s->pointerUp(p);
    if (e.kind == ReplayEvent::Kind::ControlClick) s->pointerClick(p);
}

void ReplayPlayer::frameEnd() {
    if (!playing_ || !inRecordedFrame_) return;
    // Presses made within the frame (fingers, the mouse, the focus), where the UI system makes them.
    for (size_t i = next_; i < run_.events.size() && run_.events[i].frame == frame_; ++i) {
        const ReplayEvent& e = run_.events[i];
        if (!e.between && e.kind <= ReplayEvent::Kind::ControlClick) applyControl(e);
    }
}

bool ReplayPlayer::held(const hh::ControlBinding& binding, bool live) {
    if (under(binding.gameObject, barRoot)) return live;
    if (!binding.gameObject) return false;
    auto it = held_.find(MissionRecorder::pathOf(*binding.gameObject));
    return it != held_.end() && it->second;
}

bool ReplayPlayer::stepFrame() {
    if (!playing_ || done()) return false;
    applyBetween();
    applyAds();
    inRecordedFrame_ = true;
    engine_.runFrame(run_.frameTime(frame_));
    inRecordedFrame_ = false;
    while (next_ < run_.events.size() && run_.events[next_].frame == frame_)
        ++next_;
    frame_ += 1;
    if (done()) check();
    return !done();
}

void ReplayPlayer::playToEnd() {
    while (stepFrame()) {
    }
}

void ReplayPlayer::tick(hh::Engine& engine, double realDelta) {
    (void)engine;
    int frames = 0;
    if (!paused && !done()) {
        banked_ = std::min(banked_ + realDelta * speed, 0.5 * speed);
        // The frames this window frame owes, drawing only the last.
        double owed = banked_;
        for (uint32_t f = frame_; f < run_.frameCount && frames < 16; ++f) {
            const double t = run_.frameTime(f);
            if (t > owed + 1e-9) break;
            owed -= t;
            frames += 1;
        }
        for (int k = 0; k < frames; ++k) {
            banked_ -= run_.frameTime(frame_);
            engine_.drawFrames = k == frames - 1;
            stepFrame();
        }
        engine_.drawFrames = true;
    }
    if (frames == 0) {
        // Paused (or between frames at a slow pace): the bar still takes the mouse and its keys, and
        // the picture stays.
        // Outside a frame: what the bar's buttons destroy or load waits for them to be done.
        {
            hh::Engine::DestroyHold hold(engine_);
            hh::Input::beginFrame();
            for (hh::ControlBinding* b : hh::ControlBinding::all())
                if (under(b->gameObject, barRoot)) b->onFrame();
            if (auto* ui = engine_.findSystem<hh::UiSystem>()) ui->frameEnd();
        }
        engine_.renderStill();
    }
    if (onTick) onTick();
}

void ReplayPlayer::check() {
    checked_ = true;
    // The level may have been left in the run's last frame: its recorder then finished as it went.
    if (MissionRecorder* rec = MissionRecorder::current()) rec->finish();
    const ReplayRun& now = MissionRecorder::lastPlayedBack;
    MissionScene scene;
    scene.find();
    outcome_ = missionOutcome(scene);
    // A run that ended before the level had an outcome (left, or judged stuck) keeps its word.
    if (outcome_.empty()) outcome_ = run_.outcome == "finished" ? "quit" : run_.outcome;
    const size_t poses = std::min(now.poses.size(), run_.poses.size());
    for (size_t k = 0; k < poses && firstDifferent_ < 0; ++k)
        if (!(now.poses[k] == run_.poses[k]))
            firstDifferent_ = static_cast<int64_t>((k + 1) * kReplayPoseSteps);
    // What the advertisements shown did (opened, paid, closed), step by step.
    auto shown = [](const ReplayRun& r) {
        std::vector<const ReplayEvent*> out;
        for (const ReplayEvent& e : r.events)
            if (e.kind >= ReplayEvent::Kind::AdOpening) out.push_back(&e);
        return out;
    };
    const std::vector<const ReplayEvent*> ranAds = shown(run_), playedAds = shown(now);
    for (size_t k = 0; k < std::max(ranAds.size(), playedAds.size()); ++k) {
        const ReplayEvent* a = k < ranAds.size() ? ranAds[k] : nullptr;
        const ReplayEvent* b = k < playedAds.size() ? playedAds[k] : nullptr;
        if (a && b && a->kind == b->kind && a->target == b->target && a->step == b->step) continue;
        note("an advertisement did otherwise at step " + std::to_string(a ? a->step : b->step));
        break;
    }
    const bool endDiffers = now.endSteps != run_.endSteps || !(now.endPose == run_.endPose) ||
                            now.endBalance != run_.endBalance || outcome_ != run_.outcome ||
                            now.poses.size() != run_.poses.size() || !problem_.empty();
    if (firstDifferent_ < 0 && endDiffers) firstDifferent_ = std::min(now.endSteps, run_.endSteps);
    diverged_ = firstDifferent_ >= 0;
    char line[256];
    if (!diverged_) {
        std::snprintf(line, sizeof line, "Replay matched the run: %s after %u steps, balance %.0f",
                      outcome_.c_str(), run_.endSteps, static_cast<double>(run_.endBalance));
    } else {
        std::snprintf(line, sizeof line,
                      "Replay diverged from the run at step %lld: %s after %u steps (recorded %s after %u), "
                      "balance %.0f (recorded %.0f)",
                      static_cast<long long>(firstDifferent_), outcome_.c_str(), now.endSteps,
                      run_.outcome.c_str(), run_.endSteps, static_cast<double>(now.endBalance),
                      static_cast<double>(run_.endBalance));
    }
    verdict_ = line;
    if (!problem_.empty()) verdict_ += " (" + problem_ + ")";
}

std::string ReplayPlayer::json() {
    MissionScene scene;
    scene.find();
    MissionStart start = start_;
    if (MissionRecorder* rec = MissionRecorder::current()) start.startX = rec->run.startX;
    nlohmann::ordered_json out =
        missionReport(scene, start, outcome_.empty() ? run_.outcome : outcome_, engine_.clock.gameTime,
                      engine_.clock.fixedStepCount, run_.runUps);
    out["diverged"] = diverged_;
    if (diverged_) out["diverged_step"] = firstDifferent_;
    return out.dump();
}
