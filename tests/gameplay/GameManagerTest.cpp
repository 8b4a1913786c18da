/*
 * Drives GameManager through a level's life in the scene GameFixture builds: start, run, fail, win
 * and rebuild. Nearly every test calls StartGame, and StartRun where it needs a run under way,
 * then sends a signal such as GameOver or OnLevelSuccess. The results are read back from the ring,
 * the runner, the profile and PrefsStore, because the manager spreads its run state over them.
 * GameOver is a sequence started on the runner, so its later part needs frames to pass. The tests
 * also write run fields directly to set up a case.
 */
#include "gameplay/GameFixture.h"
#include "platform/sequence/SequenceRunner.h"
#include "ui/UIManager.h"

namespace {

class GameManagerTest : public GameFixture {};

// Gives -1 for a null parent, so a missing transform fails a comparison with 0 instead of passing
// as an empty one.
int ChildCount(Transform* t) {
    return t ? t->childCount() : -1;
}

}  // namespace

TEST_F(GameManagerTest, LevelStartResetsEveryPieceOfRunState) {
    StartGame();
    // From here to the junk object, each piece of run state gets a value other than the one
    // expected after the reset. A field that OnLevelStart skipped would keep its dirty value and
    // fail below.
    ring->CollectObjects(3);
    game->StartRun();
    game->CollectedCoinCount = 4;
    game->IsGameOver = true;
    game->IsLevelSuccess = true;
    game->CurrentColorIndex = 5;
    ring->RoadType = 4;
    ring->CalculatedAngle = 30.0f;
    // The same part now stands in two lists, LeftObjects and LeftBreakObjects, so the reset has to
    // cope with a part it meets twice.
    ring->LeftBreakObjects.push_back(ring->LeftObjects.front());
    ring->FinalAngle = {0.0f, 0.0f, 30.0f};
    ring->CircleParent->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    runner->transform()->SetPositionAndRotation({1.0f, 2.0f, 80.0f}, Rotation::Euler(0, 0, 40));
    MakeObject("Junk", game->TrashTransform);
    Frames(1);

    game->OnLevelStart();
    Frames(1);

    EXPECT_EQ(game->CollectedCirclePartCount, 0);
    EXPECT_EQ(game->CollectedCoinCount, 0);
    EXPECT_EQ(ring->RoadType, 1);
    EXPECT_FALSE(game->IsGameOver || game->IsLevelSuccess || game->IsLevelStart);
    EXPECT_EQ(game->CurrentColorIndex, 0);
    EXPECT_EQ(Vec3::Distance(runner->transform()->position(), GameManager::RunnerStartPosition), 0.0f);
    // Angles are read back from a rotation and so get a small tolerance. The position above must
    // match exactly.
    EXPECT_NEAR(runner->transform()->eulerAngles().z, 0.0f, 1e-4f);
    EXPECT_TRUE(ring->LeftObjects.empty() && ring->RightObjects.empty() && ring->LeftBreakObjects.empty());
    EXPECT_EQ(ring->LeftObjectsCount + ring->RightObjectsCount, 0);
    EXPECT_EQ(ring->CalculatedAngle, 0.0f);
    EXPECT_EQ(ring->FinalAngle, Vec3::Zero);
    EXPECT_NEAR(ring->CircleParent->localEulerAngles().z, 0.0f, 1e-4f);
    EXPECT_EQ(ChildCount(ring->LeftCircleParent), 0);
    EXPECT_EQ(ChildCount(ring->RightCircleParent), 0);
    EXPECT_EQ(ChildCount(game->TrashTransform), 0);
    // A fresh pivot, fully shown, and the character with its car.
    ASSERT_EQ(ChildCount(ring->MainCircleParent), 1);
    EXPECT_EQ(ring->CurrentPivotGameObject, ring->MainCircleParent->GetChild(0)->gameObject());
    EXPECT_EQ(ring->CurrentPivotGameObject->GetComponent<AnimateCutout>()->Value, 0.0f);
    EXPECT_EQ(ChildCount(ring->CharacterParent), 2);
    // The camera rig starts from the origin with the runner's offset.
    EXPECT_EQ(rig->transform()->position(), Vec3::Zero);
    EXPECT_NEAR(rig->offset.y, -3.546454f, 1e-5f);
    EXPECT_EQ(camera->fieldOfView, CameraFollow::StartFieldOfView);
    // The text pool was filled at the first level start and is left alone after.
    EXPECT_EQ(ring->CharacterCanvasTextList.size(), 15u);
}

TEST_F(GameManagerTest, CharacterSpawnsAboveItsParentWithItsCarBelow) {
    StartGame();
    Transform* parent = ring->CharacterParent;
    ASSERT_EQ(parent->childCount(), 2);
    GameObject* character = parent->GetChild(0)->gameObject();
    EXPECT_EQ(character, game->InstantiatedCharacter);
    const Vector3 p = character->transform()->position();
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    // The spawn height is an offset from the parent's world height. The car further down is
    // compared in local space instead.
    EXPECT_NEAR(p.y, parent->position().y + game->CharacterSpawnPosY, 1e-5f);
    EXPECT_NEAR(p.z, 0.83f, 1e-5f);
    ASSERT_TRUE(game->anim);
    EXPECT_TRUE(game->anim->GetBool("Dance"));
    EXPECT_EQ(parent->GetChild(1)->localPosition(), game->CarPrefabSpawnPosition);
    game->StartRun();
    EXPECT_FALSE(game->anim->GetBool("Dance"));
}

TEST_F(GameManagerTest, FailScattersTheRingSwapsInTheRagdollAndDropsTheCar) {
    StartGame();
    ring->CollectObjects(3);
    game->StartRun();
    Frames(1);
    GameObject* character = game->InstantiatedCharacter;
    // Copied before the fail, because GameOver removes the character and the ragdoll has to appear
    // at this very spot.
    const Vector3 characterPos = character->transform()->position();
    GameObject* car = ring->CharacterParent->GetChild(1)->gameObject();

    // The sequence runs up to its first wait inside this call: IsGameOver and the swaps below are
    // checked before any frame has passed.
    SequenceHandle fail = StartSequence(runner, game->GameOver());
    ASSERT_TRUE(game->IsGameOver);
    // A second fail signal does nothing more.
    StartSequence(runner, game->GameOver());
    // Still one ragdoll after two signals. A second pass through the fail would have added another
    // child here.
    EXPECT_EQ(game->TrashTransform->childCount(), 1);
    EXPECT_EQ(Vec3::Distance(game->TrashTransform->GetChild(0)->position(), characterPos), 0.0f);
    EXPECT_FALSE(character->IsAlive());
    EXPECT_TRUE(car->GetComponent<Rigidbody>()->useGravity);
    // Each part stops being a ring piece: its Circle is marked broken and disabled, its collider
    // turns from trigger to solid, and gravity takes over.
    for (auto* list : {&ring->LeftObjects, &ring->RightObjects}) {
        for (GameObject* part : *list) {
            EXPECT_TRUE(part->GetComponent<Circle>()->IsBreak);
            EXPECT_FALSE(part->GetComponent<Circle>()->enabled());
            EXPECT_FALSE(part->GetComponent<MeshCollider>()->isTrigger);
            EXPECT_TRUE(part->GetComponent<Rigidbody>()->useGravity);
        }
    }
    EXPECT_TRUE(ring->CurrentPivotGameObject->GetComponent<Rigidbody>()->useGravity);

    // One physics step turns the random force into velocity: dv = F * dt / m, plus gravity.
    const float dt = Time::fixedDeltaTime;
    // The frame lasts just one fixed step, so the force acts once. With a step of 0.02 s, the
    // bounds below let a left part's x speed run from -3 to 0, its y speed from about -0.2 to 10
    // and its z speed from 0 to 2.
    Frames(1, dt);
    for (GameObject* part : ring->LeftObjects) {
        const Vector3 v = part->GetComponent<Rigidbody>()->velocity();
        EXPECT_GT(v.x, -150.0f * dt - 1e-3f);
        EXPECT_LE(v.x, 1e-3f);
        EXPECT_GE(v.y, -9.81f * dt - 1e-3f);
        EXPECT_LT(v.y, 500.0f * dt);
        EXPECT_GE(v.z, -1e-3f);
        EXPECT_LT(v.z, 100.0f * dt);
    }
    // The halves fly apart: left parts go toward negative x and right parts toward positive x.
    for (GameObject* part : ring->RightObjects) {
        EXPECT_GE(part->GetComponent<Rigidbody>()->velocity().x, -1e-3f);
    }
    // The sequence waits two seconds before the failed screen.
    Frames(100, 0.0189f);
    EXPECT_TRUE(SequenceRunner::Of(scene).IsRunning(fail));
    // The 100 frames above add 1.89 s, which is still short of the wait. These ten add 0.2 s and
    // carry it past two seconds.
    Frames(10, 0.02f);
    EXPECT_FALSE(SequenceRunner::Of(scene).IsRunning(fail));
}

// However the fail's two-second wait ends (run out, or cut short with its owner stopped), the failed
// screen opens if the fail still stands, and never for a level rebuilt meanwhile.
TEST_F(GameManagerTest, FailedScreenOpensWhenTheFailEndsUnlessTheLevelWasRebuilt) {
    StartGame();
    // A screen manager without screens: a request shows as its busy flag.
    UIManager* ui = MakeObject("UIManager", nullptr, [](GameObject& o) {
                        o.AddComponent<UIManager>();
                    })->GetComponent<UIManager>();
    // Runs frames until the busy flag shows or the time is used up. With 0 seconds it runs no
    // frame and just returns the flag as it stands.
    const auto requestedWithin = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / Frame) && !ui->UIAnimationActive; ++frame)
            Frames(1);
        return ui->UIAnimationActive;
    };
    struct Case {
        const char* name;
        bool rebuilt, cut, opens;
    };
    for (const Case c : {Case{"the wait runs out", false, false, true}, Case{"cut short", false, true, true},
                         Case{"rebuilt, then the wait runs out", true, false, false},
                         Case{"rebuilt, then cut short", true, true, false}}) {
        SCOPED_TRACE(c.name);
        // A new level clears the fail left by the case before. With IsGameOver still set, the next
        // GameOver would do nothing.
        levels->GenerateLevel();
        game->StartRun();
        Frames(1);
        const SequenceHandle fail = StartSequence(runner, game->GameOver());
        EXPECT_FALSE(requestedWithin(1.0f)) << "not before the wait is over";
        // The rebuild has to come before the cut: the last case checks that stopping the sequence
        // finds no standing fail and so opens nothing.
        if (c.rebuilt) levels->GenerateLevel();
        if (c.cut) StopSequence(runner, fail);
        // After a cut no time is allowed, so the request must already be made when StopSequence
        // returns. Otherwise 1 s and 1.5 s together outlast the two-second wait.
        EXPECT_EQ(requestedWithin(c.cut ? 0.0f : 1.5f), c.opens);
        // The request finds no screen and frees the manager again.
        Frames(5);
        // The flag must be down again, or the next case would read this request as its own.
        ASSERT_FALSE(ui->UIAnimationActive);
    }
}

TEST_F(GameManagerTest, ComboMakesTheRunnerUntouchable) {
    StartGame();
    game->StartRun();
    ring->ComboActive = true;
    // The signal arrives during a run with the combo on, and GameOver must leave before it sets
    // IsGameOver.
    StartSequence(runner, game->GameOver());
    EXPECT_FALSE(game->IsGameOver);
}

TEST_F(GameManagerTest, SuccessCountsOnceAndSpecialLevelsPayOne) {
    struct Case {
        int level;
        bool special;
    };
    // Multiples of five are the special levels: 5, 10 and 35 drop the 2.5 multiplier to 1, while 4
    // and 31 keep it.
    for (Case c : {Case{4, false}, Case{5, true}, Case{10, true}, Case{31, false}, Case{35, true}}) {
        SCOPED_TRACE(c.level);
        StartGame();
        levels->CurrentLevelIndex = c.level;
        game->StartRun();
        game->RewardMultiplier = 2.5f;
        game->FakeKeyCount += 1;
        game->OnLevelSuccess();
        game->OnLevelSuccess();
        EXPECT_TRUE(game->IsLevelSuccess);
        EXPECT_EQ(profile->KEY, 1) << "keys are booked once";
        EXPECT_EQ(game->RewardMultiplier, c.special ? 1.0f : 2.5f);
        // Takes the booked key back, so each case starts from zero and can expect exactly one.
        game->SetKey(-profile->KEY);
        game->OnLevelStart();
        Frames(1);
    }
}

TEST_F(GameManagerTest, WinHoldsOnlyTheKeysPickedUpCappedAtThreeUntilThePayoutStoresThem) {
    struct Case {
        int storedAtStart;
        int pickedUp;
        int storedAfter;
    };
    // The total is what was stored plus what was picked up, cut at three: 2 + 2 gives 3, and 3 + 1
    // stays at 3.
    for (Case c : {Case{1, 1, 2}, Case{2, 0, 2}, Case{2, 2, 3}, Case{0, 3, 3}, Case{3, 1, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.storedAtStart << "+" << c.pickedUp);
        StartGame();
        // The balance lives in two places, the profile in memory and the stored preference. Both
        // are set so that the case starts with them in step.
        profile->KEY = c.storedAtStart;
        PrefsStore::SetInt(game->KeyPlayerPrefString, c.storedAtStart);
        game->StartRun();
        // StartRun copies the balance into FakeKeyCount, and pickups during the run are added to
        // that copy.
        EXPECT_EQ(game->FakeKeyCount, c.storedAtStart);
        game->FakeKeyCount += c.pickedUp;
        game->OnLevelSuccess();
        EXPECT_EQ(profile->KEY, c.storedAfter);
        // A kill before the level is paid leaves the keys as they were, and the level to win again.
        EXPECT_EQ(PrefsStore::GetInt(game->KeyPlayerPrefString), c.storedAtStart);
        game->StoreKeys();
        EXPECT_EQ(PrefsStore::GetInt(game->KeyPlayerPrefString), c.storedAfter);
        game->OnLevelStart();
        Frames(1);
    }
}

TEST_F(GameManagerTest, GradientStepsTowardTheSecondColourWithoutReachingIt) {
    StartGame();
    ASSERT_EQ(game->LevelEndXFactorColors.size(), 4u);
    // Step i keeps 1 - i/4 of the first colour's red. The last of the four steps is still at 0.25,
    // with blue at 0.75, so the second colour is never reached.
    const float expectedRed[] = {1.0f, 0.75f, 0.5f, 0.25f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(game->LevelEndXFactorColors[i].x, expectedRed[i], 1e-5f);
        EXPECT_NEAR(game->LevelEndXFactorColors[i].z, 1.0f - expectedRed[i], 1e-5f);
        EXPECT_EQ(game->LevelEndXFactorColors[i].w, 1.0f);
    }
    // A count of zero must leave the four colours made earlier in place.
    game->ForCount = 0;
    game->GenerateColorGradient();
    EXPECT_EQ(game->LevelEndXFactorColors.size(), 4u);
}

TEST_F(GameManagerTest, SkinChoiceTakesTheLastMatchAndIgnoresUnknownNames) {
    StartGame();
    Template* first = MakeTemplate("PinkPart", [](GameObject&) {});
    Template* second = MakeTemplate("GoldPart", [](GameObject&) {});
    // Two entries share a name on purpose. The later one must win for the part, the fake part and
    // the spacing alike, so YDistance becomes 0.5 and not 0.4.
    game->circlePartShops.push_back({"Gold", first, first, first, 0.4f});
    game->circlePartShops.push_back({"Gold", second, second, second, 0.5f});
    game->SetCirclePart("Gold");
    EXPECT_EQ(ring->CirclePartPrefab, second);
    EXPECT_EQ(ring->FakeCirclePartPrefab, second);
    EXPECT_EQ(game->YDistance, 0.5f);
    // Names are matched by case, so this one is unknown and the earlier choice stays.
    game->SetCirclePart("gold");
    EXPECT_EQ(ring->CirclePartPrefab, second);
}

TEST_F(GameManagerTest, VibrationSettingIsStoredOnFirstRun) {
    StartGame();
    EXPECT_TRUE(game->IsVibrateActive);
    EXPECT_EQ(PrefsStore::GetInt("Vibrate"), 1);
    // Changes only the stored number. CheckVibrate then reads it again and turns 0 into false.
    PrefsStore::SetInt("Vibrate", 0);
    game->CheckVibrate();
    EXPECT_FALSE(game->IsVibrateActive);
}

TEST_F(GameManagerTest, MissingDesignerDataStopsTheStartWithAClearMessage) {
    MakeObject("BrokenManager", nullptr, [&](GameObject& o) {
        auto* broken = o.AddComponent<GameManager>();
        // Set inside the build callback, before the object wakes, so that the manager's own
        // start-up check sees the bad count.
        broken->ForCount = 0;
    });
    // An assertion that ends the test, because front() on an empty list is undefined.
    ASSERT_FALSE(DesignerCheck::failures().empty());
    EXPECT_NE(DesignerCheck::failures().front().find("gradient"), std::string::npos);
}
