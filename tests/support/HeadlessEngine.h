// A headless engine for tests, in a private data folder: every process-wide state a test can
// inherit from the one before it (data folder, settings, log, input, random numbers, time scale) is
// reset here, in one place, before the engine starts.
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

class HeadlessEngine {
public:
    // The save and settings folder is a fresh TempDir named after `folderName` (else the running test).
    explicit HeadlessEngine(uint64_t seed = 7, EngineConfig config = headlessConfig(),
                            std::string_view folderName = {});
    // The engine goes first (its teardown may still write the save), then the folder.
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    Engine& engine() { return *engine_; }
    TempDir& dir() { return dir_; }

    // A new engine over the same folder (what a restarted game finds on disk); the random numbers
    // go on where they were, or start again from `seed`.
    void restart();
    void restart(uint64_t seed);

    // Runs `n` frames of the headless step.
    void frames(int n);
    // Runs frames until `seconds` of unscaled time have passed (a paused game keeps running frames).
    void run(double seconds);

private:
    TempDir dir_;
    EngineConfig config_;
    std::unique_ptr<Engine> engine_;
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
