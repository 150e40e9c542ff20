/*
 * Sets the pace of the frame loop and the frame length the game is told. frameTime() takes each
 * measured time, replaces hitches by one period and notices when vsync is not holding frames back.
 * It then sets capped_, after which waitForNextFrame() sleeps until a deadline that moves on by
 * one period a frame.
 */
#include "platform/FramePacer.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/Log.h"

namespace hh {
namespace {

double rateOr60(double rate) {
    return rate > 0 && std::isfinite(rate) ? rate : 60.0;
}

std::string fixed(double v, const char* format) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

}  // namespace

FramePacer::FramePacer(FramePacing pacing, double displayRate, bool vsync)
    : displayPeriod_(1.0 / rateOr60(displayRate)),
      capped_(!vsync),
      followsDisplay_(vsync || pacing.fps <= 0) {
    // With vsync on, the requested rate is ignored and the display's period is used.
    period_ = followsDisplay_ ? displayPeriod_ : 1.0 / pacing.fps;
}

void FramePacer::setDisplayRate(double displayRate) {
    displayPeriod_ = 1.0 / rateOr60(displayRate);
    if (followsDisplay_) period_ = displayPeriod_;
    fastFrames_ = 0;
}

double FramePacer::seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double FramePacer::frameTime(double measured) {
    // A driver may grant vsync and still present at once (a virtual display): the loop would spin.
    if (!capped_) {
        // Only an unbroken run counts: at 60 Hz a frame under about 8.3 ms adds one, and any
        // slower frame starts again from 0.
        fastFrames_ = measured < displayPeriod_ / 2 ? fastFrames_ + 1 : 0;
        if (fastFrames_ >= kFastFramesForNoVsync) {
            capped_ = true;
            Log::write("Vsync does not hold the frames to the display; capping them at " +
                       fixed(1.0 / period_, "%.0f") + " a second");
        }
    }
    if (!(measured > kHitch)) return measured;
    if (!saidHitch_) {
        saidHitch_ = true;
        Log::write("A frame took " + fixed(measured, "%.3f") + " s: the game goes on by one frame (" +
                   fixed(period_, "%.4f") + " s) instead of catching up (said once)");
    }
    return period_;
}

double FramePacer::nextDue(double due, double now, double period) {
    double next = due + period;
    // A late frame moves the schedule to now instead of being made up by a burst: due 1.00, period
    // 0.02 and now 1.05 give 1.05, not 1.02.
    return next < now ? now : next;
}

void FramePacer::waitForNextFrame() {
    if (!capped_) return;
    double now = seconds();
    // A negative due_ means no deadline yet, so the first one lies a full period ahead.
    due_ = due_ < 0 ? now + period_ : nextDue(due_, now, period_);
    if (due_ > now)
        std::this_thread::sleep_until(start_ +
                                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(due_)));
}

}  // namespace hh
