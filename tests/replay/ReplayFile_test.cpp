// The replay file: what is written reads back the same, and every damaged, cut, foreign or hostile
// file is refused with one line, never a crash, a hang or an allocation the file does not justify.
#include "replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/Files.h"
#include "support/TempDir.h"

namespace {

uint32_t crc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) {
        c ^= static_cast<uint8_t>(ch);
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// A small run in real time: frame times that drift by a millisecond, one long frame, events of every
// kind, poses and an end.
ReplayRun sampleRun() {
    ReplayRun r;
    r.truck = "car06";
    r.level = 4;
    r.seed = 7;
    r.recordedAt = 1766700000;
    r.randomAtBuild = {7, 120};
    r.randomAtStart = {7, 4567};
    r.gameTime = 41.25;
    r.unscaledTime = 43.5;
    r.fixedSteps = 2062;
    r.frames = 2500;
    r.save = R"({"BalanceintSave":1000,"carNameSelect0000":"car06"})";
    r.autoCloseAfter = 6;
    r.reachability = 2;
    r.adsLoadedAtStart = 2;
    r.remoteSettings = R"({"assignmentId":"a-1"})";
    const uint16_t ms[] = {17, 17, 16, 17, 333, 0, 16, 17, 18, 17};
    for (int k = 0; k < 40; ++k)
        r.frameMs.push_back(ms[k % 10]);
    r.frameCount = 40;
    const uint32_t gas = r.nameIndex("LevelCanvas/moveButton/MoveForwardEnable");
    const uint32_t take = r.nameIndex("LevelCanvas/takeMissionPanel/starTransactions");
    r.events = {{0, ReplayEvent::Kind::ControlClick, true, take, -100, 0},
                {3, ReplayEvent::Kind::BindingHeld, false, gas, 0, 2},
                {3, ReplayEvent::Kind::ControlDown, false, gas, 1, 2},
                {9, ReplayEvent::Kind::AdLoaded, false, 2, -1, 7},
                {12, ReplayEvent::Kind::AdFailed, false, 1, 3, 9},
                {39, ReplayEvent::Kind::BindingFree, false, gas, 0, 30},
                {40, ReplayEvent::Kind::ControlClick, true, take, -100, 31}};
    r.poses = {{1.5f, -2.25f, 3.0f}, {-0.0f, 1e-30f, -179.5f}};
    r.outcome = "fuel";
    r.endSteps = 31;
    r.endPose = {12.5f, 3.25f, -1.0f};
    r.endBalance = 1250;
    r.startX = -4.5f;
    r.runUps = 1;
    return r;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const std::string bytes = ReplayFile::encode(sampleRun());
    std::string why;
    std::optional<ReplayRun> back = ReplayFile::decode(bytes, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(ReplayFile::encode(*back), bytes);
    EXPECT_EQ(back->frameMs, sampleRun().frameMs);
    EXPECT_EQ(back->names, sampleRun().names);
    ASSERT_EQ(back->events.size(), 7u);
    EXPECT_EQ(back->events[4].kind, ReplayEvent::Kind::AdFailed);
    EXPECT_EQ(back->events[4].code, 3);
    EXPECT_TRUE(back->events[6].between);
    EXPECT_EQ(back->frameTime(4), 0.333);
    // Forty frames of real time and seven events take a few hundred bytes.
    EXPECT_LT(bytes.size(), 400u);
}

// Cut anywhere, or with any one byte changed, a file is refused with one line.
TEST(ReplayFile, EveryCutAndEveryFlippedByteIsRefusedInOneLine) {
    const std::string bytes = ReplayFile::encode(sampleRun());
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::string why;
        EXPECT_FALSE(ReplayFile::decode(bytes.substr(0, n), why)) << n;
        EXPECT_FALSE(why.empty() || why.find('\n') != std::string::npos) << n << ": " << why;
        std::string flipped = bytes;
        flipped[n] = static_cast<char>(flipped[n] ^ 0x21);
        why.clear();
        EXPECT_FALSE(ReplayFile::decode(flipped, why)) << n;
        EXPECT_FALSE(why.empty()) << n;
    }
}

TEST(ReplayFile, AnotherVersionIsRefusedNamingBothVersions) {
    std::string bytes = ReplayFile::encode(sampleRun());
    bytes[4] = 9;
    std::string why;
    EXPECT_FALSE(ReplayFile::decode(bytes, why));
    EXPECT_EQ(why,
              "it is replay version 9; this game plays replay version " + std::to_string(kReplayVersion));
}

// Values out of range under a good checksum: the reader checks them, not only the checksum.
TEST(ReplayFile, OutOfRangeValuesAreRefused) {
    struct Case {
        const char* what;
        void (*spoil)(ReplayRun&);
        const char* says;
    } cases[] = {
        {"level", [](ReplayRun& r) { r.level = 13; }, "level 13 is out of range"},
        // Texts that go into the JSON report as they stand.
        {"truck", [](ReplayRun& r) { r.truck = "c\",\"x"; }, "its truck is not one of the game's"},
        {"outcome", [](ReplayRun& r) { r.outcome = "won\"}"; }, "its outcome is not one the game knows"},
        {"frame time", [](ReplayRun& r) { r.frameMs[5] = 900; }, "lasts 900 ms"},
        {"event kind", [](ReplayRun& r) { r.events[1].kind = ReplayEvent::Kind::Count; }, "unknown kind"},
        {"control", [](ReplayRun& r) { r.events[2].target = 7; }, "names no control"},
        {"late event", [](ReplayRun& r) { r.events[6].frame = 41; }, "after the last frame"},
        {"pose", [](ReplayRun& r) { r.poses[0].x = std::numeric_limits<float>::quiet_NaN(); },
         "not a number"},
        {"clock", [](ReplayRun& r) { r.gameTime = -1; }, "clocks are out of range"},
        {"steps", [](ReplayRun& r) { r.fixedSteps = 1u << 30; }, "run ahead of its clock"},
        {"frame step", [](ReplayRun& r) { r.frameStep = 5; }, "frame step is out of range"},
    };
    for (const Case& c : cases) {
        ReplayRun r = sampleRun();
        c.spoil(r);
        std::string why;
        EXPECT_FALSE(ReplayFile::decode(ReplayFile::encode(r), why)) << c.what;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    }
}

// A file that claims a million events in a few bytes is refused before anything is allocated for
// them; a file over the size limit is not even read in; a folder is not a replay.
TEST(ReplayFile, HostileAndOversizedFilesAreRefused) {
    ReplayRun r = sampleRun();
    r.events.clear();
    std::string bytes = ReplayFile::encode(r);
    std::string why;
    ASSERT_TRUE(ReplayFile::decode(bytes, why)) << why;
    // The event count sits where the events begin: find it by writing the run with one event.
    r.events.push_back(sampleRun().events[0]);
    const std::string one = ReplayFile::encode(r);
    size_t at = 0;
    while (at < bytes.size() && bytes[at] == one[at])
        ++at;
    // A million events (the varint 1000000) where there were none, under a checksum made good.
    std::string hostile = bytes.substr(0, at) + std::string("\xC0\x84\x3D", 3) + bytes.substr(at + 1);
    hostile.resize(hostile.size() - 4);
    const uint32_t crc = crc32(hostile);
    for (int k = 0; k < 4; ++k)
        hostile.push_back(static_cast<char>((crc >> (8 * k)) & 0xFF));
    EXPECT_FALSE(ReplayFile::decode(hostile, why));
    EXPECT_EQ(why, "it is cut short (in the events)");

    const hh::test::TempDir tmp;
    const std::filesystem::path& dir = tmp.path();
    const std::string big = (dir / "big.hhr").string();
    {
        std::ofstream out(big, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(kReplayMaxBytes) + 10);
        out.put('\0');
    }
    EXPECT_FALSE(ReplayFile::read(big, why));
    EXPECT_NE(why.find("too large"), std::string::npos) << why;
    EXPECT_FALSE(ReplayFile::read(dir.string(), why));
    EXPECT_NE(why.find("not a plain file"), std::string::npos) << why;
    EXPECT_FALSE(ReplayFile::read((dir / "none.hhr").string(), why));
    EXPECT_NE(why.find("does not exist"), std::string::npos) << why;
}

}  // namespace
