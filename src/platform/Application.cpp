/*
 * Connects the game to the system it runs on: links, other programs, network state, quitting and
 * screenshots. The browser build hands links and the network question to the page and starts no
 * programs; elsewhere openUrl() and startProgram() both go through spawn(), which does not wait
 * for the program. Screenshots are passed to a handler kept with the current engine, so a renderer
 * must install one before captureScreenshot() can do anything.
 */
#include "platform/Application.h"

#ifdef __EMSCRIPTEN__
#include "platform/WebPage.h"
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/Files.h"
#include "platform/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace hh {
namespace {
// The current engine's renderer installs it.
struct ScreenshotHandler {
    std::function<void(const std::string&, int)> take;
};
std::function<void(const std::string&, int)>& screenshotHandler() {
    return EngineContext::current().get<ScreenshotHandler>().take;
}

#ifndef __EMSCRIPTEN__

bool spawn(const std::string& path, const std::vector<std::string>& args, bool searchPath) {
    // The array only points into path and args, which must stay alive until the spawn call
    // returns; it has to end with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = searchPath ? posix_spawnp(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ)
                        : posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        // posix_spawn returns the error number itself and need not set errno, so rc is what gets
        // described.
        Log::write("Cannot start " + path + ": " + std::strerror(rc));
        return false;
    }
    // The game does not follow the program, but someone must collect its exit, or every link opened
    // would leave a finished process behind until the game quits.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the program has ended, so it is tried again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
#endif
}  // namespace

void Application::quit() {
    // Only asks the engine to quit, so the caller's code runs on; without an engine nothing
    // happens.
    if (Engine::hasCurrent()) Engine::current().requestQuit();
}

bool Application::isOpenableUrl(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (char c : url.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    if (url.substr(colon, 3) != "://" || url.size() <= colon + 3) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Application::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        Log::write("Refused to open a link that is not http or https: " + std::string(url.substr(0, 200)));
        return false;
    }
#ifdef __EMSCRIPTEN__
    // A new tab; the game's page keeps no hold on it.
    WebPage::openLink(std::string(url));
    return true;
#else
    // The link is one argument and no shell reads it, so characters such as & need no quoting.
    // True means the opener was started, not that a page was shown.
    return spawn("xdg-open", {std::string(url)}, true);
#endif
}

bool Application::canQuit() {
#ifdef __EMSCRIPTEN__
    return false;  // a page is closed by its browser
#else
    return true;
#endif
}

bool Application::startProgram(const std::string& path, const std::vector<std::string>& args) {
    if (path.empty()) {
        Log::write("Cannot start a program without a path");
        return false;
    }
#ifdef __EMSCRIPTEN__
    (void)args;
    Log::write("Cannot start " + path + ": a page starts no programs");
    return false;
#else
    // Unlike the link opener, the path is used as given, without a search through PATH.
    return spawn(path, args, false);
#endif
}

Reachability Application::reachability() {
#ifdef __EMSCRIPTEN__
    // The browser knows only whether the device has a connection at all.
    return WebPage::online() ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    Reachability r = Reachability::NotReachable;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface may have no address, so that is checked before the family is read; loopback
        // is skipped because it is up even on a device with no network.
        if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
        int family = a->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) {
            // One address is enough. The kind of link is not examined, so carrier data is never
            // reported here, and an address does not prove that the internet can be reached.
            r = Reachability::ViaLocalNetwork;
            break;
        }
    }
    freeifaddrs(list);
    return r;
#endif
}

std::string Application::screenshotPath(std::string_view name) {
    std::string file(name);
    // Only the file's own name counts: a dot in a folder name is not an extension.
    size_t base = file.rfind('/');
    base = base == std::string::npos ? 0 : base + 1;
    // For "v1.2/shot" the name starts at 5 and has no dot, so it becomes "v1.2/shot.png" in the
    // data folder; "/tmp/a.jpg" is returned unchanged.
    if (file.find('.', base) == std::string::npos) file += ".png";
    if (!file.empty() && file.front() == '/') return file;
    return DataFolder::path() + "/" + file;
}

void Application::captureScreenshot(std::string_view name, int scale) {
    if (!screenshotHandler()) {
        Log::write("No renderer: screenshot " + std::string(name) + " not taken");
        return;
    }
    DataFolder::ensureExists();
    screenshotHandler()(screenshotPath(name), scale < 1 ? 1 : scale);
}

void Application::setScreenshotHandler(std::function<void(const std::string&, int)> handler) {
    // Replaces the previous handler; an empty one makes later captures log a line and stop.
    screenshotHandler() = std::move(handler);
}

namespace {
// One switch for the whole process, unlike the screenshot handler, which belongs to an engine.
bool developerModeOn = false;
}  // namespace

bool Application::developerMode() {
    return developerModeOn;
}

void Application::setDeveloperMode(bool on) {
    developerModeOn = on;
}

}  // namespace hh
