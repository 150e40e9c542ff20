// The level's recorder, on the level object "MissionRecorder": from the level going live to the
// mission's end it keeps what the run depends on (see ReplayFile.h) and, once the mission was taken,
// writes it to `replays/` in the data folder when the run ends (the flag, a game over left, a quit,
// leaving through pause). Presses are heard where they reach the controls, so a finger, the mouse,
// the keys, a pad, a script and the autopilot are all recorded alike.
//
// While a replay plays, the same component runs without listening or writing: it keeps the poses
// and the end the playback compares with the recording.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/ui/ControlBinding.h"
#include "platform/ui/Selectable.h"
#include "replay/MissionReport.h"
#include "replay/ReplayFile.h"

namespace hh {
class Scene;
}

class MissionRecorder : public hh::Component,
                        public hh::ControlTap,
                        public hh::BindingInput,
                        public hh::FrameTimeTap {
public:
    // Whether missions are recorded at all (`hillhaul sim` without a data folder of its own does not).
    static bool enabled;
    // Set while a replay plays: the level it builds starts from this run's random numbers and
    // clock, and is played back, not recorded.
    static const ReplayRun* playback;
    // How the last level played back ended (its poses and end), kept past the level.
    static ReplayRun lastPlayedBack;

    // Called first thing when the level scene is built: notes the random numbers the build starts
    // from and adds the recorder.
    static MissionRecorder* attach(hh::Scene& scene);
    // The recorder of the loaded level, if any.
    static MissionRecorder* current();

    // ---- State ----
    ReplayRun run;
    bool tookMission = false;
    bool ended = false;
    // Where the last recording went (empty until one is written).
    std::string writtenTo;
    uint32_t frame = 0;  // frames run since the level went live

    // Ends the recording now with this outcome (empty: as the level stands) and the autopilot's run-ups,
    // and writes it when the mission was taken. Returns the file written, or empty.
    std::string finish(const std::string& outcome = {}, int runUps = 0);
    // The outcome as the level stands, or "quit" while the run goes on.
    std::string outcomeNow();

    void onCreate() override;
    void onFixedStep() override;
    void onDestroy() override;
    void onApplicationQuit() override;
    void inspect(hh::Inspector& in) override;

    void controlEvent(hh::Selectable& control, Kind kind, const hh::PointerEvent& e) override;
    bool held(const hh::ControlBinding& binding, bool live) override;
    double frameTime(double realDelta) override;

    // "LevelCanvas/Dashboard/MoveForwardEnable": how a recording names a control.
    static std::string pathOf(const hh::GameObject& object);

private:
    void listen(bool on);
    void add(ReplayEvent::Kind kind, uint32_t target, int32_t code, bool between);
    void adEvent(int format, const char* event, int code);
    MissionScene scene_;
    uint64_t startSteps_ = 0;
    bool listening_ = false;
    bool tappedAds_ = false;
    bool fixedStep_ = false;
    double realMs_ = 0, playedMs_ = 0;
    std::unordered_map<const hh::ControlBinding*, bool> bindings_;
};
