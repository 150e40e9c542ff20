// Runs a scenario script against the real game, headless: one command a line, `#` comments, texts in
// double quotes. Prints "FAIL <line>: <expected>, <found>" for each failure and ends with
// "N passed, M failed". Extra `expect` kinds (such as `expect save`) register themselves.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace hh {

class Engine;

struct ScenarioSummary {
    int passed = 0;
    int failed = 0;
};

// An `expect KIND ...` handler: given the words after KIND, returns empty when the expectation holds,
// otherwise "<expected>, <found>".
using ExpectHandler = std::function<std::string(const std::vector<std::string>& words)>;

class ScenarioRunner {
public:
    explicit ScenarioRunner(Engine& engine) : engine_(engine) {}

    // Runs the script's text. When the first command is not `load`, scene 0 is loaded first, as the
    // game starts.
    ScenarioSummary run(const std::string& script, std::ostream& out);

    static void addExpectation(const std::string& kind, ExpectHandler handler);

    struct ExpectRegistration {
        ExpectRegistration(const std::string& kind, ExpectHandler handler) {
            addExpectation(kind, std::move(handler));
        }
    };

    // Splits a line into words; a double-quoted text (with \" and \\ escapes) is one word. False on a
    // missing closing quote.
    static bool tokenize(const std::string& line, std::vector<std::string>& words);

private:
    // Returns empty on success, otherwise the failure text.
    std::string execute(const std::vector<std::string>& words, bool& isExpectation);
    std::string runFramesFor(double seconds, bool unscaled);

    Engine& engine_;
};

// Runs FILE with the given options' data folder; returns the exit code.
int runScenarioFile(const std::string& path, bool offscreen);

}  // namespace hh
