// The first-run drag hint, through the real binary and a saved-data folder of its own: it shows on
// the first level of a fresh folder until the player's first drag rolls the ring, is stored so that
// a second start goes without it, and comes back for a player who fails one level twice in a row.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scenario/GameRun.h"

namespace {

namespace fs = std::filesystem;

/// A tap on the menu that starts the run, then, with `drag`, a finger drawn sideways across the road.
fs::path Script(const fs::path& dir, bool drag) {
    std::string events = R"([{"t": 2.5, "type": "down", "x": 195, "y": 300},
                             {"t": 2.6, "type": "up", "x": 195, "y": 300})";
    if (drag) {
        events += R"(, {"t": 4.0, "type": "down", "x": 150, "y": 300},
                       {"t": 4.1, "type": "move", "x": 180, "y": 300},
                       {"t": 4.2, "type": "move", "x": 210, "y": 300},
                       {"t": 4.3, "type": "up", "x": 210, "y": 300})";
    }
    const fs::path path = dir / (drag ? "tap-and-drag.json" : "tap.json");
    std::ofstream(path) << events << "]";
    return path;
}

GameRun Play(const fs::path& prefs, const fs::path& script) {
    return RunGame("--no-render --window 390x844 --seed 1 --fixed-dt 0.0166667 --seconds 6 --prefs-dir " +
                   prefs.string() + " --input " + script.string());
}

}  // namespace

TEST(OnboardingScenario, TheDragHintShowsOnAFreshFolderUntilTheFirstDragAndNotOnASecondStart) {
    const fs::path dir = FreshDir("onboarding");
    const fs::path prefs = dir / "prefs";

    // A player who only taps: the hint shows and stays, and a start after that shows it again.
    const fs::path idle = dir / "idle";
    for (int start = 0; start < 2; ++start) {
        const GameRun run = Play(idle, Script(dir, false));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(CountLines(run.err, "drag hint: shown"), 1) << "start " << start;
        EXPECT_EQ(CountLines(run.err, "drag hint: answered"), 0);
    }

    const GameRun first = Play(prefs, Script(dir, true));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(CountLines(first.err, "drag hint: shown"), 1);
    EXPECT_EQ(CountLines(first.err, "drag hint: answered by a roll"), 1);

    const GameRun second = Play(prefs, Script(dir, false));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(CountLines(second.err, "drag hint: shown"), 0) << second.err;
    fs::remove_all(dir);
}

TEST(OnboardingScenario, TheHintComesBackAfterTwoFailsInARowOnOneLevel) {
    const fs::path dir = FreshDir("onboarding-fails");
    // The rails of level 3 fail a rider who never steers: the third try shows the hint, once.
    const GameRun run = RunGame(
        "--no-render --autoplay idle --level 3 --levels 3 --seed 1 --fixed-dt 0.0166667 "
        "--prefs-dir " +
        (dir / "prefs").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(CountLines(run.out, "level 3: failed"), 3) << run.out;
    EXPECT_EQ(CountLines(run.err, "drag hint: shown"), 1) << run.err;
    fs::remove_all(dir);
}
