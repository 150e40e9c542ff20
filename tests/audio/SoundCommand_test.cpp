// `hillhaul sound render`: the WAV it writes holds the clip as the mixer plays it at the given pitch.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "support/TempDir.h"

namespace hh {
namespace {

// Runs the game binary as a child process, reads the WAV it wrote back as raw bytes, and compares
// header fields and length with the clip in the sound bank. Each pitch is one parameterised case;
// a separate test expects a nonzero exit status for an unknown sound name.
uint32_t le32(const std::vector<char>& b, size_t at) {
    uint32_t v = 0;
    // Builds the value from the highest byte down, so the host's byte order doesn't matter: bytes
    // 80 BB 00 00 give 0xBB80, 48000.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

struct RenderCase {
    const char* pitch;
    double factor;  // frames written per clip frame
};

class SoundRender : public ::testing::TestWithParam<RenderCase> {};

TEST_P(SoundRender, WritesTheClipAtItsPitchedLength) {
    const test::TempDir dir;
    auto out = dir.file("click.wav");
    std::string cmd = std::string(HILLHAUL_BINARY) + " --quiet sound render buttonClick " + out.string() +
                      " " + GetParam().pitch;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(out, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stops here on a short file, because the header reads below index up to byte 43 without a
    // bounds check.
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(std::string(b.data(), 4), "RIFF");
    EXPECT_EQ(std::string(b.data() + 8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(b, 24), 48000u);     // sample rate
    uint32_t frames = le32(b, 40) / 2;  // mono 16-bit
    EXPECT_EQ(b.size(), 44u + frames * 2);
    // Pitch 2 halves the frame count and 0.5 doubles it; the tolerance of one frame allows for
    // rounding.
    double expected = static_cast<double>(SoundBank::get("buttonClick")->frameCount()) * GetParam().factor;
    EXPECT_NEAR(frames, expected, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Pitches, SoundRender,
                         ::testing::Values(RenderCase{"1", 1.0}, RenderCase{"2", 0.5},
                                           RenderCase{"0.5", 2.0}));

TEST(SoundCommand, UnknownSoundFails) {
    std::string cmd = std::string(HILLHAUL_BINARY) + " --quiet sound render nothing /dev/null 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

}  // namespace
}  // namespace hh
