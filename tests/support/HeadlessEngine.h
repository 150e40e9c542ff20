// A headless engine for tests, in a private data folder: every process-wide state a test can
// inherit from the one before it (data folder, settings, log, input, random numbers, time scale) is
// reset here, in one place, before the test's engine starts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "TempDir.h"
#include "platform/Engine.h"

namespace hh::test {

inline EngineConfig headlessConfig() {
    EngineConfig c;
    c.headless = true;
    return c;
}

// A test's process state before its engines start: a fresh TempDir as the save and settings folder
// (named after `folderName`, else the running test), the settings read from it, the log empty and
// quiet, no input held and the random numbers seeded with `seed`. For tests that make and drop
// engines of their own; HeadlessEngine adds one.
class HeadlessState {
public:
    explicit HeadlessState(uint64_t seed = 7, std::string_view folderName = {});
    // Lets go of any input the test left held.
    ~HeadlessState();
    HeadlessState(const HeadlessState&) = delete;
    HeadlessState& operator=(const HeadlessState&) = delete;

    TempDir& dir() { return dir_; }

private:
    TempDir dir_;
};

class HeadlessEngine {
public:
    explicit HeadlessEngine(uint64_t seed = 7, EngineConfig config = headlessConfig(),
                            std::string_view folderName = {});
    // The engine goes first (its teardown may still write the save), then the folder.
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    Engine& engine() { return *engine_; }
    TempDir& dir() { return state_.dir(); }

    // A new engine over the same folder (what a restarted game finds on disk); the random numbers
    // go on where they were, or start again from `seed`.
    void restart();
    void restart(uint64_t seed);

    // Runs `n` frames of the headless step.
    void frames(int n);
    // Runs frames until `seconds` of unscaled time have passed (a paused game keeps running frames).
    void run(double seconds);

private:
    HeadlessState state_;
    EngineConfig config_;
    std::unique_ptr<Engine> engine_;
};

// A test whose fixture owns a HeadlessState, for tests that make their engines themselves.
class HeadlessStateTest : public ::testing::Test {
protected:
    explicit HeadlessStateTest(uint64_t seed = 7) : state_(seed) {}
    TempDir& dir() { return state_.dir(); }

    HeadlessState state_;
};

// A test whose fixture owns a HeadlessEngine, made before the fixture's own members so they may build
// objects in it.
class HeadlessEngineTest : public ::testing::Test {
protected:
    explicit HeadlessEngineTest(uint64_t seed = 7, EngineConfig config = headlessConfig())
        : headless_(seed, config) {}

    Engine& engine() { return headless_.engine(); }
    TempDir& dir() { return headless_.dir(); }
    void restart(uint64_t seed) { headless_.restart(seed); }
    void restart() { headless_.restart(); }
    void frames(int n) { headless_.frames(n); }
    void run(double seconds) { headless_.run(seconds); }

    HeadlessEngine headless_;
};

}  // namespace hh::test
