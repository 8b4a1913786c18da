// The pilot that steers as a person does: a seed replays the same player, and different seeds play
// like different people, some winning a hard level the perfect pilot always wins and some failing it.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "scenario/GameRun.h"
#include "scenario/LevelLine.h"

namespace {

/// The level line of one run of `level` by `pilot` with `seed`.
std::string LevelResult(const std::string& pilot, int level, int seed) {
    const auto dir = FreshDir("human-" + pilot + "-" + std::to_string(seed));
    const GameRun run =
        RunGame("--no-render --autoplay " + pilot + " --level " + std::to_string(level) + " --seed " +
                std::to_string(seed) + " --fixed-dt 0.0166667 --prefs-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out.substr(0, run.out.find('\n'));
}

}  // namespace

TEST(HumanPilotScenario, ASeedReplaysThePlayerAndSeedsPlayLikeDifferentPeople) {
    // The last non-bonus level, which the curve has a person win about half the time.
    constexpr int hard = 28;
    const std::optional<LevelLine> perfect = ParseLevelLine(LevelResult("play", hard, 1));
    ASSERT_TRUE(perfect);
    EXPECT_TRUE(perfect->won);
    std::set<bool> outcomes;
    for (int seed = 1; seed <= 8; ++seed) {
        const std::string line = LevelResult("human", hard, seed);
        EXPECT_EQ(LevelResult("human", hard, seed), line) << "seed " << seed;
        const std::optional<LevelLine> parsed = ParseLevelLine(line);
        ASSERT_TRUE(parsed) << line;
        outcomes.insert(parsed->won);
    }
    EXPECT_EQ(outcomes.size(), 2u) << "eight people all won, or all failed";
}
