#include "app/ScenarioRunner.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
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

std::map<std::string, ExpectHandler>& expectations() {
    static std::map<std::string, ExpectHandler> e;
    return e;
}

bool parseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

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

}  // namespace

void ScenarioRunner::addExpectation(const std::string& kind, ExpectHandler handler) {
    expectations()[kind] = std::move(handler);
}

bool ScenarioRunner::tokenize(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (q == '"') {
                    closed = true;
                    break;
                } else {
                    word += q;
                }
            }
            if (!closed) return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

std::string ScenarioRunner::runFramesFor(double seconds, bool unscaled) {
    const Clock& c = engine_.clock;
    double start = unscaled ? c.unscaledTime : c.gameTime;
    double target = start + seconds - 1e-9;
    long long frames = 0;
    while ((unscaled ? c.unscaledTime : c.gameTime) < target) {
        if (engine_.quitRequested()) return "the game to keep running, it quit";
        if (!unscaled && c.timeScale <= 0 && frames > 0)
            return "game time to advance, it stands still (time scale 0; use realtime)";
        engine_.runHeadlessFrame();
        if (++frames > kMaxFrames) return "the wait to end, it ran " + std::to_string(kMaxFrames) + " frames";
    }
    return {};
}

std::string ScenarioRunner::execute(const std::vector<std::string>& w, bool& isExpectation) {
    const std::string& cmd = w[0];
    isExpectation = false;
    auto need = [&](size_t n, const char* usage) -> std::string {
        if (w.size() != n)
            return std::string("\"") + usage + "\", found \"" + cmd + "\" with " +
                   std::to_string(w.size() - 1) + " argument(s)";
        return {};
    };
    auto findObject = [&](const std::string& name, GameObject*& out) -> std::string {
        out = GameObject::find(name, FindInactive::yes);
        if (!out) return "object " + quote(name) + " in the loaded scenes, not found";
        return {};
    };

    if (cmd == "load") {
        if (auto e = need(2, "load N"); !e.empty()) return e;
        long long n;
        if (!parseInt(w[1], n)) return "a scene number, found " + quote(w[1]);
        // A number past the range of build indices names no scene (rather than wrapping onto one).
        if (n < INT_MIN || n > INT_MAX || !SceneCatalog::byIndex(static_cast<int>(n)))
            return "scene " + w[1] + " in the build, not found";
        engine_.loadScene(static_cast<int>(n));
        return {};
    }
    if (cmd == "wait" || cmd == "realtime") {
        if (auto e = need(2, cmd == "wait" ? "wait S" : "realtime S"); !e.empty()) return e;
        double s;
        if (!parseSeconds(w[1], s)) return "a number of seconds, found " + quote(w[1]);
        return runFramesFor(s, cmd == "realtime");
    }
    if (cmd == "frames") {
        if (auto e = need(2, "frames N"); !e.empty()) return e;
        long long n;
        if (!parseInt(w[1], n) || n < 0 || n > kMaxFrames) return "a frame count, found " + quote(w[1]);
        for (long long i = 0; i < n && !engine_.quitRequested(); ++i)
            engine_.runHeadlessFrame();
        return {};
    }
    if (cmd == "scene") {
        isExpectation = true;
        if (auto e = need(2, "scene N"); !e.empty()) return e;
        long long n;
        if (!parseInt(w[1], n)) return "a scene number, found " + quote(w[1]);
        Scene* s = engine_.activeScene();
        int found = s ? s->buildIndex() : -1;
        if (found != n) return "scene " + w[1] + ", found scene " + std::to_string(found);
        return {};
    }
    if (cmd == "key") {
        if (auto e = need(3, "key down|up|tap KEY"); !e.empty()) return e;
        Key k = keyFromName(w[2]);
        if (k == Key::Unknown) return "a key name, found " + quote(w[2]);
        if (w[1] == "down") {
            Input::queueKey(k, true);
        } else if (w[1] == "up") {
            Input::queueKey(k, false);
        } else if (w[1] == "tap") {
            Input::queueKey(k, true);
            engine_.runHeadlessFrame();
            Input::queueKey(k, false);
        } else {
            return "down, up or tap, found " + quote(w[1]);
        }
        return {};
    }
    if (cmd == "pad") {
        if (auto e = need(3, "pad down|up|tap BUTTON"); !e.empty()) return e;
        std::optional<GamepadButton> b;
        for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
            if (gamepadButtonName(static_cast<GamepadButton>(i)) == w[2]) b = static_cast<GamepadButton>(i);
        if (!b) return "a gamepad button (A, B, X, Y, Start, Back, LB, RB), found " + quote(w[2]);
        if (w[1] == "down" || w[1] == "up") {
            Input::queueGamepadButton(*b, w[1] == "down");
        } else if (w[1] == "tap") {
            Input::queueGamepadButton(*b, true);
            engine_.runHeadlessFrame();
            Input::queueGamepadButton(*b, false);
        } else {
            return "down, up or tap, found " + quote(w[1]);
        }
        return {};
    }
    if (cmd == "stick") {
        if (auto e = need(3, "stick LeftX|LeftY|LT|RT VALUE"); !e.empty()) return e;
        const std::pair<const char*, GamepadAxis> axes[] = {{"LeftX", GamepadAxis::LeftX},
                                                            {"LeftY", GamepadAxis::LeftY},
                                                            {"LT", GamepadAxis::TriggerLeft},
                                                            {"RT", GamepadAxis::TriggerRight}};
        std::optional<GamepadAxis> a;
        for (const auto& [name, axis] : axes)
            if (w[1] == name) a = axis;
        if (!a) return "a gamepad axis (LeftX, LeftY, LT, RT), found " + quote(w[1]);
        double v;
        auto r = std::from_chars(w[2].data(), w[2].data() + w[2].size(), v);
        if (r.ec != std::errc() || r.ptr != w[2].data() + w[2].size() || !(v >= -1 && v <= 1))
            return "a value from -1 to 1, found " + quote(w[2]);
        Input::queueGamepadAxis(*a, static_cast<float>(v));
        return {};
    }
    if (cmd == "click" || cmd == "press" || cmd == "release") {
        if (auto e = need(2, (cmd + " NAME").c_str()); !e.empty()) return e;
        GameObject* o;
        if (auto e = findObject(w[1], o); !e.empty()) return e;
        if (!engine_.automation) return "a UI layer to " + cmd + " " + quote(w[1]) + ", none is running";
        // As a player's click lands inside a frame, what its handlers destroy goes once they are done.
        std::string why;
        {
            Engine::DestroyHold hold(engine_);
            why = cmd == "click" ? engine_.automation->click(*o)
                                 : engine_.automation->press(*o, cmd == "press");
        }
        if (!why.empty()) return cmd + " on " + quote(w[1]) + ", " + why;
        return {};
    }
    if (cmd == "screenshot") {
        if (auto e = need(2, "screenshot FILE"); !e.empty()) return e;
        std::string path = w[1];
        if (path.empty() || path[0] != '/') path = (std::filesystem::current_path() / path).string();
        Application::captureScreenshot(path);
        if (!fileExists(Application::screenshotPath(path)))
            return "a screenshot in " + quote(path) + ", none was written (run with --offscreen)";
        return {};
    }
    if (cmd == "expect") {
        isExpectation = true;
        if (w.size() < 2) return "\"expect KIND ...\", found nothing to expect";
        const std::string& kind = w[1];
        if (kind == "log") {
            if (auto e = need(3, "expect log \"TEXT\""); !e.empty()) return e;
            if (!Log::contains(w[2])) return "a log line containing " + quote(w[2]) + ", none";
            return {};
        }
        if (kind == "text") {
            if (auto e = need(4, "expect text NAME \"TEXT\""); !e.empty()) return e;
            GameObject* o;
            if (auto e = findObject(w[2], o); !e.empty()) return e;
            Text* t = o->getComponent<Text>();
            if (!t) return "a text on " + quote(w[2]) + ", it has none";
            if (t->text != w[3]) return "text " + quote(w[3]) + ", found " + quote(t->text);
            return {};
        }
        if (kind == "visible" || kind == "interactable") {
            if (auto e = need(4, ("expect " + kind + " NAME true|false").c_str()); !e.empty()) return e;
            bool want;
            if (!parseBool(w[3], want)) return "true or false, found " + quote(w[3]);
            GameObject* o;
            if (auto e = findObject(w[2], o); !e.empty()) return e;
            std::optional<bool> got;
            if (kind == "visible") {
                if (engine_.automation) got = engine_.automation->visible(*o);
                if (!got) got = o->activeInHierarchy();
                // An object whose graphics are all switched off is not drawn, though it is active.
                if (*got) {
                    std::vector<Graphic*> graphics = o->getComponents<Graphic>();
                    if (!graphics.empty() && std::none_of(graphics.begin(), graphics.end(),
                                                          [](Graphic* g) { return g->enabled(); }))
                        got = false;
                }
            } else {
                if (!engine_.automation) return "a UI layer to ask, none is running";
                got = engine_.automation->interactable(*o);
                if (!got) return "a control on " + quote(w[2]) + ", it has none";
            }
            if (*got != want)
                return quote(w[2]) + " " + kind + " " + w[3] + ", found " + (*got ? "true" : "false");
            return {};
        }
        auto it = expectations().find(kind);
        if (it == expectations().end()) return "a known expectation, found " + quote(kind);
        std::vector<std::string> rest(w.begin() + 2, w.end());
        return it->second(rest);
    }
    return "a command, found unknown " + quote(cmd);
}

ScenarioSummary ScenarioRunner::run(const std::string& script, std::ostream& out) {
    ScenarioSummary summary;
    std::istringstream in(script);
    std::string line;
    int number = 0;
    bool first = true;
    std::vector<std::string> words;
    while (std::getline(in, line)) {
        ++number;
        if (!tokenize(line, words)) {
            out << "FAIL " << number << ": a closing quote, found none" << std::endl;
            ++summary.failed;
            continue;
        }
        if (words.empty()) continue;
        if (first) {
            first = false;
            if (words[0] != "load") engine_.loadScene(0);
        }
        bool isExpectation = false;
        std::string failure;
        try {
            failure = execute(words, isExpectation);
        } catch (const std::exception& e) {
            failure = "the command to run, it failed: " + std::string(e.what());
        }
        if (!failure.empty()) {
            out << "FAIL " << number << ": " << failure << std::endl;
            ++summary.failed;
        } else if (isExpectation) {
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
    auto frontend = makeFrontend(engine, offscreen ? Presentation::Offscreen : Presentation::Headless);
    if (!frontend) return 1;
    ScenarioRunner runner(engine);
    ScenarioSummary s = runner.run(*script, std::cout);
    return s.failed == 0 ? 0 : 1;
}

}  // namespace hh
