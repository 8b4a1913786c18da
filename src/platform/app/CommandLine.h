#pragma once
// The game's command line. Unknown flags and bad values are one-line errors
// (exit code 2); --help lists every flag.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}
struct ReplayHeader;

struct Size2 {
    int width = 0;
    int height = 0;
};

struct AppOptions {
    bool headless = false;
    bool noRender = false;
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
    /// The language of the texts for this run (TR, EN, PT, ES, DE, RU or FR); empty for the stored or
    /// the device's.
    std::string language;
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

/// The flags a game adds to the engine's own. The game keeps their values; the engine parses them
/// with its own, lists them in --help and refuses the play flags beside --replay.
struct CommandLineExtension {
    /// Adds the game's flags to the parser (CLI11's add_flag and add_option), before it parses.
    std::function<void(CLI::App&)> addFlags;
    /// The game's flags that change play: a replay takes them from its file, so --replay refuses them.
    std::vector<std::string> playFlags;
    /// Writes the game's play values into a recording's header, and takes them back from it for a replay.
    std::function<void(ReplayHeader&)> record;
    std::function<void(const ReplayHeader&)> replay;
};

struct ParseResult {
    /// Set when the program should stop now with this exit code (help shown, or an error).
    std::optional<int> exitCode;
    /// The one-line error or the help text to print.
    std::string message;
};

/// Parses argv into `options`, and the game's flags into what `extension` bound them to.
ParseResult ParseCommandLine(int argc, const char* const* argv, AppOptions& options,
                             const CommandLineExtension& extension = {});
