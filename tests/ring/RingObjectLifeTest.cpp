// The ring, the closing piece and the camera target are destroyed under the game's
// feet (mid-run, and by the level start) and play goes on. Under AddressSanitizer a
// field that kept a plain pointer to one of them would read freed memory here.

#include "gameplay/GameFixture.h"
#include "platform/sequence/SequenceRunner.h"

namespace {

class RingObjectLifeTest : public GameFixture {
protected:
    /// Fills both halves so that the combo starts and the closing piece appears.
    void CloseTheRing() {
        ring->RightObjectsCount = CircleManager::MaxHalfCount - 3;
        ring->LeftObjectsCount = CircleManager::MaxHalfCount - 3;
        ring->CollectObjects(3);
        ASSERT_TRUE(ring->ComboActive);
        ASSERT_TRUE(ring->InstantiatedComboPrefab);
    }
    /// The camera rig's after-kick tracking of `target`.
    void TrackWithCamera(GameObject* target) {
        game->CameraTargetObject = target;
        rig->Complete = true;
    }
};

}  // namespace

TEST_F(RingObjectLifeTest, PartsClosingPieceAndCameraTargetDestroyedMidRun) {
    StartGame();
    game->StartRun();
    CloseTheRing();
    GameObject* leftPart = ring->LeftObjects.front();
    GameObject* rightPart = ring->RightObjects.front();
    ring->LeftBreakObjects.push_back(leftPart);
    ring->RightBreakObjects.push_back(rightPart);
    TrackWithCamera(ring->RightObjects[1]);

    Destroy(leftPart);
    Destroy(rightPart);
    Destroy(ring->InstantiatedComboPrefab);
    Destroy(game->CameraTargetObject);
    Destroy(ring->CharacterCanvasTextList[ring->CurrentCanvasTextIndex]);
    Frames(2);

    EXPECT_FALSE(ring->LeftObjects.front());
    EXPECT_FALSE(ring->RightBreakObjects.front());
    EXPECT_FALSE(ring->InstantiatedComboPrefab);
    EXPECT_FALSE(game->CameraTargetObject);
    EXPECT_TRUE(ring->RightObjects.back()) << "the other parts stay";

    // The combo ends, the next floating text falls on the destroyed pool entry, and the ring
    // is scattered with holes in its lists.
    Frames(200);
    EXPECT_FALSE(ring->ComboActive);
    ring->ShowFloatingText("+2", false);
    StartSequence(runner, game->GameOver());
    EXPECT_TRUE(game->IsGameOver);
    EXPECT_TRUE(ring->RightObjects.back()->GetComponent<Rigidbody>()->useGravity);
    Frames(10);
}

TEST_F(RingObjectLifeTest, LevelStartDestroysWhatTheRingAndTheCameraStillName) {
    StartGame();
    game->StartRun();
    CloseTheRing();
    Frames(200);
    ASSERT_FALSE(ring->ComboActive);
    // The closing piece stays after the combo, and the camera tracks a part.
    ASSERT_TRUE(ring->InstantiatedComboPrefab);
    TrackWithCamera(ring->LeftObjects.back());
    GameObject* oldPivot = ring->CurrentPivotGameObject;
    ring->LeftBreakObjects.push_back(ring->LeftObjects.front());

    game->OnLevelStart();
    Frames(2);

    // The level start destroys the closing piece but leaves the field as it was.
    EXPECT_FALSE(ring->InstantiatedComboPrefab);
    EXPECT_FALSE(game->CameraTargetObject);
    EXPECT_TRUE(ring->CurrentPivotGameObject);
    EXPECT_NE(ring->CurrentPivotGameObject, oldPivot);

    // The new level plays on: parts are collected from the new pivot, and a fail scatters them.
    game->StartRun();
    ring->CollectObjects(2);
    EXPECT_EQ(ring->RightObjects.size(), 2u);
    Frames(30);
    StartSequence(runner, game->GameOver());
    Frames(10);
    EXPECT_TRUE(game->IsGameOver);
}

TEST_F(RingObjectLifeTest, PivotDestroyedBeforeAPickupAndAFail) {
    StartGame();
    game->StartRun();
    ring->CollectObjects(1);
    Destroy(ring->CurrentPivotGameObject);
    Frames(1);
    EXPECT_FALSE(ring->CurrentPivotGameObject);
    ring->CollectObjects(1);
    EXPECT_EQ(ring->RightObjects.size(), 2u);
    StartSequence(runner, game->GameOver());
    Frames(5);
    EXPECT_TRUE(game->IsGameOver);
}
