/*
 * Launches a second copy of the running program from what Linux reports under /proc/self, with the
 * same arguments. An environment variable inherited by the copy marks it as a restart, and start()
 * checks that mark before it looks up the path and launches. In an Emscripten build the page is
 * reloaded instead and the mark plays no part.
 */
#include "platform/services/SelfRestart.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/WebPage.h"
#endif

namespace hh {
namespace {
constexpr const char* kRestartedVariable = "HILLHAUL_RESTARTED";
}

std::string SelfRestart::executable() {
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the returned length bounds the string.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<size_t>(n));
}

std::vector<std::string> SelfRestart::arguments() {
    std::vector<std::string> out;
    auto text = readFile("/proc/self/cmdline", 1 << 20);
    if (!text) return out;
    // Each argument ends in a zero byte: "game\0-x\0" splits into "game" and "-x".
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\0', start);
        if (end == std::string::npos) end = text->size();
        out.push_back(text->substr(start, end - start));
        start = end + 1;
    }
    if (!out.empty()) out.erase(out.begin());  // the program's own name
    return out;
}

bool SelfRestart::restarted() {
    const char* v = std::getenv(kRestartedVariable);
    return v && *v;
}

bool SelfRestart::start(bool headless) {
    if (headless) {
        Log::write("Restart: not in a headless run");
        return false;
    }
#ifdef __EMSCRIPTEN__
    // A page starts again by reloading, once its stored files are out.
    WebPage::reload();
    return true;
#endif
    if (restarted()) {
        Log::write("Restart: this run is already a restart");
        return false;
    }
    std::string exe = executable();
    if (exe.empty()) {
        Log::write("Restart: the game's executable is unknown");
        return false;
    }
    // The copy inherits the mark, so it does not restart in turn.
    setenv(kRestartedVariable, "1", 1);
    // The mark stays set in this process too, so a later start() here is refused.
    return Application::startProgram(exe, arguments());
}

}  // namespace hh
