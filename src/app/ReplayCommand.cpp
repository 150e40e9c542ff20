// `hillhaul replay FILE`: a recorded mission played back in a window, with the normal camera and HUD
// and the playback bar; `--headless --json` plays it as fast as it can and prints what `hillhaul sim`
// prints for a run, with "diverged". Either way the run is checked at the end against the recording.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Commands.h"
#include "app/Frontend.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/ui/UiSystem.h"
#include "replay/ReplayBar.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "scenes/ReplayScreens.h"

namespace hh {
namespace {

int usage(const std::string& message) {
    std::fprintf(stderr, "hillhaul replay: %s\n", message.c_str());
    return 2;
}

int runReplay(const Options& options, const std::vector<std::string>& args) {
    std::string file, screenshot;
    bool json = false, headless = options.headless;
    int speed = 1;
    unsigned long long frames = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        const bool hasValue = i + 1 < args.size();
        if (w == "--json") {
            json = true;
        } else if (w == "--headless") {
            headless = true;
        } else if (w == "--speed" && hasValue) {
            speed = std::atoi(args[++i].c_str());
            if (speed != 1 && speed != 2 && speed != 4) return usage("--speed takes 1, 2 or 4");
        } else if (w == "--frames" && hasValue) {
            const std::string& v = args[++i];
            auto r = std::from_chars(v.data(), v.data() + v.size(), frames);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size())
                return usage("--frames takes a whole number");
        } else if (w == "--screenshot" && hasValue) {
            screenshot = args[++i];
        } else if (file.empty() && !w.starts_with("--")) {
            file = w;
        } else {
            return usage("unknown argument \"" + w + "\"");
        }
    }
    if (file.empty()) return usage("which replay? (hillhaul replay FILE [--headless] [--json])");
    std::string why;
    std::optional<ReplayRun> run = ReplayFile::read(file, why);
    if (!run) {
        std::fprintf(stderr, "hillhaul replay: %s\n", why.c_str());
        return 1;
    }
    EngineConfig config;
    config.headless = headless || options.offscreen;
    if (run->frameStep > 0) config.headlessFrameStep = run->frameStep;
    Engine engine(config);
    std::unique_ptr<Frontend> frontend;
    if (!headless) {
        frontend = makeFrontend(engine, options.offscreen ? Presentation::Offscreen : Presentation::Windowed);
        if (!frontend) return 1;
    }
    // The UI first, as in the run, then the player: a press made within a frame is played back right
    // after the UI's turn, where it came.
    engine.system<UiSystem>();
    ReplayPlayer& player = engine.system<ReplayPlayer>();
    if (!player.start(std::move(*run), why)) {
        std::fprintf(stderr, "hillhaul replay: %s: %s\n", file.c_str(), why.c_str());
        return 1;
    }
    if (headless) {
        player.playToEnd();
    } else {
        player.speed = speed;
        replays::buildBar(player, true);
        engine.frameDriver = &player;
        frontend->run(engine, frames);
        if (!screenshot.empty()) {
            std::string path = screenshot;
            if (path.front() != '/') path = (std::filesystem::current_path() / path).string();
            Application::captureScreenshot(path);
            engine.renderStill();
        }
    }
    const bool diverged = player.checked() && player.diverged();
    if (json && player.checked()) std::printf("%s\n", player.json().c_str());
    if (player.checked() && (!json || diverged))
        std::fprintf(json ? stderr : stdout, "%s\n", player.verdict().c_str());
    player.stop();
    return diverged ? 3 : 0;
}

CommandRegistration replay("replay",
                           "replay FILE [--headless] [--json] [--speed 1|2|4]   play a recorded mission back "
                           "(checked against the recording)",
                           runReplay);

}  // namespace
}  // namespace hh
