// Starting the running game again: its own executable with the arguments it was started with.
#pragma once

#include <string>
#include <vector>

namespace hh {

class SelfRestart {
public:
    // The running executable and its arguments (from /proc/self); empty path when unknown.
    static std::string executable();
    static std::vector<std::string> arguments();
    // Whether this run was itself started by a restart (a restarted run does not restart again, so a
    // setting that asks for a restart cannot loop).
    static bool restarted();
    // Starts a copy of the game and returns whether it started. Refused in headless runs (a scripted
    // run that started copies of itself would never end) and in a run that was itself a restart.
    static bool start(bool headless);
};

}  // namespace hh
