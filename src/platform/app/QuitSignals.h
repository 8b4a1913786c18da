#pragma once
// The quit signals (SIGINT, SIGTERM) only raise a flag the frame loop reads. They are installed
// without restarting interrupted calls, so a call that waits (an open, a read, a sleep) returns at
// the signal and the game reaches the flag from any wait instead of carrying on waiting.

using SignalHandler = void (*)(int);

/// Installs `handler` for `signal` as above; gives the handler it replaces.
SignalHandler InstallInterruptingHandler(int signal, SignalHandler handler);
