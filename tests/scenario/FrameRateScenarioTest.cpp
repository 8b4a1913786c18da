// Play does not depend on the frame rate: the autopilot wins the designed levels at frame times that
// jump at random between 1/144 and 1/20 s, and one seeded run's finish pays the same at 1/30, 1/60
// and 1/144 s a frame.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "gameplay/LevelController.h"
#include "scenario/GameRun.h"
#include "scenario/LevelLine.h"

TEST(FrameRateScenario, AutopilotWinsEveryDesignedLevelAtJitteredFrameTimes) {
    const auto prefs = FreshDir("frame-jitter");
    const int levels = LevelController::DesignedLevels;
    const GameRun run = RunGame("--no-render --autoplay --level 1 --levels " + std::to_string(levels) +
                                " --seed 3 --frame-jitter 11 --prefs-dir " + prefs.string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // A failed level would be played again, and the row would stop short of the last level.
    std::istringstream lines(run.out);
    int expected = 1;
    for (std::string line; std::getline(lines, line);) {
        const std::optional<LevelLine> played = ParseLevelLine(line);
        if (!played) continue;
        EXPECT_TRUE(played->won && played->level == expected) << line;
        expected = played->level + 1;
    }
    EXPECT_EQ(expected, levels + 1) << run.out;
}

TEST(FrameRateScenario, OneSeededRunsFinishPaysTheSameAtEveryFrameTime) {
    // Level 7 from seed 1 paid 11 at 1/60 s and 22 at 1/30 s while the ride moved by the frame.
    std::string first;
    for (const char* frame : {"0.0333333", "0.0166667", "0.00694444"}) {
        SCOPED_TRACE(frame);
        const auto prefs = FreshDir("frame-time");
        const GameRun run = RunGame("--no-render --autoplay --level 7 --seed 1 --fixed-dt " +
                                    std::string(frame) + " --prefs-dir " + prefs.string());
        std::smatch match;
        // The line without its time, which counts the frames of the run.
        ASSERT_TRUE(std::regex_search(run.out, match, std::regex("level 7: won .*multiplier=[0-9.]+")))
            << run.out << run.err;
        const std::string paid = std::regex_replace(run.out, std::regex("time=[0-9.]+ "), "");
        if (first.empty()) first = paid;
        EXPECT_EQ(paid, first);
    }
}
