// Runs a scenario script against the real game, headless: one command a line, `#` comments, texts in
// double quotes. Prints "FAIL <line>: <expected>, <found>" for each failure and ends with
// "N passed, M failed". Every command is a row of one table (name, usage, arity, handler); commands
// kept in other files (such as `expect save`) add their rows with a static registration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace hh {

class Engine;

struct ScenarioSummary {
    int passed = 0;
    int failed = 0;
};

// How many words follow a command's name: from `least` to `most`.
struct ScenarioArity {
    size_t least = 0;
    size_t most = 0;
    static constexpr ScenarioArity exactly(size_t n) { return {n, n}; }
    // For a value that may be split at its spaces (a JSON list, say).
    static constexpr ScenarioArity atLeast(size_t n) { return {n, SIZE_MAX}; }
};

// One command of the scenario language.
struct ScenarioCommand {
    // Given the engine and the words after the name, returns empty when the command was carried out
    // (or the expectation holds), otherwise "<expected>, <found>".
    using Args = std::span<const std::string>;
    using Handler = std::function<std::string(Engine& engine, Args args)>;
    // "wait", or "expect text" for a kind of expectation.
    std::string name;
    // The name and its arguments as the help and the arity errors show them: "wait S".
    std::string usage;
    // One line for the help: what the command does.
    std::string help;
    ScenarioArity arity;
    // Expectations are counted in "N passed"; other commands count only when they fail.
    bool expectation = false;
    Handler handler;
};

class ScenarioRunner {
public:
    explicit ScenarioRunner(Engine& engine) : engine_(engine) {}

    // Runs the script's text. When the first command is not `load`, scene 0 is loaded first, as the
    // game starts.
    ScenarioSummary run(const std::string& script, std::ostream& out);

    // Adds a row to the table (a row of the same name is replaced).
    static void addCommand(ScenarioCommand command);
    // The table, in the order the help lists it.
    static const std::vector<ScenarioCommand>& commands();
    // The table as help lines: "  USAGE   HELP", aligned.
    static std::string help();

    struct CommandRegistration {
        explicit CommandRegistration(ScenarioCommand command) { addCommand(std::move(command)); }
    };

    // Splits a line into words; a double-quoted text (with \" and \\ escapes) is one word. False on a
    // missing closing quote.
    static bool tokenize(const std::string& line, std::vector<std::string>& words);

private:
    Engine& engine_;
};

// Runs FILE with the given options' data folder; returns the exit code.
int runScenarioFile(const std::string& path, bool offscreen);

}  // namespace hh
