// The synthesized sounds: every name the game uses has a clip, and every clip is a usable sound
// (finite, audible, not clipped, no offset, sensible length; loops join without a jump).
#include "platform/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/Log.h"

namespace hh {
namespace {

// Runs once for each name in the bank, so a newly added sound is checked without a change here.
class EveryClip : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryClip, IsAUsableSound) {
    const std::string& name = GetParam();
    auto clip = SoundBank::get(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->sampleRate(), AudioClip::kDefaultRate);
    EXPECT_GE(clip->length(), 0.1);
    EXPECT_LE(clip->length(), 4.0);
    const auto& s = clip->samples();
    double sum = 0, sumSq = 0, peak = 0;
    for (float x : s) {
        // Stops at the first bad sample: a NaN could slip past std::max and leave the peak looking
        // normal.
        ASSERT_TRUE(std::isfinite(x));
        // The sum gives the mean, which shows an offset from zero; the sum of squares gives the
        // RMS, which catches a clip with one loud spike and near silence otherwise.
        sum += x;
        sumSq += static_cast<double>(x) * x;
        peak = std::max(peak, std::fabs(static_cast<double>(x)));
    }
    double n = static_cast<double>(s.size());
    EXPECT_GT(peak, 0.4) << "too quiet";
    EXPECT_LE(peak, 0.96) << "no headroom";
    EXPECT_GT(std::sqrt(sumSq / n), 0.01) << "nearly silent";
    EXPECT_LT(std::fabs(sum / n), 0.02) << "offset from zero";
    if (SoundBank::loops(name)) {
        // The jump from the last sample back to the first is no bigger than the clip's usual steps.
        std::vector<float> steps;
        for (size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::fabs(s[i] - s[i - 1]));
        // Only the 99th percentile is needed, so the steps are partly sorted: nth_element puts the
        // right value at this one index. The read below must use the same index. With 48000
        // samples there are 47999 steps and the index is 47519.
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100),
                         steps.end());
        float p99 = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::fabs(s.front() - s.back()), p99) << "the loop's join jumps";
    } else {
        // A clip that does not loop must fade to nearly zero, as a jump to silence is heard as a
        // click.
        EXPECT_LT(std::fabs(s.back()), 0.02f) << "ends with a click";
    }
}

// The clip's name becomes part of the test's name, so GoogleTest needs names in the bank to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bank, EveryClip, ::testing::ValuesIn(SoundBank::names()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

TEST(SoundBank, EveryEngineClassHasItsFiveSounds) {
    // Five kinds times classes 1 to 3: fifteen names, from engineStart1 to engineRelease3.
    for (const char* kind : {"engineStart", "engineIdle", "engineMove", "engineReverse", "engineRelease"})
        for (int c = 1; c <= 3; ++c)
            EXPECT_TRUE(SoundBank::has(kind + std::to_string(c))) << kind << c;
    std::set<std::string> unique;
    for (const std::string& n : SoundBank::names())
        EXPECT_TRUE(unique.insert(n).second) << "twice: " << n;
}

TEST(SoundBank, SameClipEachTimeAndUnknownNamesAreLoggedOnce) {
    // Compares the pointers, so the second call has to return the same object and not an equal
    // copy.
    EXPECT_EQ(SoundBank::get("horn"), SoundBank::get("horn"));
    Log::setEcho(false);
    // Drops lines logged by earlier tests, so the count below covers just the two lookups here.
    Log::clear();
    EXPECT_EQ(SoundBank::get("no such sound"), nullptr);
    EXPECT_EQ(SoundBank::get("no such sound"), nullptr);
    int lines = 0;
    for (const std::string& l : Log::lines())
        lines += l.find("no such sound") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace hh
