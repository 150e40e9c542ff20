#include "platform/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace hh {
namespace {
volatile std::sig_atomic_t g_caught = 0;

extern "C" void onQuitSignal(int signal) {
    g_caught = signal;
}
}  // namespace

void QuitSignals::install() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // The handler runs once; the next signal of the kind has its default effect.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int QuitSignals::caught() {
    return g_caught;
}

}  // namespace hh
