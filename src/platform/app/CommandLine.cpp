/*
 * Turns argv into an AppOptions and a ParseResult that says whether to go on. Flags are declared
 * to CLI11 bound to a field of the options or to a local string, many with a validator that
 * refuses bad text before it is converted. Repeated flags are looked for ahead of the parse, while
 * the sizes and the autopilot's mode are worked out from the local strings after it. Problems with
 * the arguments come back as one line of text in the result, not as exceptions, and nothing is
 * printed here.
 */
#include "platform/app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string_view>

#include "platform/data/SceneLoader.h"

namespace {

// One side of a size: a whole number 1..16384, digits only. Read wide, so that a number past int's
// range is refused rather than wrapped (4294967297 would read as 1).
bool ParseSide(std::string_view text, int& out) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "720px", and a minus sign, which from_chars does
    // accept, falls to the lower bound. Empty text and numbers past 64 bits come back as an error
    // code.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 16384) return false;
    out = static_cast<int>(value);
    return true;
}

// "WxH" with both sides whole positive numbers up to 16384.
std::string ParseSize(const std::string& text, Size2& out) {
    // For "720x1280" the split is at index 3, giving "720" and "1280". With "720x1280x2" the
    // second side is "1280x2", which ParseSide refuses, and "720x" leaves an empty side, refused
    // as well.
    const std::size_t x = text.find_first_of("xX");
    int w = 0;
    int h = 0;
    if (x == std::string::npos || !ParseSide(std::string_view(text).substr(0, x), w) ||
        !ParseSide(std::string_view(text).substr(x + 1), h)) {
        return "expected WIDTHxHEIGHT, e.g. 720x1280, got \"" + text + "\"";
    }
    // Written only once both sides have passed, so a bad size leaves the caller's value alone.
    out = {w, h};
    return "";
}

// CLI11's Range lets NaN through (every comparison with it is false) and accepts "inf".
CLI::Validator FiniteRange(double min, double max) {
    // CLI11 takes an empty string from a validator as acceptance and any other text as the error.
    // Both bounds are inclusive and captured by value, because the lambda runs later, during the
    // parse.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            double value = 0.0;
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value < min ||
                value > max)
                return "expected a number from " + CLI::detail::to_string(min) + " to " +
                       CLI::detail::to_string(max) + ", got \"" + text + "\"";
            return {};
        },
        "FLOAT in [" + CLI::detail::to_string(min) + " - " + CLI::detail::to_string(max) + "]");
}

// Plain decimal digits only: CLI11 would otherwise say "Could not convert" without naming the range.
CLI::Validator SeedValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The limit of ten characters also keeps std::stoull from throwing: the largest text
            // let through, 9999999999, fits in 64 bits. The comparison below then refuses
            // 4294967296 and up.
            const bool digits = !text.empty() && text.size() <= 10 &&
                                text.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || std::stoull(text) > std::numeric_limits<uint32_t>::max())
                return "expected a whole number from 0 to 4294967295, got \"" + text + "\"";
            return {};
        },
        "UINT32");
}

// The same rule as a recorded session's scene, so that every session --record writes plays back.
CLI::Validator SceneNameValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (SceneLoader::IsSceneName(text)) return "";
            return "expected a scene name of " + SceneLoader::SceneNameRule() + ", got \"" + text + "\"";
        },
        "NAME");
}

// CLI11 reports a repeated flag as "At Most 1 required but received 2", naming no flag; the first
// flag given twice, or empty.
std::string RepeatedFlag(int argc, const char* const* argv) {
    // The views point into argv, which outlives the set, so no text is copied until a repeat is
    // returned.
    std::set<std::string_view> seen;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // A bare "--" ends the flags; what follows it is positional and may repeat.
        if (arg == "--") break;
        if (arg.rfind("--", 0) != 0) continue;
        // Cuts a value joined with "=", so "--seed=1 --seed=2" counts as "--seed" twice. Without
        // "=", find gives npos and the whole argument is kept.
        arg = arg.substr(0, arg.find('='));
        if (!seen.insert(arg).second) return std::string(arg);
    }
    return {};
}

// A replay takes from its file everything that changes play, and needs a folder of its own to save into.
void ExcludeFromReplay(CLI::App& app, CLI::Option* replay, CLI::Option* input) {
    // get_option throws for a name that was never added, so this must run after every flag listed
    // here is declared, and a renamed flag must be renamed here too.
    for (const char* flag : {"--record", "--autoplay", "--levels", "--claim", "--level", "--seconds",
                             "--seed", "--fixed-dt", "--frame-jitter", "--window", "--screen", "--ads",
                             "--quality", "--scene", "--assets", "--dump-prefs"})
        replay->excludes(app.get_option(flag));
    replay->excludes(input);
    replay->needs(app.get_option("--prefs-dir"));
}

}  // namespace

// An unset exitCode in the result means the run may go on. When it is set, the options may be
// partly filled, because fields are written as the parse proceeds, so the caller should not use
// them. An option whose flag is absent keeps the value it came in with, which is why the defaults
// live in AppOptions.
ParseResult ParseCommandLine(int argc, const char* const* argv, AppOptions& options) {
    CLI::App app{"Ringroll: roll the ring, keep the parts, kick them over the multiplier cubes."};
    app.name("ringroll");
    std::string window;
    std::string screen;
    app.add_flag("--headless", options.headless, "Render offscreen without a window (no display needed)");
    app.add_flag("--no-render", options.noRender, "Simulate headless without drawing anything");
    // CLI11 keeps references to this string and to the two sizes above, so they have to stay alive
    // until the parse is done. A bare --autoplay stores the default text "play", so an empty
    // string afterwards means that the flag was not given.
    std::string autoplay;
    app.add_option(
           "--autoplay", autoplay,
           "Let the autopilot play (\"idle\": tap to start and never steer; \"mix\": before each level "
           "choose from --seed to steer or idle, to claim or decline, and to shop after it); prints one line "
           "per level")
        ->expected(0, 1)
        ->default_str("play")
        ->check(CLI::IsMember({"play", "idle", "mix"}));
    app.add_option("--levels", options.levels,
                   "Levels the autopilot plays in a row through the result screens and the main menu "
                   "(default 1); a failed level is played again unless --claim skips it")
        ->check(CLI::Range(1, 100000));
    app.add_flag("--claim", options.claim,
                 "On the result screens the autopilot watches the video (CLAIM X2, or skipping a failed "
                 "level) instead of declining; see --ads");
    app.add_flag("--shop", options.shop,
                 "After each level the autopilot opens the store, unlocks a skin whenever it can pay for one "
                 "(watching the store's video once a visit when it cannot) and wears it; prints a line per "
                 "unlock and per chest visit");
    app.add_option("--level", options.level, "Start at this level (stored as the current level)")
        ->check(CLI::Range(1, 100000));
    app.add_option("--seconds", options.seconds, "Quit after this many seconds of game time")
        ->check(FiniteRange(0.0, 1.0e7));
    app.add_option("--seed", options.seed, "Seed for the random numbers")->check(SeedValidator());
    CLI::Option* fixedDt =
        app.add_option("--fixed-dt", options.fixedDt, "Make every frame exactly this many seconds long")
            ->check(FiniteRange(0.0001, 1.0));
    // Excludes --fixed-dt because both decide how long a frame lasts.
    app.add_option("--frame-jitter", options.frameJitter,
                   "Give each frame a time drawn at random from 1/144 to 1/20 s, from this seed (the same "
                   "times every run), as fast as they go")
        ->check(SeedValidator())
        ->excludes(fixedDt);
    app.add_option("--window", window, "Window size WxH in pixels (default 720x1280)");
    app.add_option("--screen", screen, "Screen size WxH the device reports");
    app.add_flag("--fullscreen", options.fullscreen, "Open the window full screen");
    app.add_flag("--vsync", options.vsync, "Wait for the display's vertical sync");
    app.add_flag("--mute", options.mute, "Sound and music off for this run (the settings are kept)");
    app.add_option("--prefs-dir", options.prefsDir, "Folder for saved progress (default: the system's)");
    app.add_flag("--dump-prefs", options.dumpPrefs,
                 "Print the saved progress as JSON (key, type, value) and exit; changes nothing");
    CLI::Option* input = app.add_option("--input", options.inputFile, "JSON file of scripted pointer events")
                             ->check(CLI::ExistingFile);
    app.add_option("--record", options.recordFile,
                   "Write the session (pointer input, frame times, seed, screen, starting saved data) to "
                   "this file for --replay");
    CLI::Option* replay =
        app.add_option("--replay", options.replayFile,
                       "Play a session written by --record frame for frame, into a new or empty --prefs-dir; "
                       "its file sets the seed, level, screen and every other option that changes play")
            ->check(CLI::ExistingFile);
    app.add_option("--screenshot", options.screenshot, "Write a PNG of a frame to this file");
    app.add_option("--screenshot-at", options.screenshotAt,
                   "Seconds of game time at which to take the screenshot")
        ->check(FiniteRange(0.0, 1.0e7));
    app.add_option("--ads", options.ads, "Outcome of rewarded videos: finish, skip, fail or unready")
        ->check(CLI::IsMember({"finish", "skip", "fail", "unready"}));
    // The field starts at -1, outside the accepted range, so an absent flag can be told from a
    // chosen level.
    app.add_option("--quality", options.quality,
                   "Quality level: 0 low, 1 high (default: chosen by the device)")
        ->check(CLI::Range(0, 1));
    app.add_option("--scene", options.scene, "Scene to load from assets/scene (default game)")
        ->check(SceneNameValidator());
    app.add_option("--assets", options.assets, "Designer-data folder to read instead of the game's own")
        ->check(CLI::ExistingDirectory);

    ExcludeFromReplay(app, replay, input);

    ParseResult result;
    // Comes before the parse so that this message, which names the flag, wins over CLI11's own. It
    // also wins over --help.
    if (const std::string repeated = RepeatedFlag(argc, argv); !repeated.empty()) {
        result.exitCode = 2;
        result.message = "ringroll: " + repeated + ": given more than once (see --help)";
        return result;
    }
    try {
        app.parse(argc, argv);
        // "play" sets only the first of these, while "idle" and "mix" each set it along with their
        // own.
        options.autoplay = !autoplay.empty();
        options.autoplayIdle = autoplay == "idle";
        options.autoplayMix = autoplay == "mix";
        std::string error;
        // ParseSize returns an empty string on success, so the assignment inside the condition
        // both parses and tests. The screen is looked at only if the window was fine, so the first
        // problem is the one reported.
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
        // CallForHelp derives from ParseError, so its handler has to stand first or help would be
        // reported as an error.
        result.exitCode = 0;
        result.message = app.help();
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        std::string what = e.what();
        // CLI11 may put line breaks in its text; they become spaces to keep the message on one
        // line.
        std::replace(what.begin(), what.end(), '\n', ' ');
        result.message = "ringroll: " + what + " (see --help)";
    }
    return result;
}
