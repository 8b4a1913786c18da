// Why a run fails, as the tilt check tells the game manager: one cause per way a road kind refuses
// the ring, which the failed screen turns into its line; and the count of fails in a row on one
// level that calls the drag hint back.

#include <gtest/gtest.h>

#include "gameplay/FailCause.h"
#include "ring/RingFixture.h"

namespace {

struct CauseCase {
    int road;
    float b;
    int left, right;
    FailCause cause;
    float stick = 0.0f;
};

class FailCauseTest : public RingFixture {};

TEST_F(FailCauseTest, EachMisfitOfTheTiltCheckNamesItsCause) {
    const CauseCase cases[] = {
        // Rolled past the horizontal with the half the ring rests on too short, either way.
        {1, 100.0f, 3, 29, FailCause::TooShortForTheRoll},
        {1, -100.0f, 29, 0, FailCause::TooShortForTheRoll},
        {2, -100.0f, 0, 0, FailCause::TooShortForTheRoll},
        {3, 82.0f, 0, 0, FailCause::TooShortForTheRoll},
        {5, -100.0f, 0, 0, FailCause::TooShortForTheRoll},
        {6, 100.0f, 3, 0, FailCause::TooShortForTheRoll},
        {7, -100.0f, 0, 0, FailCause::TooShortForTheRoll},
        // The wrong side of a half way.
        {2, 0.5f, 29, 29, FailCause::LeanLeft},
        {3, -0.5f, 29, 29, FailCause::LeanRight},
        // Not far enough onto a quarter.
        {7, -35.0f, 29, 29, FailCause::LeanFurtherLeft},
        {7, 20.0f, 29, 29, FailCause::LeanFurtherLeft},
        {6, 35.0f, 29, 29, FailCause::LeanFurtherRight},
        // Off the rails, either side of them.
        {4, 50.5f, 29, 29, FailCause::OntoTheRails, 30.0f},
        {4, 9.5f, 29, 29, FailCause::OntoTheRails, 30.0f},
        // An empty centre the far half cannot bridge.
        {5, 10.0f, 6, 29, FailCause::TooShortForTheGap},
        {5, -10.0f, 29, 6, FailCause::TooShortForTheGap},
    };
    StartGame();
    for (const CauseCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "road " << c.road << " b " << c.b << " L " << c.left << " R " << c.right);
        FreshRun();
        game->LastFailCause = FailCause::None;
        ring->RoadType = c.road;
        ring->LeftObjectsCount = c.left;
        ring->RightObjectsCount = c.right;
        ring->CurrentStickWayAngle = c.stick;
        Roll(c.b);
        ring->AngleControl();
        ASSERT_TRUE(game->IsGameOver);
        EXPECT_EQ(game->LastFailCause, c.cause);
        EXPECT_FALSE(FailPhraseKey(c.cause).empty());
    }
}

TEST_F(FailCauseTest, AForgivenMisfitLeavesTheLastCauseAndFailsInARowCountPerLevel) {
    StartGame();
    const auto failOn = [this](int level) {
        levels->CurrentLevelIndex = level;
        FreshRun();
        ring->RoadType = 2;
        Roll(40.0f);
        ring->AngleControl();
    };
    failOn(3);
    failOn(3);
    EXPECT_EQ(game->FailsInARow, 2);
    EXPECT_EQ(game->FailStreakLevel, 3);
    EXPECT_EQ(game->LastFailCause, FailCause::LeanLeft);

    // A combo forgives the misfit: no fail, nothing counted, the last cause kept.
    FreshRun();
    ring->ComboActive = true;
    ring->RoadType = 3;
    Roll(-40.0f);
    ring->AngleControl();
    ring->ComboActive = false;
    EXPECT_FALSE(game->IsGameOver);
    EXPECT_EQ(game->FailsInARow, 2);
    EXPECT_EQ(game->LastFailCause, FailCause::LeanLeft);

    failOn(4);
    EXPECT_EQ(game->FailsInARow, 1) << "another level starts the count anew";
    FreshRun();
    game->OnLevelSuccess();
    EXPECT_EQ(game->FailsInARow, 0) << "a win ends the streak";
}

}  // namespace
