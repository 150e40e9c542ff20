/*
 * Drives the game from a text script and tallies the outcome. The runner splits each line into
 * words, finds the command's row in a shared table, checks the number of arguments and calls the
 * row's handler. A handler returns an empty string when all went well and otherwise a text of the
 * form "expected, found", which becomes a FAIL line, and the script then goes on. Handlers that
 * need time to pass run headless frames themselves, so the game stands still between commands. The
 * function at the end builds the engine and front end around one such run and turns the tally into
 * an exit code.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UiAutomation.h"
#include "platform/ui/Text.h"

namespace hh {
namespace {

using Args = ScenarioCommand::Args;

// The whole word has to be a number: for "12x" from_chars stops at the x, so the end pointer check
// fails. An empty word, a leading plus sign or an overflowing value is refused too.
bool parseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// from_chars also accepts "inf" and "nan". The isfinite test refuses them, since an infinite wait
// would have no target time to reach.
bool parseSeconds(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out) && out >= 0;
}

std::string quote(const std::string& s) {
    return "\"" + s + "\"";
}

bool parseBool(const std::string& s, bool& out) {
    if (s == "true")
        out = true;
    else if (s == "false")
        out = false;
    else
        return false;
    return true;
}

// Longest run of frames a single command may take before it is called stuck.
constexpr long long kMaxFrames = 10'000'000;

// On failure `out` is null and the returned text is ready to be passed on, so callers return it
// before touching the pointer. Inactive objects are found as well.
std::string findObject(const std::string& name, GameObject*& out) {
    out = GameObject::find(name, FindInactive::yes);
    if (!out) return "object " + quote(name) + " in the loaded scenes, not found";
    return {};
}

std::string runFramesFor(Engine& engine, double seconds, bool unscaled) {
    const Clock& c = engine.clock;
    double start = unscaled ? c.unscaledTime : c.gameTime;
    // The small tolerance absorbs rounding in the summed frame times. Ten steps of 0.1 add up to
    // 0.9999999999999999, which without it would cost `wait 1` an extra frame. It also makes `wait
    // 0` run no frame at all.
    double target = start + seconds - 1e-9;
    long long frames = 0;
    while ((unscaled ? c.unscaledTime : c.gameTime) < target) {
        if (engine.quitRequested()) return "the game to keep running, it quit";
        // One frame is allowed to run first, as it may itself set the time scale going again.
        // After that, a stopped clock fails at once instead of spinning up to kMaxFrames.
        if (!unscaled && c.timeScale <= 0 && frames > 0)
            return "game time to advance, it stands still (time scale 0; use realtime)";
        engine.runHeadlessFrame();
        if (++frames > kMaxFrames) return "the wait to end, it ran " + std::to_string(kMaxFrames) + " frames";
    }
    return {};
}

std::string load(Engine& engine, Args a) {
    long long n;
    if (!parseInt(a[0], n)) return "a scene number, found " + quote(a[0]);
    // A number past the range of build indices names no scene (rather than wrapping onto one).
    if (n < INT_MIN || n > INT_MAX || !SceneCatalog::byIndex(static_cast<int>(n)))
        return "scene " + a[0] + " in the build, not found";
    // The range check above has to come before this cast, and the catalog lookup keeps unknown
    // scene numbers away from the engine.
    engine.loadScene(static_cast<int>(n));
    return {};
}

std::string waitFor(Engine& engine, Args a, bool unscaled) {
    double s;
    if (!parseSeconds(a[0], s)) return "a number of seconds, found " + quote(a[0]);
    return runFramesFor(engine, s, unscaled);
}

std::string frames(Engine& engine, Args a) {
    long long n;
    // Zero is accepted and runs nothing. The upper bound is the same one that ends a stuck wait.
    if (!parseInt(a[0], n) || n < 0 || n > kMaxFrames) return "a frame count, found " + quote(a[0]);
    // A quit ends the loop early and the command still succeeds, whereas runFramesFor reports a
    // quit as a failure.
    for (long long i = 0; i < n && !engine.quitRequested(); ++i)
        engine.runHeadlessFrame();
    return {};
}

std::string scene(Engine& engine, Args a) {
    long long n;
    if (!parseInt(a[0], n)) return "a scene number, found " + quote(a[0]);
    Scene* s = engine.activeScene();
    // With no active scene the number is -1, so the failure text reads "found scene -1".
    int found = s ? s->buildIndex() : -1;
    if (found != n) return "scene " + a[0] + ", found scene " + std::to_string(found);
    return {};
}

// `down`, `up` or `tap` (down, one frame, up) of a key or a pad button.
template <class Queue>
std::string upDownOrTap(Engine& engine, const std::string& how, Queue queue) {
    // `down` and `up` only queue the change. No frame runs here, so the game moves on with the
    // next command that runs frames.
    if (how == "down" || how == "up") {
        queue(how == "down");
    } else if (how == "tap") {
        queue(true);
        // The frame between the two events lets the game run once with the button held. The
        // release is queued after it and needs a later frame from the script.
        engine.runHeadlessFrame();
        queue(false);
    } else {
        return "down, up or tap, found " + quote(how);
    }
    return {};
}

std::string key(Engine& engine, Args a) {
    Key k = keyFromName(a[1]);
    if (k == Key::Unknown) return "a key name, found " + quote(a[1]);
    // The lambda fixes which key is meant, so upDownOrTap can serve keys and pad buttons alike and
    // deals only with down or up.
    return upDownOrTap(engine, a[0], [k](bool down) { Input::queueKey(k, down); });
}

// The pad's buttons by the names players know them by, as one text: "A, B, ..." or "A|B|...".
std::string padButtonNames(const char* between) {
    // Both the usage line and the error text of `pad` are built from this, so a new GamepadButton
    // value shows up in each without an edit.
    std::string names;
    for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
        names += (i ? between : "") + std::string(gamepadButtonName(static_cast<GamepadButton>(i)));
    return names;
}

std::string pad(Engine& engine, Args a) {
    std::optional<GamepadButton> b;
    // Names have to match exactly, including upper and lower case.
    for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
        if (gamepadButtonName(static_cast<GamepadButton>(i)) == a[1]) b = static_cast<GamepadButton>(i);
    if (!b) return "a gamepad button (" + padButtonNames(", ") + "), found " + quote(a[1]);
    return upDownOrTap(engine, a[0], [b](bool down) { Input::queueGamepadButton(*b, down); });
}

std::string stick(Engine&, Args a) {
    const std::pair<const char*, GamepadAxis> axes[] = {{"LeftX", GamepadAxis::LeftX},
                                                        {"LeftY", GamepadAxis::LeftY},
                                                        {"LT", GamepadAxis::TriggerLeft},
                                                        {"RT", GamepadAxis::TriggerRight}};
    std::optional<GamepadAxis> axis;
    for (const auto& [name, which] : axes)
        if (a[0] == name) axis = which;
    if (!axis) return "a gamepad axis (LeftX, LeftY, LT, RT), found " + quote(a[0]);
    double v;
    auto r = std::from_chars(a[1].data(), a[1].data() + a[1].size(), v);
    // The range test is written as a negation so that NaN is refused: both comparisons are false
    // for it, which makes the whole condition true. A value such as 1.5 is refused the same way.
    if (r.ec != std::errc() || r.ptr != a[1].data() + a[1].size() || !(v >= -1 && v <= 1))
        return "a value from -1 to 1, found " + quote(a[1]);
    // Nothing here returns the axis to rest, so a script that wants to let go sends the command
    // again with 0.
    Input::queueGamepadAxis(*axis, static_cast<float>(v));
    return {};
}

// `click`, `press` and `release`: the UI layer's pointer on a control.
std::string pointer(Engine& engine, Args a, const char* verb) {
    GameObject* o;
    if (auto e = findObject(a[0], o); !e.empty()) return e;
    if (!engine.automation)
        return std::string("a UI layer to ") + verb + " " + quote(a[0]) + ", none is running";
    // As a std::string the verb is compared by its text below. With the plain char pointer, ==
    // would compare addresses.
    const std::string how = verb;
    // As a player's click lands inside a frame, what its handlers destroy goes once they are done.
    std::string why;
    {
        // The inner braces end the hold right after the pointer call, before the result is looked
        // at.
        Engine::DestroyHold hold(engine);
        // `press` and `release` share one call and differ only in the flag: true for pointer down,
        // false for pointer up.
        why = how == "click" ? engine.automation->click(*o) : engine.automation->press(*o, how == "press");
    }
    if (!why.empty()) return how + " on " + quote(a[0]) + ", " + why;
    return {};
}

std::string screenshot(Engine&, Args a) {
    std::string path = a[0];
    // A relative path is taken from the working directory: "shots/a.png" run from /tmp becomes
    // "/tmp/shots/a.png".
    if (path.empty() || path[0] != '/') path = (std::filesystem::current_path() / path).string();
    Application::captureScreenshot(path);
    // The capture call hands nothing back here, so success is judged by whether the file exists at
    // the path that screenshotPath gives for it.
    if (!fileExists(Application::screenshotPath(path)))
        return "a screenshot in " + quote(path) + ", none was written (run with --offscreen)";
    return {};
}

std::string expectLog(Engine&, Args a) {
    if (!Log::contains(a[0])) return "a log line containing " + quote(a[0]) + ", none";
    return {};
}

std::string expectText(Engine&, Args a) {
    GameObject* o;
    if (auto e = findObject(a[0], o); !e.empty()) return e;
    Text* t = o->getComponent<Text>();
    if (!t) return "a text on " + quote(a[0]) + ", it has none";
    // The comparison is exact, so case, spaces and markup tags in the script have to match the
    // component's text.
    if (t->text != a[1]) return "text " + quote(a[1]) + ", found " + quote(t->text);
    return {};
}

// `expect visible` and `expect interactable`: a yes or no about the object NAME, against true|false.
// `read` gives the object's answer, or says why it has none.
template <class Read>
std::string expectFlag(Args a, const char* kind, Read read) {
    bool want;
    if (!parseBool(a[1], want)) return "true or false, found " + quote(a[1]);
    GameObject* o;
    if (auto e = findObject(a[0], o); !e.empty()) return e;
    bool got = false;
    // A reason from `read` fails the line whichever answer was wanted. `expect interactable NAME
    // false` on an object without a control is therefore a failure, not a pass.
    if (auto why = read(*o, got); !why.empty()) return why;
    if (got != want) return quote(a[0]) + " " + kind + " " + a[1] + ", found " + (got ? "true" : "false");
    return {};
}

std::string expectVisible(Engine& engine, Args a) {
    return expectFlag(a, "visible", [&engine](GameObject& o, bool& got) {
        std::optional<bool> drawn;
        if (engine.automation) drawn = engine.automation->visible(o);
        // `drawn` stays empty when no UI layer runs or when it has no answer for this object. The
        // active state in the hierarchy then decides.
        got = drawn.value_or(o.activeInHierarchy());
        // An object whose graphics are all switched off is not drawn, though it is active.
        if (got) {
            std::vector<Graphic*> graphics = o.getComponents<Graphic>();
            // none_of is true for an empty list, so without the emptiness test an object with no
            // graphics would be reported as not drawn.
            if (!graphics.empty() &&
                std::none_of(graphics.begin(), graphics.end(), [](Graphic* g) { return g->enabled(); }))
                got = false;
        }
        return std::string();
    });
}

std::string expectInteractable(Engine& engine, Args a) {
    return expectFlag(a, "interactable", [&engine, &a](GameObject& o, bool& got) {
        if (!engine.automation) return std::string("a UI layer to ask, none is running");
        std::optional<bool> takes = engine.automation->interactable(o);
        if (!takes) return "a control on " + quote(a[0]) + ", it has none";
        got = *takes;
        return std::string();
    });
}

std::vector<ScenarioCommand> builtInCommands() {
    using A = ScenarioArity;
    // The values in each row follow the member order of ScenarioCommand: name, usage, help, arity,
    // expectation, handler. Commands that share a handler, such as `wait` and `realtime`, bind
    // their difference in a small lambda.
    return {
        {"load", "load N", "load scene N at once", A::exactly(1), false, load},
        {"wait", "wait S", "run frames until S seconds of game time have passed", A::exactly(1), false,
         [](Engine& e, Args a) { return waitFor(e, a, false); }},
        {"frames", "frames N", "run N frames", A::exactly(1), false, frames},
        {"realtime", "realtime S", "run frames for S seconds of unscaled time (for paused states)",
         A::exactly(1), false, [](Engine& e, Args a) { return waitFor(e, a, true); }},
        {"scene", "scene N", "expect the active scene's build index to be N", A::exactly(1), true, scene},
        {"click", "click NAME", "press and release the visible, interactable control NAME", A::exactly(1),
         false, [](Engine& e, Args a) { return pointer(e, a, "click"); }},
        {"press", "press NAME", "pointer down on NAME (hold controls)", A::exactly(1), false,
         [](Engine& e, Args a) { return pointer(e, a, "press"); }},
        {"release", "release NAME", "pointer up on NAME", A::exactly(1), false,
         [](Engine& e, Args a) { return pointer(e, a, "release"); }},
        {"key", "key down|up|tap KEY",
         "a keyboard key (letters, digits, Left, Right, Up, Down, Space, Escape)", A::exactly(2), false, key},
        {"pad", "pad down|up|tap " + padButtonNames("|"), "a gamepad button", A::exactly(2), false, pad},
        {"stick", "stick LeftX|LeftY|LT|RT VALUE", "a gamepad stick or trigger held at VALUE (-1 to 1)",
         A::exactly(2), false, stick},
        {"screenshot", "screenshot FILE", "write the current frame as PNG (with --offscreen)", A::exactly(1),
         false, screenshot},
        {"expect text", "expect text NAME \"TEXT\"", "the text shown by NAME, tags included, equals TEXT",
         A::exactly(2), true, expectText},
        {"expect visible", "expect visible NAME true|false", "whether NAME is drawn", A::exactly(2), true,
         expectVisible},
        {"expect interactable", "expect interactable NAME true|false", "whether the control NAME takes input",
         A::exactly(2), true, expectInteractable},
        {"expect log", "expect log \"TEXT\"", "a debug-log line written since the start contains TEXT",
         A::exactly(1), true, expectLog},
    };
}

std::vector<ScenarioCommand>& table() {
    // Built on first use, because registrations in other source files call addCommand during
    // static initialization, in an order between files that is not fixed. This way the built-in
    // rows are in place before the first of them is added.
    static std::vector<ScenarioCommand> t = builtInCommands();
    return t;
}

// The pointer leads into the table's vector, so it must not be kept across an addCommand, which
// may move the rows.
const ScenarioCommand* findCommand(const std::string& name) {
    for (const ScenarioCommand& c : table())
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

void ScenarioRunner::addCommand(ScenarioCommand command) {
    for (ScenarioCommand& c : table())
        if (c.name == command.name) {
            // Overwriting in place keeps the row's position in the help.
            c = std::move(command);
            return;
        }
    table().push_back(std::move(command));
}

const std::vector<ScenarioCommand>& ScenarioRunner::commands() {
    return table();
}

std::string ScenarioRunner::help() {
    // Usages in a column of their own; a longer one puts its help on the line below.
    constexpr size_t kColumn = 34;
    std::string out;
    for (const ScenarioCommand& c : table()) {
        out += "  " + c.usage;
        // The 2 is the indent. "wait S" has 6 characters, so 26 spaces follow and the help starts
        // at column 34. A usage of 32 characters or more would leave no gap and wraps instead.
        if (c.usage.size() + 2 < kColumn)
            out += std::string(kColumn - c.usage.size() - 2, ' ');
        else
            out += "\n" + std::string(kColumn, ' ');
        out += c.help + "\n";
    }
    return out;
}

bool ScenarioRunner::tokenize(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // Carriage returns count as blanks, so scripts with Windows line endings split the same
        // way.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A comment starts only where a word could start. In `a#b` the sign stays part of the
        // word, as it does inside quotes.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                // Only an escaped quote or backslash is shortened. Any other backslash stays as
                // typed, so "a\n" keeps both characters.
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (q == '"') {
                    closed = true;
                    break;
                } else {
                    word += q;
                }
            }
            // `words` may already hold the words before the open quote, so callers should not use
            // it after a false return.
            if (!closed) return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        // An empty pair of quotes still adds a word, which lets a script expect an empty text.
        words.push_back(std::move(word));
    }
    return true;
}

namespace {

// Looks the line's command up and runs it: empty on success, otherwise the failure text.
// `isExpectation` tells whether the line counts as an expectation.
std::string execute(Engine& engine, const std::vector<std::string>& w, bool& isExpectation) {
    // `w` must hold at least one word; run skips empty lines before calling this.
    const ScenarioCommand* command = nullptr;
    size_t nameWords = 1;
    if (w[0] == "expect") {
        isExpectation = true;
        if (w.size() < 2) return "\"expect KIND ...\", found nothing to expect";
        // Expectations are stored under two words joined by one space, so `expect text` finds the
        // row named "expect text".
        command = findCommand("expect " + w[1]);
        if (!command) return "a known expectation, found " + quote(w[1]);
        nameWords = 2;
    } else {
        command = findCommand(w[0]);
        if (!command) return "a command, found unknown " + quote(w[0]);
    }
    isExpectation = command->expectation;
    // A view into `w` without the name: `expect text Score "10"` has four words and leaves two
    // arguments. It is valid only as long as `w` is unchanged.
    Args args(w.data() + nameWords, w.size() - nameWords);
    // Handlers index their arguments without checking the count, so this test has to come before
    // the call.
    if (args.size() < command->arity.least || args.size() > command->arity.most)
        return quote(command->usage) + ", found " + quote(command->name) + " with " +
               std::to_string(args.size()) + " argument(s)";
    return command->handler(engine, args);
}

}  // namespace

ScenarioSummary ScenarioRunner::run(const std::string& script, std::ostream& out) {
    ScenarioSummary summary;
    std::istringstream in(script);
    std::string line;
    int number = 0;
    bool first = true;
    std::vector<std::string> words;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in a FAIL line matches the line
        // in the script.
        ++number;
        if (!tokenize(line, words)) {
            out << "FAIL " << number << ": a closing quote, found none" << std::endl;
            ++summary.failed;
            continue;
        }
        if (words.empty()) continue;
        if (first) {
            first = false;
            // Blank lines and lines with an open quote do not count as the first command, as both
            // are passed over before this point.
            if (words[0] != "load") engine_.loadScene(0);
        }
        bool isExpectation = false;
        std::string failure;
        try {
            failure = execute(engine_, words, isExpectation);
        } catch (const std::exception& e) {
            // A standard exception becomes an ordinary failure of its line, so the remaining lines
            // still run and the totals are still printed.
            failure = "the command to run, it failed: " + std::string(e.what());
        }
        if (!failure.empty()) {
            out << "FAIL " << number << ": " << failure << std::endl;
            ++summary.failed;
        } else if (isExpectation) {
            // Only expectations that hold are counted as passed, while a failure of any kind of
            // command was counted above.
            ++summary.passed;
        }
    }
    out << summary.passed << " passed, " << summary.failed << " failed" << std::endl;
    return summary;
}

}  // namespace hh

#include <fstream>

#include "app/Frontend.h"

namespace hh {

int runScenarioFile(const std::string& path, bool offscreen) {
    // A script is a few hundred lines; a longer file is no script.
    constexpr size_t kMaxScriptBytes = 1 << 20;
    std::string why;
    auto script = readFile(path, kMaxScriptBytes, &why);
    if (!script) {
        std::cout << "FAIL 0: a readable scenario file " << quote(path) << ", " << why << std::endl;
        std::cout << "0 passed, 1 failed" << std::endl;
        return 1;
    }
    EngineConfig config;
    config.headless = true;
    Engine engine(config);
    // The front end is declared after the engine it is given and is therefore destroyed before it.
    // It has to stay alive for the whole run, though nothing below names it again.
    auto frontend = makeFrontend(engine, offscreen ? Presentation::Offscreen : Presentation::Headless);
    if (!frontend) return 1;
    ScenarioRunner runner(engine);
    ScenarioSummary s = runner.run(*script, std::cout);
    // Only failures decide the exit code, so a script without a single expectation returns 0 when
    // its commands succeed.
    return s.failed == 0 ? 0 : 1;
}

}  // namespace hh
