#pragma once
// The application: parses the command line, opens the host (a window, an
// offscreen context, or nothing with --no-render), wires the engine systems into
// the frame loop, loads the scene and runs frames until it is told to stop.

#include <functional>

#include "platform/app/CommandLine.h"

class Scene;

class App {
public:
    /// Runs the game; returns the process exit code (2 for a bad command line,
    /// 1 when the game cannot start, e.g. on bad designer data).
    int Run(int argc, const char* const* argv);

    /// The options of the running app.
    static const AppOptions& options() { return options_; }

    /// Called with the saved data open, just before the scene loads (the game stores start-up choices).
    std::function<void()> beforeSceneLoad;
    /// Called once the scene is loaded, before the first frame (the game adds its drivers here).
    std::function<void(Scene&)> onSceneLoaded;
    /// Fills a scene of its own with what the first frame shows over the whole screen (the loading
    /// overlay), which is drawn and presented as soon as the window is open, before the scene loads.
    std::function<void(Scene&)> buildCover;

private:
    static inline AppOptions options_;
};
