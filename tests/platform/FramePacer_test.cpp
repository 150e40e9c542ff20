// The real-time loop's pace: the cap's rate, a hitch counted as one frame (and said once), a vsync
// that does not hold the frames found out, and frames never run back to back to catch up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/FramePacer.h"
#include "platform/Log.h"

namespace hh {
namespace {

TEST(FramePacer, CapsAtTheAskedRateOrTheDisplaysWithoutVsync) {
    struct Case {
        FramePacing pacing;
        double display;
        bool vsync;
        double period;
        bool capped;
    };
    const Case cases[] = {
        {{true, 0}, 144, true, 1.0 / 144, false},
        {{true, 30}, 144, true, 1.0 / 144, false},  // with vsync the display sets the pace
        {{false, 0}, 75, false, 1.0 / 75, true},
        {{false, 30}, 75, false, 1.0 / 30, true},
        {{true, 0}, 0, false, 1.0 / 60, true},  // vsync refused on a display of unknown rate
    };
    for (const Case& c : cases) {
        FramePacer pacer(c.pacing, c.display, c.vsync);
        EXPECT_DOUBLE_EQ(pacer.period(), c.period) << c.display << " " << c.pacing.fps;
        EXPECT_EQ(pacer.capped(), c.capped) << c.display << " " << c.pacing.fps;
    }
}

TEST(FramePacer, FollowsTheWindowToADisplayOfAnotherRateUnlessCappedAtItsOwn) {
    FramePacer display({false, 0}, 60, false), own({false, 30}, 60, false), vsync({true, 0}, 60, true);
    for (FramePacer* p : {&display, &own, &vsync})
        p->setDisplayRate(144);
    EXPECT_DOUBLE_EQ(display.period(), 1.0 / 144);
    EXPECT_DOUBLE_EQ(own.period(), 1.0 / 30);
    EXPECT_DOUBLE_EQ(vsync.period(), 1.0 / 144);
}

TEST(FramePacer, AHitchRunsOneFrameOfGameTimeAndIsSaidOnce) {
    Log::setEcho(false);
    Log::clear();
    FramePacer pacer({true, 0}, 60, true);
    EXPECT_DOUBLE_EQ(pacer.frameTime(1.0 / 60), 1.0 / 60);
    EXPECT_DOUBLE_EQ(pacer.frameTime(0.1), 0.1);  // not over the line
    EXPECT_DOUBLE_EQ(pacer.frameTime(0.25), 1.0 / 60);
    EXPECT_DOUBLE_EQ(pacer.frameTime(3.0), 1.0 / 60);
    const auto lines = Log::lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("A frame took") != std::string::npos; }),
              1);
    EXPECT_TRUE(Log::contains("A frame took 0.250 s"));
}

TEST(FramePacer, AVsyncThatDoesNotHoldTheFramesIsCapped) {
    Log::setEcho(false);
    FramePacer pacer({true, 0}, 60, true);
    for (int i = 0; i < FramePacer::kFastFramesForNoVsync - 1; ++i)
        pacer.frameTime(0.001);
    pacer.frameTime(1.0 / 60);  // one frame at the display's pace starts the count again
    for (int i = 0; i < FramePacer::kFastFramesForNoVsync - 1; ++i)
        pacer.frameTime(0.001);
    EXPECT_FALSE(pacer.capped());
    pacer.frameTime(0.001);
    EXPECT_TRUE(pacer.capped());
    EXPECT_TRUE(Log::contains("Vsync does not hold the frames to the display; capping them at 60 a second"));
}

TEST(FramePacer, TheNextFrameIsAPeriodOnAndNeverOwedAfterALateOne) {
    struct Case {
        double due, now, want;
    };
    const double p = 0.01;
    const Case cases[] = {
        {1.00, 1.002, 1.01},   // early: wait for it
        {1.00, 1.01, 1.01},    // on time
        {1.00, 1.013, 1.013},  // late: at once, and the pace goes on from there
        {1.00, 2.5, 2.5},      // far behind: no burst of frames to make up
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FramePacer::nextDue(c.due, c.now, p), c.want) << c.due << " " << c.now;
}

}  // namespace
}  // namespace hh
