// Services of the application and the device: quitting, links, programs, network reachability and
// screenshots.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalNetwork };

class Application {
public:
    // Asks the running engine to quit: every component's onApplicationQuit() runs, then the frame
    // driver stops.
    static void quit();

    // Opens an http or https link with the desktop's opener, passed as one argument (never through a
    // shell). Any other scheme, or a link with spaces or control characters, is refused with a log
    // line. Returns whether the opener was started.
    static bool openUrl(std::string_view url);
    // The check openUrl applies.
    static bool isOpenableUrl(std::string_view url);
    // Whether the game may offer to quit: not in a browser, where the page is closed by its tab.
    static bool canQuit();

    // Starts a program file with the given arguments (an argument vector, never a shell). Returns
    // whether it was started.
    static bool startProgram(const std::string& path, const std::vector<std::string>& args = {});

    // The kind of connection the device has (not whether a server answers): a non-loopback
    // interface that is up with an address counts as the local network.
    static Reachability reachability();

    // Captures the frame rendered at the end of this frame to `name` in the data folder (".png" is
    // added when the name has no extension), scaled by a whole factor. Without a renderer it logs.
    static void captureScreenshot(std::string_view name, int scale = 1);
    // The renderer installs the handler that takes the capture (full path, scale).
    static void setScreenshotHandler(std::function<void(const std::string&, int)> handler);
    // The path a screenshot name resolves to.
    static std::string screenshotPath(std::string_view name);

    // Developer mode (the command line's --developer): the developers' shortcuts and hidden
    // counters work only while it is on. Off unless asked for.
    static bool developerMode();
    static void setDeveloperMode(bool on);
};

}  // namespace hh
