// The desktop's ways of ending a program (SIGTERM at a logout, SIGINT from Ctrl-C, SIGHUP when the
// terminal goes) taken as a quit: the running engine quits at its next frame, so every component's
// onApplicationQuit() runs (the game's quit-time save) before the program ends.
#pragma once

namespace hh {

class QuitSignals {
public:
    // Installs the handlers. A second signal of the same kind, while the quit is under way, ends
    // the program at once as it would have without them.
    static void install();
    // The signal that asked for the quit, or 0.
    static int caught();
};

}  // namespace hh
