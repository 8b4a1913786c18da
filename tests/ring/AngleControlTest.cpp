/*
 * Sets a roll, a road type and the lengths of the two halves, runs the ring's tilt check and reads
 * the verdict from the game-over flag, the trail state and the animator's Flying flag. The table
 * and combo tests call the check directly, while a third test lets the frame loop run it.
 * StartGame comes first, then FreshRun, and only then are the ring's fields written by hand. The
 * last test leaves tilt aside and maps trail status numbers to the trail objects they show.
 */
#include "ring/RingFixture.h"

namespace {

// Lies outside the values the table uses for the trail (0 to 4) and for flying (0 and 1), so one
// marker can serve both columns.
constexpr int Unchanged = -1;

struct TiltCase {
    int road;
    float b;
    int left, right;
    bool fails;
    /// The trail state the check leaves, or Unchanged.
    int trail;
    /// 1 flying, 0 not, Unchanged.
    int flying;
    // With the floor under the runner, roads 2, 4 and 6 pass and reset trail and flying to 0, but
    // road 1 at 100 degrees with 3 left parts still fails.
    bool grounded = false;
    // Goes into CurrentStickWayAngle and matters to the road 4 rows. At 30 degrees, rolls of 10
    // and 50 pass while 9.5 and 50.5 fail, so the band is 20 degrees to either side with both ends
    // included.
    float stick = 0.0f;
};

class AngleControlTest : public RingFixture {};

}  // namespace

// Neighbouring rows sit on the two sides of a limit, so a shifted threshold fails at least one of
// them. The limits are not symmetric: on road 1 a roll of 100 needs 4 left parts, while a roll of
// -100 needs just 1 right part.
TEST_F(AngleControlTest, TiltCheckOverRoadKindsTiltsAndHalfLengths) {
    const TiltCase cases[] = {
        // The plain road only cares beyond the horizontal.
        {1, 0.0f, 0, 0, false, 0, 0},
        {1, 90.0f, 0, 0, false, 0, 0},
        {1, -90.0f, 0, 0, false, 0, 0},
        {1, 100.0f, 3, 29, true, Unchanged, Unchanged},
        {1, 100.0f, 4, 0, false, 2, 1},
        {1, -100.0f, 29, 0, true, Unchanged, Unchanged},
        {1, -100.0f, 0, 1, false, 1, 1},
        {1, 100.0f, 3, 29, true, Unchanged, Unchanged, true},
        // Left half way: lean left.
        {2, 0.5f, 29, 29, true, Unchanged, Unchanged},
        {2, 0.0f, 0, 0, false, 1, 1},
        {2, -90.0f, 0, 0, false, 1, 1},
        {2, -100.0f, 0, 0, true, Unchanged, Unchanged},
        {2, -100.0f, 0, 1, false, 1, 1},
        // Right half way: lean right; the same margin is added, not mirrored.
        {3, -0.5f, 29, 29, true, Unchanged, Unchanged},
        {3, 0.0f, 0, 0, false, 2, 1},
        {3, 81.0f, 0, 0, false, 2, 1},
        {3, 82.0f, 0, 0, true, Unchanged, Unchanged},
        {3, 100.0f, 4, 0, false, 2, 1},
        // Double stick way turned 30 degrees.
        {4, 10.0f, 0, 0, false, 4, 1, false, 30.0f},
        {4, 50.0f, 0, 0, false, 4, 1, false, 30.0f},
        {4, 50.5f, 29, 29, true, Unchanged, Unchanged, false, 30.0f},
        {4, 9.5f, 29, 29, true, Unchanged, Unchanged, false, 30.0f},
        {4, -25.0f, 0, 0, false, 4, 1, false, -30.0f},
        // Centre empty way: the half on the far side of the lean bridges the gap.
        {5, 10.0f, 6, 29, true, 3, 1},
        {5, 10.0f, 7, 0, false, 3, 1},
        {5, -10.0f, 0, 7, false, 3, 1},
        {5, -10.0f, 29, 6, true, 3, 1},
        {5, 38.0f, 7, 0, false, 3, 1},
        {5, 60.0f, 0, 0, false, Unchanged, Unchanged},
        {5, -60.0f, 0, 0, false, Unchanged, Unchanged},
        {5, 100.0f, 4, 0, false, 2, 1},
        {5, -100.0f, 0, 0, true, Unchanged, Unchanged},
        // Quarter ways are mirror images.
        {6, 35.0f, 29, 29, true, Unchanged, Unchanged},
        {6, 36.0f, 0, 0, false, 2, 1},
        {6, 100.0f, 3, 0, true, Unchanged, Unchanged},
        {6, 100.0f, 4, 0, false, 2, 1},
        {7, -35.0f, 29, 29, true, Unchanged, Unchanged},
        {7, -36.0f, 0, 0, false, 1, 1},
        {7, -100.0f, 0, 0, true, Unchanged, Unchanged},
        {7, -100.0f, 0, 1, false, 1, 1},
        // On a special stretch with the floor under the runner there is no test at all.
        {2, 60.0f, 0, 0, false, 0, 0, true},
        {4, 90.0f, 0, 0, false, 0, 0, true, 0.0f},
        {6, 0.0f, 0, 0, false, 0, 0, true},
    };
    StartGame();
    for (const TiltCase& c : cases) {
        // Each case from two starting states, so "unchanged" cannot pass by chance.
        for (const bool before : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "road " << c.road << " b " << c.b << " L " << c.left << " R "
                                              << c.right << " from " << before);
            // A failing row ends the game and replaces the rider, so the run is renewed before the
            // fields below are written.
            FreshRun();
            ring->RoadType = c.road;
            ring->LeftObjectsCount = c.left;
            ring->RightObjectsCount = c.right;
            ring->CurrentStickWayAngle = c.stick;
            ground->isGrounded = c.grounded;
            trails->SetTrailStatus(before ? 4 : 0);
            game->anim->SetBool("Flying", before);
            Roll(c.b);
            ring->AngleControl();
            EXPECT_EQ(game->IsGameOver, c.fails);
            EXPECT_EQ(trails->TrailStatus(), c.trail == Unchanged ? (before ? 4 : 0) : c.trail);
            // A failure replaces the rider, and its animator with it.
            if (!c.fails) {
                EXPECT_EQ(Flying(), c.flying == Unchanged ? before : c.flying == 1);
            }
        }
    }
}

// Road 2 at 40 degrees is a failing tilt outside a combo, as the next test shows. On road 1 a
// level roll would normally reset trail and flying to 0; with the combo still active both must
// survive.
TEST_F(AngleControlTest, AComboMisfitIsForgivenAndThePlainRoadKeepsItsTrails) {
    StartGame();
    FreshRun();
    ring->ComboActive = true;
    ring->RoadType = 2;
    Roll(40.0f);
    ring->AngleControl();
    EXPECT_FALSE(game->IsGameOver);
    ring->RoadType = 1;
    // Set after the first check, so the values compared below are those that the second check
    // received.
    trails->SetTrailStatus(3);
    game->anim->SetBool("Flying", true);
    Roll(0.0f);
    ring->AngleControl();
    EXPECT_EQ(trails->TrailStatus(), 3);
    EXPECT_TRUE(Flying());
}

TEST_F(AngleControlTest, TheCheckRunsEachFrameOnlyDuringARun) {
    StartGame();
    FreshRun();
    game->IsLevelStart = false;
    ring->RoadType = 2;
    Roll(40.0f);
    Frames(1);
    EXPECT_FALSE(game->IsGameOver) << "not before the run starts";
    // Nothing but this flag differs between the two frames, so it alone accounts for the change of
    // verdict.
    game->IsLevelStart = true;
    Frames(1);
    EXPECT_TRUE(game->IsGameOver);
}

// Statuses are applied one on top of another without a reset, so a trail left on by the previous
// row shows up as a mismatch. The rows for 5 and -1 follow 3 and expect the middle pair, so their
// place in the order matters.
TEST_F(AngleControlTest, TrailStatesReplaceEachOther) {
    StartGame();
    // The order here is right, left, right middle, left middle, right stick, left stick; the
    // expected rows are read by the same positions.
    const auto on = [this] {
        std::vector<bool> shown;
        for (const Ref<GameObject>* trail :
             {&trails->RightTrail, &trails->LeftTrail, &trails->RightMiddleTrail, &trails->LeftMiddleTrail,
              &trails->RightStickTrail, &trails->LeftStickTrail})
            shown.push_back((*trail)->activeSelf());
        return shown;
    };
    using Shown = std::vector<bool>;
    const struct {
        int status;
        Shown shown;
    } cases[] = {
        {4, {false, false, false, false, true, true}},   {1, {false, true, false, false, false, false}},
        {2, {true, false, false, false, false, false}},  {3, {false, false, true, true, false, false}},
        {5, {false, false, true, true, false, false}},   {-1, {false, false, true, true, false, false}},
        {0, {false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        trails->SetTrailStatus(c.status);
        EXPECT_EQ(on(), c.shown) << "status " << c.status;
    }
}
