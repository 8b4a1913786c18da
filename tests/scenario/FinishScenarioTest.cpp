// The finish as a player sees it: the autopilot's won line carries the multiplier the kick earned,
// and the saved data then holds the profile's keys. On the shipped scene, a bigger ring flies
// further: a ring of typical size earns between X1.3 and X3.0 and a full ring reaches the far end.

#include <gtest/gtest.h>

#include <regex>

#include "gameplay/CharacterController.h"
#include "gameplay/GameManager.h"
#include "platform/app/Runtime.h"
#include "platform/core/Core.h"
#include "platform/data/PrefsStore.h"
#include "ring/CircleManager.h"
#include "scenario/GameRun.h"

namespace {

/// The multiplier of the autopilot's won line for `level`, or -1 when it did not win.
double WonMultiplier(int level, const std::filesystem::path& dir) {
    {
        Prefs prefs;
        prefs.Open(dir);
        prefs.SetInt("CurrentLevelIndex", level);
        prefs.Save();
    }
    const GameRun run =
        RunGame("--no-render --autoplay --seed 5 --fixed-dt 0.0166667 --prefs-dir " + dir.string());
    std::smatch match;
    const std::regex won("level " + std::to_string(level) +
                         ": won coins=\\d+ parts=\\d+ keys=\\d+ multiplier=([0-9.]+)");
    if (run.exitCode != 0 || !std::regex_search(run.out, match, won)) {
        ADD_FAILURE() << run.out << run.err;
        return -1.0;
    }
    return std::stod(match[1]);
}

/// The multiplier the shipped finish gives a ring of `halfParts` parts a side (and its pivot): the
/// runner is put just before level 1's finish line with that ring and rides over it.
double KickedMultiplier(int halfParts) {
    RuntimeOptions options;
    options.prefsDir = FreshDir("finish-reach");
    options.seed = 1;
    Runtime runtime;
    runtime.Open(options);
    runtime.LoadScene("game");
    Scene& scene = runtime.scene();
    runtime.Frames(2, 1.0f / 60.0f);
    GameManager* game = GameManager::Instance;
    CircleManager* ring = CircleManager::Instance;
    game->StartRun();
    ring->CollectObjects(halfParts);
    const GameObject* finish = scene.FindWithTag("Finish");
    EXPECT_NE(finish, nullptr);
    if (!finish) return 0.0;
    Transform* runner = scene.FindObjectOfType<CharacterController>()->transform();
    runner->SetPosition({0.0f, runner->position().y, finish->transform()->position().z - 1.0f});
    for (int frame = 0; frame < 60 * 40 && !game->LevelCompleteRequested; ++frame)
        runtime.Frame(1.0f / 60.0f);
    EXPECT_TRUE(game->LevelCompleteRequested) << halfParts << (game->IsGameOver ? " failed" : "");
    return game->RewardMultiplier;
}

}  // namespace

TEST(FinishScenario, ABiggerRingFliesFurtherAndAFullRingReachesTheFarEnd) {
    // A ring of typical size has 21 to 45 parts; a full ring has 59. Only a full ring uses up the row.
    const struct {
        int halfParts;
        bool typical;
    } rings[] = {{3, false}, {10, true}, {14, true}, {18, true}, {22, true}, {26, false}, {29, false}};
    double previous = 0.0;
    for (const auto& ring : rings) {
        SCOPED_TRACE(2 * ring.halfParts + 1);
        const double multiplier = KickedMultiplier(ring.halfParts);
        EXPECT_GE(multiplier, previous) << "a bigger ring flies at least as far";
        if (ring.typical) {
            EXPECT_GE(multiplier, 1.3);
            EXPECT_LE(multiplier, 3.0);
        }
        if (ring.halfParts < CircleManager::MaxHalfCount) {
            EXPECT_LT(multiplier, 2.85);
        }
        previous = multiplier;
    }
    EXPECT_NEAR(previous, 2.9, 1e-6) << "a full ring reaches the last cube";
}

TEST(FinishScenario, KickedRingEarnsATypicalMultiplierAndBonusLevelsPayOne) {
    const double kicked = WonMultiplier(3, FreshDir("finish-3"));
    EXPECT_GE(kicked, 1.3);
    EXPECT_LE(kicked, 3.0);
    EXPECT_EQ(WonMultiplier(5, FreshDir("finish-5")), 1.0);
}
