// `hillhaul gallery`: the UI gallery scene in a window, or with --headless / --offscreen for a fixed
// number of frames (default 2) and an optional screenshot of the last one.
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "app/Commands.h"
#include "app/Frontend.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace hh {
namespace {

constexpr int kGalleryScene = 100;

// Returns 2 for bad arguments, 1 when the frontend cannot be set up or the screenshot is not on
// disk afterwards, and otherwise the frontend's own code.
int runGallery(const Options& options, const std::vector<std::string>& args) {
    unsigned long long frames = 0;
    std::string screenshot;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--frames" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            std::string error;
            auto n = parseWholeNumber<unsigned long long>("--frames", v, 0, 100'000'000, error);
            if (!n) {
                std::fprintf(stderr, "hillhaul gallery: %s\n", error.c_str());
                return 2;
            }
            frames = *n;
        } else if (args[i] == "--screenshot" && i + 1 < args.size()) {
            screenshot = args[++i];
        } else {
            std::fprintf(stderr,
                         "hillhaul gallery: unknown argument \"%s\" (use --frames N, --screenshot FILE)\n",
                         args[i].c_str());
            return 2;
        }
    }
    bool fixedStep = options.headless || options.offscreen;
    // To Frontend::run a count of 0 means no limit, which would leave a fixed-step run going until
    // something quits the game. An explicit `--frames 0` also becomes 2 here, while in a window 0
    // keeps its meaning.
    if (fixedStep && frames == 0) frames = 2;
    EngineConfig config;
    config.headless = fixedStep;
    Engine engine(config);
    // Offscreen wins when both flags are given, since a plain headless run attaches no surface to
    // draw on.
    Presentation p = options.offscreen  ? Presentation::Offscreen
                     : options.headless ? Presentation::Headless
                                        : Presentation::Windowed;
    // Comes before loadScene so that the UI system, and the renderer where there is one, are
    // already on the engine when the scene loads.
    auto frontend = makeFrontend(engine, p, {options.vsync, options.fps});
    if (!frontend) return 1;
    engine.loadScene(kGalleryScene);
    int rc = frontend->run(engine, frames);
    if (!screenshot.empty()) {
        std::string path = screenshot;
        // A relative path is resolved against the current directory: "shots/a.png" run from /tmp
        // becomes "/tmp/shots/a.png". front() relies on the check above that the string is not
        // empty.
        if (path.front() != '/') path = (std::filesystem::current_path() / path).string();
        Application::captureScreenshot(path);
        // Success is judged by the file at the path screenshotPath gives, not by a result from the
        // capture call.
        if (!std::filesystem::exists(Application::screenshotPath(path))) {
            std::fprintf(stderr, "hillhaul gallery: no screenshot written to %s\n", path.c_str());
            return 1;
        }
    }
    return rc;
}

CommandRegistration registration("gallery", "gallery [--frames N] [--screenshot FILE]   the UI gallery scene",
                                 runGallery);

}  // namespace
}  // namespace hh
