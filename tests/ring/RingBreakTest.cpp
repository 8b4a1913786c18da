/*
 * Takes the ring through breaks: parts are collected, some are marked as hit, and FindMinIndex
 * runs as a sequence in two stages. The first shows before another frame runs: the halves are cut
 * back at their hits and falling copies appear for the dropped parts. The second follows after a
 * 0.1 s step, unless the game is over by then: it picks the pivot and shares the remaining parts
 * out between the halves. Mark fills the break lists that the sequence empties, so hits have to be
 * marked before it starts. The tests vary the hits, the frame lengths and what happens between the
 * stages.
 */
#include "platform/sequence/SequenceRunner.h"
#include "ring/RingFixture.h"

namespace {

/// Where a break case marks parts: Index values per half (0 is the level's first pivot).
struct BreakCase {
    const char* name;
    // Parts added to each half, so 6 puts 12 parts around the pivot.
    int collected;
    std::vector<int> leftHits, rightHits;
    // Parts left after the cut at the lowest hit: hits {5, 3} keep 3 - 1 = 2. A hit on Index 0
    // keeps the whole half, even with a second hit at 2.
    int survivorsLeft, survivorsRight;
    /// The new pivot: a half and its list position; none keeps the current pivot.
    enum Side { Left, Right, None } side;
    // Counted from 0 in the list as it stood before the break, so one less than the part's Index.
    int position;
    // Degrees, 6 for each Index the pivot moves: position 2 is Index 3, which gives -18 on the
    // right and 18 on the left. The even 3 and 3 case differs: the first left part takes over
    // without a turn.
    float turn;
    // Together they equal the survivors, because the old pivot's place makes up for the part that
    // becomes the pivot. An odd part goes left: 2 + 5 = 7 gives 4 and 3.
    int rebuiltLeft, rebuiltRight;
};

class RingBreakTest : public RingFixture {
protected:
    void SetUp() override {
        RingFixture::SetUp();
        fakeTemplate = MakeTemplate("Fake", [](GameObject& fake) {
            fake.AddComponent<AnimateCutout>();
            fake.AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
            fake.AddComponent<Rigidbody>();
        });
    }
    // Index counts from 1 outwards and the lists from 0, hence the subtraction. Index 0 is the
    // pivot whatever `right` says; any other must not exceed the half's list.
    GameObject* Part(bool right, int index) const {
        if (index == 0) return ring->CurrentPivotGameObject;
        return (right ? ring->RightObjects : ring->LeftObjects)[index - 1];
    }
    // The break list follows the part's own IsRight, not the argument, since Index 0 names the
    // same pivot for both sides. This only records the hit; nothing drops until the sequence
    // starts.
    void Mark(bool right, int index) {
        GameObject* part = Part(right, index);
        part->GetComponent<Circle>()->IsBreak = true;
        (part->GetComponent<Circle>()->IsRight ? ring->RightBreakObjects : ring->LeftBreakObjects)
            .push_back(part);
    }
    // Finds the copies by the name prefix given to the template in SetUp. The exact counts in the
    // tests need a trash without copies from an earlier run.
    std::vector<GameObject*> FallingCopies() const {
        std::vector<GameObject*> copies;
        for (Transform* t : game->TrashTransform->children()) {
            if (t->gameObject()->name.starts_with("Fake")) copies.push_back(t->gameObject());
        }
        return copies;
    }
    Template* fakeTemplate = nullptr;
};

}  // namespace

TEST_F(RingBreakTest, BreakAndRebalanceCases) {
    using S = BreakCase::Side;
    const BreakCase cases[] = {
        {"L'2 R'6", 6, {5, 3}, {}, 2, 6, S::Right, 2, -18.0f, 4, 4},
        {"L'2 R'5", 6, {3}, {6}, 2, 5, S::Right, 2, -18.0f, 4, 3},
        {"L'5 R'1", 6, {6}, {2}, 5, 1, S::Left, 2, 18.0f, 3, 3},
        {"L'3 R'3", 6, {4}, {4}, 3, 3, S::Left, 0, 0.0f, 3, 3},
        {"first pivot holds the left", 6, {0, 2}, {4}, 6, 3, S::Left, 1, 12.0f, 5, 4},
        {"L'0 R'1 takes the survivor", 2, {1}, {2}, 0, 1, S::Right, 0, -6.0f, 1, 0},
        {"both halves empty", 2, {1}, {1}, 0, 0, S::None, 0, 0.0f, 0, 0},
    };
    StartGame();
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        ring->FakeCirclePartPrefab = fakeTemplate;
        ring->CollectObjects(c.collected);
        Frames(30);
        for (int index : c.leftHits)
            Mark(false, index);
        for (int index : c.rightHits)
            Mark(true, index);
        GameObject* oldPivot = ring->CurrentPivotGameObject;
        // Looked up before the sequence starts, because the position refers to the old lists and
        // the rebuild replaces their contents.
        GameObject* expectedPivot = c.side == S::None   ? oldPivot
                                    : c.side == S::Left ? ring->LeftObjects[c.position].Get()
                                                        : ring->RightObjects[c.position].Get();
        // One copy for each dropped part: 2 * 6 - 2 - 6 = 4 in the first case.
        const int expectedCopies = 2 * c.collected - c.survivorsLeft - c.survivorsRight;

        StartSequence(ring, ring->FindMinIndex());
        // No frame has run since the start of the sequence, so these checks see the cut halves
        // before they are re-balanced.
        EXPECT_EQ(ring->LeftCircleParent->childCount(), c.survivorsLeft);
        EXPECT_EQ(ring->RightCircleParent->childCount(), c.survivorsRight);
        EXPECT_EQ(ring->LeftObjectsCount, c.survivorsLeft);
        EXPECT_EQ(ring->RightObjectsCount, c.survivorsRight);
        EXPECT_TRUE(ring->LeftBreakObjects.empty() && ring->RightBreakObjects.empty());
        EXPECT_EQ(static_cast<int>(FallingCopies().size()), expectedCopies);

        Frames(7);  // past the 0.1 s step
        EXPECT_EQ(ring->CurrentPivotGameObject, expectedPivot);
        EXPECT_EQ(ring->LeftObjectsCount, c.rebuiltLeft);
        EXPECT_EQ(ring->RightObjectsCount, c.rebuiltRight);
        EXPECT_EQ(static_cast<int>(ring->LeftObjects.size()), c.rebuiltLeft);
        EXPECT_EQ(static_cast<int>(ring->RightObjects.size()), c.rebuiltRight);
        // With both halves empty the old pivot stays, which leaves no turn and no rebuilt part to
        // check.
        if (c.side == S::None) continue;
        EXPECT_FLOAT_EQ(ring->CalculatedAngle, c.turn);
        EXPECT_EQ(ring->MainCircleParent->GetChild(0)->gameObject(), expectedPivot);
        EXPECT_FALSE(oldPivot->activeSelf() && oldPivot != expectedPivot);
        Frames(30);
        float z = ring->CircleParent->localEulerAngles().z;
        // Brings the angle to the signed form of the table: 342 becomes -18.
        if (z > 180.0f) z -= 360.0f;
        EXPECT_NEAR(z, c.turn, 1e-2f);
        // The rebuilt halves sit 6 degrees a part either side of the new pivot and show at once.
        const float pivotZ = expectedPivot->transform()->eulerAngles().z;
        for (size_t i = 0; i < ring->RightObjects.size(); ++i) {
            GameObject* part = ring->RightObjects[i];
            // The plain difference can be a full turn off: a pivot at 357 and a part at 3 give
            // -354 instead of 6.
            EXPECT_NEAR(CircleManager::NormalizeAngle(part->transform()->eulerAngles().z - pivotZ),
                        6.0f * static_cast<float>(i + 1), 1e-2f);
            EXPECT_EQ(part->GetComponent<Circle>()->Index, static_cast<int>(i + 1));
            EXPECT_EQ(part->GetComponent<AnimateCutout>()->Value, 0.0f);
        }
    }
}

TEST_F(RingBreakTest, FallingCopiesAreFlungBackwardsAndDissolveThenHide) {
    StartGame();
    FreshRun();
    ring->FakeCirclePartPrefab = fakeTemplate;
    ring->CollectObjects(4);
    Frames(30);
    // Index 1 is the innermost part, so all four right parts drop and the left half stays whole.
    Mark(true, 1);
    StartSequence(ring, ring->FindMinIndex());
    const std::vector<GameObject*> copies = FallingCopies();
    ASSERT_EQ(copies.size(), 4u);
    // Exactly one physics step, so that the velocities below come from a single push.
    Frames(1, Time::fixedDeltaTime);
    for (GameObject* copy : copies) {
        // A force of up to (150, 500, -700) N over one 0.02 s step on 1 kg.
        const Vector3 v = copy->GetComponent<Rigidbody>()->velocity();
        // Force times 0.02 s gives the limits: 150 makes 3, 500 makes 10 and -700 makes -14. The
        // lower limit for y leaves room for one step of gravity, about 0.2.
        EXPECT_GE(v.x, 0.0f);
        EXPECT_LT(v.x, 3.0f);
        EXPECT_GE(v.y, -0.5f);
        EXPECT_LT(v.y, 10.0f);
        EXPECT_LE(v.z, 0.0f);
        EXPECT_GT(v.z, -14.0f);
        EXPECT_GT(copy->GetComponent<AnimateCutout>()->Value, 0.0f);
    }
    // 0.62 s after the break: fully dissolved but not yet hidden.
    Frames(30, 0.02f);
    for (GameObject* copy : copies) {
        EXPECT_EQ(copy->GetComponent<AnimateCutout>()->Value, 1.0f);
        EXPECT_TRUE(copy->activeSelf());
    }
    // Another 0.5 s brings the total to 1.12 s, past the second after which the copies hide.
    Frames(25, 0.02f);
    for (GameObject* copy : copies)
        EXPECT_FALSE(copy->activeSelf()) << "hidden a second after the break";
}

TEST_F(RingBreakTest, AfterAComboTheFirstBreakRemovesTheClosingPieceButNotDuringIt) {
    StartGame();
    for (const bool combo : {true, false}) {
        FreshRun();
        ring->ComboPrefab = partTemplate;
        ring->FakeCirclePartPrefab = fakeTemplate;
        ring->CollectObjects(29);
        ASSERT_TRUE(ring->ComboActive);
        GameObject* closing = ring->InstantiatedComboPrefab;
        ASSERT_NE(closing, nullptr);
        // 29 parts at 6 degrees reach 174 on either side, so the closing piece sits in the gap at
        // 180.
        EXPECT_NEAR(CircleManager::NormalizeAngle(closing->transform()->eulerAngles().z), 180.0f, 1e-3f);
        // Long enough for the combo to end; the first pass skips it to break while the combo still
        // runs.
        if (!combo) Frames(200);
        EXPECT_EQ(ring->ComboActive, combo);
        Mark(true, 20);
        ring->SetBreakRight(20);
        EXPECT_EQ(closing->IsAlive(), combo);
        // Lets the combo and the break run out before the next pass starts a fresh run.
        Frames(200);
    }
}

TEST_F(RingBreakTest, AfterAFailureTheRebuildDoesNothing) {
    StartGame();
    FreshRun();
    ring->FakeCirclePartPrefab = fakeTemplate;
    ring->CollectObjects(5);
    Mark(false, 2);
    StartSequence(ring, ring->FindMinIndex());
    // Set between the two stages: the left half is already cut to 1, but the rebuild that would
    // make it 3 and 3 is still waiting.
    game->IsGameOver = true;
    Frames(10);
    EXPECT_EQ(ring->LeftObjectsCount, 1);
    EXPECT_EQ(ring->RightObjectsCount, 5);
    EXPECT_EQ(ring->LeftObjects.size(), 5u) << "the dropped parts stay listed until the next level start";
}

TEST_F(RingBreakTest, TwoBreaksThatRebalanceInTheSameFrameKeepTheRingsSize) {
    // Two gates passed a frame apart behind a long frame: both re-balancings fall in one frame, the
    // second while the parts the first rebuild destroyed are still its half parents' children.
    StartGame();
    FreshRun();
    ring->FakeCirclePartPrefab = fakeTemplate;
    ring->CollectObjects(6);
    Frames(30);
    Mark(false, 5);
    StartSequence(ring, ring->FindMinIndex());
    // The first rebuild has not run, so Index 4 still means the fourth part of the original right
    // half. The cuts leave 4 left and 3 right.
    Mark(true, 4);
    StartSequence(ring, ring->FindMinIndex());
    ASSERT_EQ(ring->LeftObjectsCount + ring->RightObjectsCount, 7);

    // One frame longer than the 0.1 s step, so both waits end in it. The second rebuild must again
    // share out 7 parts, not count the destroyed ones still attached.
    Frames(1, 0.2f);
    EXPECT_EQ(ring->LeftObjectsCount, 4);
    EXPECT_EQ(ring->RightObjectsCount, 3);
    EXPECT_EQ(ring->LeftObjects.size(), 4u);
    EXPECT_EQ(ring->RightObjects.size(), 3u);
    Frames(1);
    EXPECT_EQ(ring->LeftCircleParent->childCount(), 4);
    EXPECT_EQ(ring->RightCircleParent->childCount(), 3);
}

TEST_F(RingBreakTest, AGateThatDropsBothHalvesLeavesOnlyLivePartsListedForTheGatesAfterIt) {
    // Three gates. The first drops every part on both sides; the parts picked up after it must be the
    // only ones listed, so the second gate pivots on the part the rule names and the third breaks
    // and rebuilds from live parts only.
    StartGame();
    FreshRun();
    ring->FakeCirclePartPrefab = fakeTemplate;
    const auto passGate = [this] {
        StartSequence(ring, ring->FindMinIndex());
        Frames(7);
    };
    const auto expectOnlyLivePartsListed = [this] {
        for (bool right : {false, true}) {
            const Transform* half = (right ? ring->RightCircleParent : ring->LeftCircleParent).Get();
            for (const Ref<GameObject>& part : right ? ring->RightObjects : ring->LeftObjects) {
                // Stops before a null part is dereferenced. A fatal assertion leaves only this
                // lambda, so the test itself goes on.
                ASSERT_TRUE(part);
                EXPECT_TRUE(part->activeSelf());
                EXPECT_EQ(part->transform()->parent(), half);
            }
        }
    };
    ring->CollectObjects(2);
    Frames(30);
    Mark(false, 1);
    Mark(true, 1);
    passGate();
    EXPECT_TRUE(ring->LeftObjects.empty());
    EXPECT_TRUE(ring->RightObjects.empty());

    ring->CollectObjects(4);
    Frames(30);
    expectOnlyLivePartsListed();
    // L'1, R'4 (T 6): the right part at position 2, Index 3, becomes the pivot; 3 left, 2 right.
    Mark(false, 2);
    passGate();
    ASSERT_TRUE(ring->CurrentPivotGameObject);
    // The new pivot keeps the Index and side it had in its old half: position 2 is Index 3.
    EXPECT_EQ(ring->CurrentPivotGameObject->GetComponent<Circle>()->Index, 3);
    EXPECT_TRUE(ring->CurrentPivotGameObject->GetComponent<Circle>()->IsRight);
    EXPECT_EQ(ring->LeftObjectsCount, 3);
    EXPECT_EQ(ring->RightObjectsCount, 2);
    expectOnlyLivePartsListed();

    // L'3, R'0 (T 4): the left part at position 1 becomes the pivot; 2 left, 1 right.
    Mark(true, 1);
    passGate();
    EXPECT_EQ(ring->LeftObjectsCount, 2);
    EXPECT_EQ(ring->RightObjectsCount, 1);
    EXPECT_EQ(ring->LeftObjects.size(), 2u);
    EXPECT_EQ(ring->RightObjects.size(), 1u);
    expectOnlyLivePartsListed();
}
