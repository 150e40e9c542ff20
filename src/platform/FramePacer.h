// The pace of the real-time frame loop. With vsync the display sets it; without (asked off, refused
// by the driver, or a driver that claims it and does not hold the frames) frames are capped at a
// rate, waiting asleep for the next one. A hitch (a frame over 0.1 s: a scene built, the window
// dragged) counts as one ordinary frame of game time, so the game carries on where it stood instead
// of running a burst of catch-up steps that would show as a jump.
#pragma once

#include <chrono>
#include <cstdint>

namespace hh {

struct FramePacing {
    bool vsync = true;
    // Frames a second without vsync; 0: the display's refresh rate.
    int fps = 0;
};

class FramePacer {
public:
    static constexpr double kHitch = 0.1;
    // Frames that must come faster than half the display's frame time, one after another, before
    // vsync is taken to be doing nothing.
    static constexpr int kFastFramesForNoVsync = 30;

    // `displayRate`: the display's refresh rate (0 when unknown: 60). `vsync`: whether presenting
    // waits for the display.
    FramePacer(FramePacing pacing, double displayRate, bool vsync);

    // The window moved to a display of another refresh rate.
    void setDisplayRate(double displayRate);

    // The game time to run for a frame of `measured` real seconds.
    double frameTime(double measured);
    // Sleeps until the next frame is due, when frames are capped.
    void waitForNextFrame();

    bool capped() const { return capped_; }
    // The time between frames: the display's, or the cap's.
    double period() const { return period_; }

    // When the frame after one due at `due` is due, at `now`: a period later, or now when the loop
    // has fallen behind (it never runs frames back to back to catch up).
    static double nextDue(double due, double now, double period);

private:
    double seconds() const;

    double period_;
    double displayPeriod_;
    bool capped_;
    bool followsDisplay_;  // the pace is the display's (vsync, or a cap at its rate)
    bool saidHitch_ = false;
    int fastFrames_ = 0;
    double due_ = -1;  // when the frame under way was due to start
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace hh
