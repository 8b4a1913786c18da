/*
 * Installs a handler through sigaction and returns the one it replaced, or SIG_ERR when the system
 * refuses the change.
 */
#include "platform/app/QuitSignals.h"

#include <signal.h>

SignalHandler InstallInterruptingHandler(int signal, SignalHandler handler) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: that is the point.
    action.sa_flags = 0;
    struct sigaction previous {};
    if (::sigaction(signal, &action, &previous) != 0) return SIG_ERR;
    return previous.sa_handler;
}
