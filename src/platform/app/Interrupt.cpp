/*
 * Counts installs so that only the outermost Install and Uninstall swap the process's signal
 * handlers; the handler itself does nothing but set a flag, which Requested polls.
 */
#include "platform/app/Interrupt.h"

#include <csignal>

#include "platform/app/QuitSignals.h"

namespace {

volatile std::sig_atomic_t requested = 0;

void OnSignal(int) {
    requested = 1;
}

// How many installs are in force, and the handlers the first one replaced.
struct Installed {
    int depth = 0;
    void (*previousInt)(int) = SIG_DFL;
    void (*previousTerm)(int) = SIG_DFL;
};
Installed installed;

}  // namespace

void Interrupt::Install() {
    if (installed.depth++ > 0) return;
    // Cleared before the handlers go in, so a signal that arrives between the two installs is
    // kept.
    requested = 0;
    installed.previousInt = InstallInterruptingHandler(SIGINT, OnSignal);
    installed.previousTerm = InstallInterruptingHandler(SIGTERM, OnSignal);
}

void Interrupt::Uninstall() {
    if (installed.depth == 0 || --installed.depth > 0) return;
    std::signal(SIGINT, installed.previousInt);
    std::signal(SIGTERM, installed.previousTerm);
}

bool Interrupt::Requested() {
    return requested != 0;
}
