#pragma once
// The application: reads the command line, opens the host (a window, an offscreen context, or
// nothing with --no-render) and the run (Runtime.h), loads the scene and paces its frames until it
// is told to stop.

#include <functional>

#include "platform/app/CommandLine.h"

class Scene;

class App {
public:
    /// Runs the game; returns the process exit code (2 for a bad command line,
    /// 1 when the game cannot start, e.g. on bad designer data).
    int Run(int argc, const char* const* argv);

    /// The engine's options of this run, once Run has read them.
    const AppOptions& options() const { return options_; }

    /// The game's own flags, parsed with the engine's.
    CommandLineExtension flags;
    /// Called with the saved data open, just before the scene loads (the game stores start-up choices).
    std::function<void()> beforeSceneLoad;
    /// Called once the scene is loaded, before the first frame (the game adds its drivers here).
    std::function<void(Scene&)> onSceneLoaded;
    /// Fills a scene of its own with what the first frame shows over the whole screen (the loading
    /// overlay), which is drawn and presented as soon as the window is open, before the scene loads.
    std::function<void(Scene&)> buildCover;

private:
    AppOptions options_;
};
