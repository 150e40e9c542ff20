// The headless engine the tests run over: each starts from the same process state.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "HeadlessEngine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace hh::test {
namespace {

// Whatever one test leaves behind in the process, the next headless engine starts clean.
TEST(HeadlessEngine, StartsEveryTestFromTheSameState) {
    float first = 0;
    std::string firstFolder;
    {
        HeadlessEngine h(11);
        EXPECT_EQ(DataFolder::path(), h.dir().str());
        first = Random::value();
        Log::write("left over");
        Time::setTimeScale(0);
        h.run(0.5);  // a paused game still runs its frames
        EXPECT_EQ(Time::frameCount(), 30u);
        EXPECT_EQ(Time::time(), 0);
        firstFolder = h.dir().str();
    }
    HeadlessEngine h(11);
    EXPECT_NE(h.dir().str(), firstFolder);
    EXPECT_EQ(DataFolder::path(), h.dir().str());
    EXPECT_EQ(Random::value(), first);
    EXPECT_FALSE(Log::contains("left over"));
    EXPECT_EQ(Time::timeScale(), 1);
    h.run(1.05);
    EXPECT_EQ(Time::frameCount(), 63u);
    EXPECT_NEAR(Time::time(), 1.05, 1e-9);

    // A restart keeps what is on disk and gives a new engine its clocks from zero.
    h.dir().write("kept.txt", "yes");
    h.restart(11);
    EXPECT_EQ(Time::frameCount(), 0u);
    EXPECT_EQ(Random::value(), first);
    EXPECT_EQ(h.dir().read("kept.txt"), std::optional<std::string>("yes"));
}

}  // namespace
}  // namespace hh::test
