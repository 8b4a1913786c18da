// Levels in a row through the real screens, tapped by the autopilot as a player taps them: the level
// number advances by the wins (and by the failed levels a video skipped, or the chest screen's back
// button after a decline with three keys), a failed level is played again under its own number, and
// the coins grow by exactly what the won lines paid.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/data/PrefsStore.h"
#include "scenario/GameRun.h"
#include "scenario/LevelLine.h"

namespace {

const std::string kRun = "--no-render --seed 11 --fixed-dt 0.0166667 ";

std::vector<LevelLine> LevelLines(const std::string& out) {
    std::vector<LevelLine> lines;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);) {
        if (const auto parsed = ParseLevelLine(line)) {
            lines.push_back(*parsed);
        } else {
            ADD_FAILURE() << "not a level line: " << line;
        }
    }
    return lines;
}

struct LoopCase {
    const char* name;
    std::string autoplay;
    int firstLevel;
    int levels;
    /// The first level fails: the never-steering player on a level that needs a lean.
    bool failsFirst;
    /// Keys held at the start; with three after a win the decline leads through the chest screen.
    int keys = 0;
};

class ScreensLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(ScreensLoop, LevelsAdvanceByWinsAndCoinsByWhatTheLinesPaid) {
    const LoopCase c = GetParam();
    const auto dir = FreshDir(std::string("loop-") + c.name);
    {
        Prefs start;
        start.Open(dir);
        start.SetInt("Key", c.keys);
        start.Save();
    }
    const GameRun run = RunGame(kRun + c.autoplay + " --level " + std::to_string(c.firstLevel) +
                                " --levels " + std::to_string(c.levels) + " --prefs-dir " + dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<LevelLine> lines = LevelLines(run.out);
    ASSERT_EQ(static_cast<int>(lines.size()), c.levels) << run.out;
    EXPECT_EQ(lines.front().won, !c.failsFirst) << run.out;
    int level = c.firstLevel;
    int paid = 0;
    for (const LevelLine& line : lines) {
        EXPECT_EQ(line.level, level) << run.out;
        level = line.Next();
        paid += line.paid;
    }
    Prefs saved;
    saved.Open(dir);
    EXPECT_EQ(saved.GetInt("CurrentLevelIndex"), level);
    EXPECT_EQ(saved.GetInt("MONEY"), 1000 + paid);
    if (c.keys > 0) {
        // The first win led through the chest screen, where every key opened a box of at least 169
        // coins (a box may hold a skin instead, at most one a visit).
        EXPECT_GE(lines.front().paid, 2 * 169) << run.out;
        EXPECT_LT(saved.GetInt("Key"), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ScreensLoop,
    ::testing::Values(LoopCase{"decline", "--autoplay", 1, 2, false},
                      LoopCase{"claim", "--autoplay --claim", 1, 3, false},
                      LoopCase{"retry", "--autoplay idle", 3, 2, true},
                      LoopCase{"skip", "--autoplay idle --claim", 3, 2, true},
                      LoopCase{"chest", "--autoplay", 1, 2, false, 2},
                      LoopCase{"unpaidClaimThenChest", "--autoplay --claim --ads fail", 1, 2, false, 2}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST(ScreensLoopClaim, PaysTwiceWhatTheDeclinePays) {
    const auto declined = FreshDir("declined");
    const auto claimed = FreshDir("claimed");
    const GameRun plain = RunGame(kRun + "--autoplay --prefs-dir " + declined.string());
    const GameRun video = RunGame(kRun + "--autoplay --claim --prefs-dir " + claimed.string());
    const std::vector<LevelLine> a = LevelLines(plain.out);
    const std::vector<LevelLine> b = LevelLines(video.out);
    ASSERT_EQ(a.size(), 1u) << plain.out << plain.err;
    ASSERT_EQ(b.size(), 1u) << video.out << video.err;
    EXPECT_GT(a[0].paid, 0);
    EXPECT_EQ(b[0].paid, 2 * a[0].paid);
}

}  // namespace
