#pragma once
// The one handler of SIGINT and SIGTERM: it only notes that the run was asked to stop, which the
// host's event pump and the app's frames read (installed so that it interrupts any wait, see
// QuitSignals.h). Whoever needs it installs it; the first install
// keeps the handlers it replaced and the last uninstall puts them back.

class Interrupt {
public:
    static void Install();
    static void Uninstall();
    /// True once a signal came after the first Install.
    static bool Requested();
};
