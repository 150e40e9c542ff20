// Hillhaul in a browser: the page's address gives the command-line options (`args`), and with
// `scenario=PATH` a scenario script from the same site runs in the page instead of the game.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/Frontend.h"
#include "app/ScenarioRunner.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/WebPage.h"

namespace {

// The page's stored folder, unless `--data-dir` names another.
constexpr const char* kPageDataFolder = "/hillhaul";

// A scenario comes from the page's own site: a relative path, never another site's address.
bool isSameSitePath(const std::string& path) {
    return !path.empty() && path.find("://") == std::string::npos && path.rfind("//", 0) != 0 &&
           path.find('\\') == std::string::npos && path.find(':') == std::string::npos;
}

void reportScenario(int passed, int failed) {
    std::string summary = std::to_string(passed) + " passed, " + std::to_string(failed) + " failed";
    hh::WebPage::setTitle(summary);
}

void runScenario(const std::string& path) {
    if (!isSameSitePath(path)) {
        std::cout << "FAIL 0: a scenario on this site, found \"" << path << "\"" << std::endl;
        std::cout << "0 passed, 1 failed" << std::endl;
        reportScenario(0, 1);
        return;
    }
    hh::WebPage::fetchText(path, [path](std::optional<std::string> script) {
        if (!script) {
            std::cout << "FAIL 0: a readable scenario file \"" << path << "\", cannot read it" << std::endl;
            std::cout << "0 passed, 1 failed" << std::endl;
            reportScenario(0, 1);
            return;
        }
        // Frames at the fixed step in game time, drawn on the page's canvas at the page's shape.
        hh::EngineConfig config;
        config.headless = true;
        auto* engine = new hh::Engine(config);
        auto frontend = hh::makeFrontend(*engine, hh::Presentation::Windowed).release();
        (void)frontend;  // lives as long as the page
        hh::ScenarioRunner runner(*engine);
        hh::ScenarioSummary s = runner.run(*script, std::cout);
        if (engine->activeScene()) hh::WebPage::showScene(engine->activeScene()->buildIndex());
        reportScenario(s.passed, s.failed);
    });
}

void startGame() {
    // The engine and its frontend live as long as the page: the browser calls the frames.
    auto* engine = new hh::Engine(hh::EngineConfig{});
    auto* frontend = hh::makeFrontend(*engine, hh::Presentation::Windowed).release();
    if (!frontend) {
        hh::WebPage::cannotStart("This browser cannot draw the game (it needs WebGL).");
        return;
    }
    engine->loadScene(0);
    frontend->run(*engine);
}

}  // namespace

int main() {
    std::vector<std::string> words{"hillhaul"};
    if (auto args = hh::WebPage::parameter("args"))
        for (auto& w : hh::WebPage::splitArguments(*args))
            words.push_back(std::move(w));
    if (auto url = hh::WebPage::parameter("remote-settings")) {
        words.push_back("--remote-settings");
        words.push_back(*url);
    }
    std::optional<std::string> scenario = hh::WebPage::parameter("scenario");

    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    std::string error;
    auto options = hh::parseOptions(static_cast<int>(argv.size()), argv.data(), error);
    if (!options) {
        std::cerr << "hillhaul: " << error << std::endl;
        if (scenario) {
            std::cout << "FAIL 0: options the game knows, " << error << std::endl;
            std::cout << "0 passed, 1 failed" << std::endl;
            reportScenario(0, 1);
        }
        return 0;
    }
    if (!options->dataDir) hh::DataFolder::set(kPageDataFolder);
    hh::applyCommonOptions(*options);
    // Nothing reads the save before the stored files are in.
    hh::WebPage::mountDataFolder(hh::DataFolder::path(), [scenario] {
        if (scenario)
            runScenario(*scenario);
        else
            startGame();
    });
    return 0;
}
