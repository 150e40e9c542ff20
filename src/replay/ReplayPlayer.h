// Plays a recorded mission back: the level built from the same random numbers and clock, on a copy
// of the starting save in a folder of its own (the player's save is never touched), each frame run
// with its recorded time, and every recorded press, key binding and advertisement result given to
// the game where it came in the run. At the end it checks the run to the bit: the outcome, the steps,
// the truck's pose every second and at the end, and the balance the run paid.
//
// Headless it plays as fast as it can (stepFrame until done); in a window it drives the frame loop
// (FrameDriver) at 1x, 2x or 4x, or paused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/EngineSystem.h"
#include "platform/Random.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Reachability.h"
#include "platform/ui/ControlBinding.h"
#include "replay/MissionReport.h"
#include "replay/ReplayFile.h"

namespace hh {
class GameObject;
}

class ReplayPlayer : public hh::EngineSystem, public hh::FrameDriver, public hh::BindingInput {
public:
    explicit ReplayPlayer(hh::Engine& engine);
    ~ReplayPlayer() override;

    // Sets up the copy and the advertising network and loads the level. False, with one line in
    // `why`, when the run cannot be played (its starting save is damaged, no folder for the copy).
    bool start(ReplayRun run, std::string& why);
    // From the start again.
    void restart();
    // Runs the next recorded frame; false once they have all run (the check is then made).
    bool stepFrame();
    void playToEnd();
    bool done() const { return frame_ >= run_.frameCount; }
    // Puts everything back as it was before start(): the hooks, the data folder, the advertising
    // settings, the random numbers and the clock; the copy is deleted.
    void stop();
    bool playing() const { return playing_; }

    const ReplayRun& run() const { return run_; }
    uint32_t frame() const { return frame_; }

    // ---- In a window ----
    bool paused = false;
    int speed = 1;
    // The playback bar: its key bindings answer to the keys, not to the recording, and the focus
    // stays within it.
    hh::GameObject* barRoot = nullptr;
    // Runs after every window frame (the bar shows where the replay is).
    std::function<void()> onTick;
    void tick(hh::Engine& engine, double realDelta) override;

    // ---- The check, once done ----
    bool checked() const { return checked_; }
    bool diverged() const { return diverged_; }
    // The first physics step where the truck's pose differed (or the end's step), -1 when none did.
    int64_t firstDifferentStep() const { return firstDifferent_; }
    // One line: matched, or where and how it diverged.
    const std::string& verdict() const { return verdict_; }
    // What `hillhaul sim` prints for the run, with "diverged" (and "diverged_step").
    std::string json();

    void frameEnd() override;
    bool held(const hh::ControlBinding& binding, bool live) override;
    // The bar's canvas: the recorded presses reach the level's controls as they did in the run.
    const hh::GameObject* overlay() const override { return barRoot; }

private:
    void begin();
    void applyBetween();
    void applyAds();
    void applyControl(const ReplayEvent& e);
    void check();
    void note(const std::string& problem);

    hh::Engine& engine_;
    ReplayRun run_;
    bool playing_ = false;
    uint32_t frame_ = 0;
    size_t next_ = 0;  // the first event not applied yet
    bool inRecordedFrame_ = false;
    std::unordered_map<std::string, bool> held_;
    double banked_ = 0;  // real time not yet played (window)
    bool checked_ = false, diverged_ = false;
    int64_t firstDifferent_ = -1;
    std::string verdict_, problem_;
    std::string outcome_;
    MissionStart start_;
    // What start() changed, to put back.
    std::string copy_, dataFolder_;
    hh::AdSettings adSettings_;
    hh::Reachability reachability_ = hh::Reachability::NotReachable;
    hh::RandomState random_;
    hh::Clock clock_;
};
