#pragma once
// The game's command line. Unknown flags and bad values are one-line errors
// (exit code 2); --help lists every flag.

#include <cstdint>
#include <optional>
#include <string>

struct Size2 {
    int width = 0;
    int height = 0;
};

struct AppOptions {
    bool headless = false;
    bool noRender = false;
    bool autoplay = false;
    /// "--autoplay idle": the autopilot taps to start and never steers.
    bool autoplayIdle = false;
    /// "--autoplay mix": before each level the autopilot draws from --seed whether to steer or idle,
    /// whether to claim or decline, and whether to shop after it.
    bool autoplayMix = false;
    /// The autopilot watches the video on the result screens instead of declining.
    bool claim = false;
    /// Back on the main menu after each level, the autopilot shops in the store.
    bool shop = false;
    int levels = 1;
    /// The level to start at, stored as the current level before the scene starts.
    std::optional<int> level;
    std::optional<double> seconds;
    std::optional<uint32_t> seed;
    std::optional<double> fixedDt;
    /// Seed of the random frame times of --frame-jitter (each from 1/144 to 1/20 s).
    std::optional<uint32_t> frameJitter;
    Size2 window{720, 1280};
    std::optional<Size2> screen;
    bool fullscreen = false;
    bool vsync = false;
    /// Sound and music off for this run; the stored settings stay as they are.
    bool mute = false;
    std::string prefsDir;
    bool dumpPrefs = false;
    std::string inputFile;
    /// Write the session to this file as it is played (--record).
    std::string recordFile;
    /// Play a recorded session back (--replay); its file sets the options that change play.
    std::string replayFile;
    std::string screenshot;
    std::optional<double> screenshotAt;
    std::string ads = "finish";
    int quality = -1;
    std::string scene = "game";
    /// The designer-data folder (scene, templates, levels, materials); empty for the build's own.
    std::string assets;
};

struct ParseResult {
    /// Set when the program should stop now with this exit code (help shown, or an error).
    std::optional<int> exitCode;
    /// The one-line error or the help text to print.
    std::string message;
};

/// Parses argv into `options`.
ParseResult ParseCommandLine(int argc, const char* const* argv, AppOptions& options);
