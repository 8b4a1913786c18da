/*
 * Checks how road sections tell the ring which kind of road the runner is on. Sections are trigger
 * boxes along z, and the tests move the runner in and out of them while physics steps deliver the
 * contacts. The ring's RoadType and stick way angle, and the trails' status and roll, are the
 * shared state that entering, staying in and leaving a section changes.
 */
#include "ring/RingFixture.h"
#include "ring/RoadType.h"

namespace {

// Builds road pieces and places the runner directly, so a test controls exactly which triggers
// overlap it.
class RoadTypeTest : public RingFixture {
protected:
    /// A road piece at z with a section trigger 10 m long under it.
    RoadType* Section(float z, const std::function<void(RoadType&)>& flag, float pieceRoll = 0.0f) {
        GameObject* piece = MakeObject("Piece", nullptr);
        // The roll goes on the parent piece and not on the section, which is where a stick way has
        // to get its angle from.
        piece->transform()->SetPositionAndRotation({0.0f, 0.0f, z}, Rotation::Euler(0.0f, 0.0f, pieceRoll));
        RoadType* section = nullptr;
        MakeObject("Section", piece->transform(), [&](GameObject& o) {
            section = o.AddComponent<RoadType>();
            flag(*section);
            auto* box = o.AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {20.0f, 20.0f, 10.0f};
        });
        return section;
    }
    /// Puts the runner at z and runs a few physics steps there.
    void RunnerAt(float z) {
        // Moving the transform alone reports no contact; the fixed steps that follow let the
        // triggers notice the new place.
        runner->transform()->SetPosition({0.0f, 0.0f, z});
        Frames(3, Time::fixedDeltaTime);
    }
};

}  // namespace

// Flags rank in the order of the kinds, so the lower kind wins when two are set: DoubleStickWay
// with RightHalfWay gives 3, not 4. No flag at all gives 1.
TEST_F(RoadTypeTest, TheFirstSetFlagGivesTheKind) {
    StartGame();
    const struct {
        std::function<void(RoadType&)> flag;
        int kind;
    } cases[] = {
        {[](RoadType&) {}, 1},
        {[](RoadType& r) { r.LeftHalfWay = r.LeftQuarterWay = true; }, 2},
        {[](RoadType& r) { r.RightHalfWay = r.DoubleStickWay = true; }, 3},
        {[](RoadType& r) { r.DoubleStickWay = true; }, 4},
        {[](RoadType& r) { r.CenterEmptyWay = r.RightQuarterWay = true; }, 5},
        {[](RoadType& r) { r.RightQuarterWay = true; }, 6},
        {[](RoadType& r) { r.LeftQuarterWay = true; }, 7},
    };
    for (const auto& c : cases) {
        RoadType section;
        c.flag(section);
        EXPECT_EQ(section.Kind(), c.kind);
    }
}

// The sections cover z 15 to 25 and 21 to 31, so 18 and 19 lie in the first only, 22 in both and
// 40 in neither.
TEST_F(RoadTypeTest, OverlappingSectionsHoldTheKindUntilTheRunnerLeavesBoth) {
    StartGame();
    Section(20.0f, [](RoadType& r) { r.LeftHalfWay = true; });
    Section(26.0f, [](RoadType& r) { r.RightHalfWay = true; });
    RunnerAt(0.0f);
    EXPECT_EQ(ring->RoadType, 1);
    RunnerAt(18.0f);
    EXPECT_EQ(ring->RoadType, 2);
    RunnerAt(22.0f);
    EXPECT_EQ(ring->RoadType, 3) << "inside both, the later section's stay comes last";
    RunnerAt(19.0f);
    EXPECT_EQ(ring->RoadType, 2) << "leaving the second one is undone by the first one's stay";
    // A status other than 0, so that the reset on leaving the last section can be seen.
    trails->SetTrailStatus(1);
    RunnerAt(40.0f);
    EXPECT_EQ(ring->RoadType, 1);
    EXPECT_EQ(trails->TrailStatus(), 0);
}

TEST_F(RoadTypeTest, AStickWayTakesItsPiecesRollAndTurnsTheTrails) {
    StartGame();
    Section(
        20.0f, [](RoadType& r) { r.DoubleStickWay = true; }, -30.0f);
    RunnerAt(20.0f);
    EXPECT_EQ(ring->RoadType, 4);
    EXPECT_NEAR(ring->CurrentStickWayAngle, -30.0f, 1e-3f);
    // The piece's roll of -30 reads back as 330.
    EXPECT_NEAR(trails->transform()->eulerAngles().z, 330.0f, 1e-3f);
    RunnerAt(40.0f);
    EXPECT_NEAR(trails->transform()->eulerAngles().z, 0.0f, 1e-3f);
    EXPECT_NEAR(ring->CurrentStickWayAngle, -30.0f, 1e-3f) << "kept until the next stick way";
}

TEST_F(RoadTypeTest, LeavingASectionAfterAFailureChangesNothing) {
    StartGame();
    Section(20.0f, [](RoadType& r) { r.CenterEmptyWay = true; });
    RunnerAt(20.0f);
    trails->SetTrailStatus(3);
    // Set while the runner is still inside, so only the exit is affected. Otherwise leaving would
    // put the kind back to 1 and the trail status to 0.
    game->IsGameOver = true;
    RunnerAt(40.0f);
    EXPECT_EQ(ring->RoadType, 5);
    EXPECT_EQ(trails->TrailStatus(), 3);
}
