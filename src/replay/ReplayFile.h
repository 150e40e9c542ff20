// A recorded mission, and its file: what the run started from (the level's random numbers and clock,
// the starting save's members, the advertising settings in force), every press that reached the
// level's controls and every advertisement result with the frame it came in, each frame's time, the
// truck's pose every second and how the run ended. Small: a three-minute mission is a few kilobytes.
//
// The file is outside input: the reader checks every length, count and value against fixed limits
// and answers a damaged, cut, oversized or foreign file with one line saying why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Random.h"

// The replay version this build writes and plays. Bump it whenever a change to the game could make
// an old recording play out differently.
inline constexpr uint32_t kReplayVersion = 1;
// Limits on what a reader accepts.
inline constexpr size_t kReplayMaxBytes = 16u << 20;
inline constexpr uint32_t kReplayMaxFrames = 1000000;  // over 4 hours at 60 frames a second
inline constexpr uint32_t kReplayMaxEvents = 1000000;
inline constexpr uint32_t kReplayMaxNames = 512;
inline constexpr uint32_t kReplayMaxText = 64 * 1024;
inline constexpr uint32_t kReplayMaxFrameMs = 334;  // the frame loop caps a frame at a third of a second
// The truck's pose is kept every this many physics steps (one second).
inline constexpr uint32_t kReplayPoseSteps = 50;

struct ReplayPose {
    float x = 0, y = 0, angle = 0;
    bool operator==(const ReplayPose& o) const;
};

struct ReplayEvent {
    enum class Kind : uint8_t {
        // A pointer press, release or click on the control named by `target`, by pointer `code`.
        ControlDown,
        ControlUp,
        ControlClick,
        // The key binding named by `target` counts as held from this frame, or no longer.
        BindingHeld,
        BindingFree,
        // Advertisement results for the format `target` (0 banner, 1 interstitial, 2 rewarded);
        // `code` is a failure's error code.
        AdLoaded,
        AdFailed,
        AdOpening,
        AdReward,
        AdClosed,
        Count
    };
    uint32_t frame = 0;  // frames since the level's start; the event comes within this frame
    Kind kind = Kind::ControlDown;
    // Made between frames (a script, the autopilot) rather than within the frame.
    bool between = false;
    uint32_t target = 0;
    int32_t code = 0;
    uint32_t step = 0;  // physics steps since the level's start when it came
};

struct ReplayRun {
    uint32_t version = kReplayVersion;
    std::string truck;
    int32_t level = 0;
    uint64_t seed = 0;
    int64_t recordedAt = 0;  // seconds since 1970
    // The generator when the level was built, and when the level went live.
    hh::RandomState randomAtBuild, randomAtStart;
    // The clocks when the level went live.
    double gameTime = 0, unscaledTime = 0;
    uint64_t fixedSteps = 0, frames = 0;
    float timeScale = 1;
    // Every frame's time: all `frameStep` long (a fixed-step run), or one whole number of
    // milliseconds each (a run in real time, its times rounded as it was played).
    double frameStep = 0;
    std::vector<uint16_t> frameMs;
    uint32_t frameCount = 0;
    // The starting save's members the level reads, as the save's JSON form (an object).
    std::string save;
    // The advertising settings in force: seconds to a reward, to an interstitial's close, and to a
    // scripted close (negative: none); the network's reachability; the full-screen advertisements
    // loaded when the level started (bit 1 interstitial, bit 2 rewarded).
    double rewardAfter = 5, interstitialCloseAfter = 2, autoCloseAfter = -1;
    int32_t reachability = 0;
    uint32_t adsLoadedAtStart = 0;
    // The remote settings answer in force (its JSON text, or empty).
    std::string remoteSettings;
    std::vector<std::string> names;
    std::vector<ReplayEvent> events;
    std::vector<ReplayPose> poses;
    // How it ended.
    std::string outcome;
    uint32_t endSteps = 0;
    ReplayPose endPose;
    float endBalance = 0;
    float startX = 0;
    int32_t runUps = 0;

    // The frame time of frame `i`.
    double frameTime(uint32_t i) const {
        return frameStep > 0 ? frameStep : static_cast<double>(frameMs[i]) / 1000.0;
    }
    uint32_t nameIndex(std::string_view name);
};

class ReplayFile {
public:
    static std::string encode(const ReplayRun& run);
    // The run, or nothing with the reason in `why` (one line, without the file's name).
    static std::optional<ReplayRun> decode(std::string_view bytes, std::string& why);
    // Reads and decodes a file; `why` then starts with the file's name.
    static std::optional<ReplayRun> read(const std::string& path, std::string& why);
};
