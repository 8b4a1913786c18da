#include "platform/app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace {

// "WxH" with both sides whole positive numbers up to 16384.
std::string ParseSize(const std::string& text, Size2& out) {
    int w = 0;
    int h = 0;
    char x = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w <= 0 ||
        h <= 0 || w > 16384 || h > 16384) {
        return "expected WIDTHxHEIGHT, e.g. 720x1280, got \"" + text + "\"";
    }
    out = {w, h};
    return "";
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv, AppOptions& options) {
    CLI::App app{"Ringroll: roll the ring, keep the parts, kick them over the multiplier cubes."};
    app.name("ringroll");
    std::string window;
    std::string screen;
    app.add_flag("--headless", options.headless, "Render offscreen without a window (no display needed)");
    app.add_flag("--no-render", options.noRender, "Simulate headless without drawing anything");
    app.add_flag("--autoplay", options.autoplay, "Let the autopilot play; prints one line per level");
    app.add_option("--levels", options.levels, "Levels the autopilot plays (default 1)")
        ->check(CLI::Range(1, 100000));
    app.add_option("--seconds", options.seconds, "Quit after this many seconds of game time")
        ->check(CLI::Range(0.0, 1.0e7));
    app.add_option("--seed", options.seed, "Seed for the random numbers");
    app.add_option("--fixed-dt", options.fixedDt, "Make every frame exactly this many seconds long")
        ->check(CLI::Range(0.0001, 1.0));
    app.add_option("--window", window, "Window size WxH in pixels (default 720x1280)");
    app.add_option("--screen", screen, "Screen size WxH the device reports");
    app.add_flag("--fullscreen", options.fullscreen, "Open the window full screen");
    app.add_flag("--vsync", options.vsync, "Wait for the display's vertical sync");
    app.add_option("--prefs-dir", options.prefsDir, "Folder for saved progress (default: the system's)");
    app.add_option("--input", options.inputFile, "JSON file of scripted pointer events")
        ->check(CLI::ExistingFile);
    app.add_option("--screenshot", options.screenshot, "Write a PNG of a frame to this file");
    app.add_option("--screenshot-at", options.screenshotAt,
                   "Seconds of game time at which to take the screenshot")
        ->check(CLI::Range(0.0, 1.0e7));
    app.add_option("--ads", options.ads, "Outcome of rewarded videos: finish, skip, fail or unready")
        ->check(CLI::IsMember({"finish", "skip", "fail", "unready"}));
    app.add_option("--quality", options.quality,
                   "Quality level: 0 low, 1 high (default: chosen by the device)")
        ->check(CLI::Range(0, 1));
    app.add_option("--scene", options.scene, "Scene to load from assets/scene (default game)");

    ParseResult result;
    try {
        app.parse(argc, argv);
        std::string error;
        if (!window.empty() && !(error = ParseSize(window, options.window)).empty())
            error = "--window: " + error;
        if (error.empty() && !screen.empty()) {
            Size2 s;
            if (!(error = ParseSize(screen, s)).empty()) error = "--screen: " + error;
            options.screen = s;
        }
        if (!error.empty()) {
            result.exitCode = 2;
            result.message = "ringroll: " + error;
        }
    } catch (const CLI::CallForHelp&) {
        result.exitCode = 0;
        result.message = app.help();
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        std::string what = e.what();
        std::replace(what.begin(), what.end(), '\n', ' ');
        result.message = "ringroll: " + what + " (see --help)";
    }
    return result;
}
