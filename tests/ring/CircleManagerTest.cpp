/*
 * Checks how the ring grows from pickups, shows floating texts and runs its combo. CollectObjects
 * is the way in: it places parts in pairs around the pivot, counts the pickup, takes a text from
 * the pool and starts the combo once both halves hold 29. While it lasts, the combo changes state
 * outside the ring, namely the runner's speed, the animator's Flying flag, effects and the HUD, so
 * many tests ask whether that state is put back. Tests often set the half counts directly to come
 * close to a full ring, then let frames pass.
 */
#include "gameplay/GameFixture.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/Image.h"
#include "ui/UIGamePlay.h"

namespace {

class CircleManagerTest : public GameFixture {
protected:
    float LocalAngle(GameObject* part) const { return part->transform()->localEulerAngles().z; }
    std::vector<int> ActiveTexts() const {
        std::vector<int> active;
        for (size_t i = 0; i < ring->CharacterCanvasTextList.size(); ++i) {
            if (ring->CharacterCanvasTextList[i]->activeSelf()) active.push_back(static_cast<int>(i));
        }
        return active;
    }
};

}  // namespace

TEST_F(CircleManagerTest, FirstPickupAddsOnePartEachSideOfThePivot) {
    StartGame();
    game->StartRun();
    ring->CollectObjects(1);
    ASSERT_EQ(ring->RightObjects.size(), 1u);
    ASSERT_EQ(ring->LeftObjects.size(), 1u);
    GameObject* right = ring->RightObjects[0];
    GameObject* left = ring->LeftObjects[0];
    EXPECT_EQ(right->transform()->parent(), ring->RightCircleParent);
    EXPECT_TRUE(right->GetComponent<Circle>()->IsRight);
    EXPECT_EQ(right->GetComponent<Circle>()->Index, 1);
    EXPECT_FALSE(left->GetComponent<Circle>()->IsRight);
    // One step of 6 degrees each way from a pivot at 0; the left part's -6 reads back as 354.
    EXPECT_NEAR(LocalAngle(right), 6.0f, 1e-3f);
    EXPECT_NEAR(LocalAngle(left), 354.0f, 1e-3f);
    // A part at +6 degrees sits to the right of the bottom of the ring.
    EXPECT_GT(right->transform()->TransformPoint({0.0f, -1.0f, 0.0f}).x,
              left->transform()->TransformPoint({0.0f, -1.0f, 0.0f}).x);
    EXPECT_EQ(ring->RightObjectsCount, 1);
    EXPECT_EQ(ring->LeftObjectsCount, 1);
    EXPECT_EQ(game->CollectedCirclePartCount, 1);
    EXPECT_EQ(ActiveTexts(), std::vector<int>{0});
    // Both parts dissolve in.
    EXPECT_EQ(right->GetComponent<AnimateCutout>()->Value, 1.0f);
    Frames(60);
    EXPECT_EQ(right->GetComponent<AnimateCutout>()->Value, 0.0f);
    EXPECT_EQ(left->GetComponent<AnimateCutout>()->Value, 0.0f);
}

TEST_F(CircleManagerTest, PartsContinueFromAPivotThatIsNotAtZero) {
    StartGame();
    ring->CurrentPivotGameObject->transform()->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    // Only the counts are set, not the parts, so the angles must follow from the counts: the new
    // right part is step 4 and lands at 30 + 4 x 6 = 54, the left one is step 3 and lands at 30 -
    // 3 x 6 = 12.
    ring->RightObjectsCount = 3;
    ring->LeftObjectsCount = 2;
    ring->CollectObjects(1);
    EXPECT_NEAR(LocalAngle(ring->RightObjects.back()), 30.0f + 24.0f, 1e-3f);
    EXPECT_NEAR(LocalAngle(ring->LeftObjects.back()), 30.0f - 18.0f, 1e-3f);
    EXPECT_EQ(ring->RightObjects.back()->GetComponent<Circle>()->Index, 4);
}

TEST_F(CircleManagerTest, HalvesStopAt29AndTheFullRingStartsTheCombo) {
    StartGame();
    game->StartRun();
    // From 28 and 27 the first repetition gives 29 and 28, the second adds only a left part, and
    // the halves are full before the third. The lists hold just the parts made here: one right,
    // two left.
    ring->RightObjectsCount = 28;
    ring->LeftObjectsCount = 27;
    ring->CollectObjects(3);
    EXPECT_EQ(ring->RightObjectsCount, 29);
    EXPECT_EQ(ring->LeftObjectsCount, 29);
    EXPECT_EQ(ring->RightObjects.size(), 1u);
    EXPECT_EQ(ring->LeftObjects.size(), 2u) << "the third repetition never runs";
    EXPECT_TRUE(ring->ComboActive);
    // "+2" then "COMBO!" on consecutive pool entries.
    EXPECT_EQ(ActiveTexts(), (std::vector<int>{0, 1}));
    EXPECT_EQ(ring->CharacterCanvasTextList[1]->GetComponentInChildren<TextMesh>()->text, "COMBO!");

    // During the combo a pickup changes nothing.
    ring->CollectObjects(2);
    // Counts pickups and not parts: the call for 3 counted once, and the one during the combo did
    // not count.
    EXPECT_EQ(game->CollectedCirclePartCount, 1);
    Frames(200);
    EXPECT_FALSE(ring->ComboActive);
    EXPECT_EQ(runner->MovementSpeed, ring->DefaultRunSpeed);
}

TEST_F(CircleManagerTest, BelowOneAddsNoPartButStillCounts) {
    StartGame();
    ring->CollectObjects(0);
    EXPECT_EQ(game->CollectedCirclePartCount, 1);
    EXPECT_EQ(ring->LeftObjectsCount + ring->RightObjectsCount, 0);
    EXPECT_EQ(ActiveTexts(), std::vector<int>{0});
}

TEST_F(CircleManagerTest, TextPoolRotatesThroughItsFirstFourteenEntries) {
    StartGame();
    ASSERT_EQ(ring->CharacterCanvasTextList.size(), 15u);
    std::vector<int> used;
    for (int i = 0; i < 16; ++i) {
        // Read before the call, so it names the entry that call uses. Entry 13 is followed by 0,
        // and after 16 calls the index is at 16 - 14 = 2.
        used.push_back(ring->CurrentCanvasTextIndex);
        ring->ShowFloatingText("+2", false);
    }
    const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 1};
    EXPECT_EQ(used, expected);
    EXPECT_FALSE(ring->CharacterCanvasTextList[14]->activeSelf());
    // A later level start leaves the pool and its index alone.
    game->OnLevelStart();
    EXPECT_EQ(ring->CharacterCanvasTextList.size(), 15u);
    EXPECT_EQ(ring->CurrentCanvasTextIndex, 2);
}

TEST_F(CircleManagerTest, FloatingTextRisesShrinksFadesThenHidesReadyForReuse) {
    StartGame();
    GameObject* entry = ring->CharacterCanvasTextList[0];
    auto* floating = entry->GetComponent<CharacterCanvasText>();
    floating->SetText("+2", false);
    EXPECT_TRUE(entry->activeSelf());
    Frames(120);
    EXPECT_FALSE(entry->activeSelf());
    // Shrinking and fading alter the entry itself, so its scale and alpha have to be restored by
    // the time it hides; otherwise its next text would start small and transparent.
    EXPECT_EQ(entry->transform()->localScale(), floating->DefaultScale);
    EXPECT_EQ(floating->CanvasText->color.w, 1.0f);
}

TEST(CircleAngles, NormalizeWrapsIntoZeroTo360Inclusive) {
    // 360 itself stays as it is, so 720 loses one turn and stops there. -725 gains three turns:
    // -725 + 1080 = 355.
    const std::pair<float, float> cases[] = {{370.0f, 10.0f},  {-10.0f, 350.0f}, {360.0f, 360.0f},
                                             {720.0f, 360.0f}, {0.0f, 0.0f},     {-725.0f, 355.0f}};
    for (auto [in, out] : cases)
        EXPECT_NEAR(CircleManager::NormalizeAngle(in), out, 1e-4f) << in;
}

namespace {

// The ways a combo can be over: by its own time, by stopping its sequence, or by losing an object
// it relies on or the level it runs in.
enum class ComboCut { TimeIsUp, Stopped, RunnerDeactivated, RingDestroyed, RunnerDestroyed, NextLevel };

class ComboCutTest : public GameFixture, public ::testing::WithParamInterface<ComboCut> {};

}  // namespace

TEST_P(ComboCutTest, ComboAlwaysEndsWithTheRunnerTouchableAtItsOwnSpeed) {
    StartGame();
    game->StartRun();
    ring->RightObjectsCount = CircleManager::MaxHalfCount - 1;
    ring->LeftObjectsCount = CircleManager::MaxHalfCount - 1;
    ring->CollectObjects(1);
    ASSERT_TRUE(ring->ComboActive);
    ASSERT_EQ(runner->MovementSpeed, ring->ComboRunSpeed);
    // Holds this character's animator, as the next level replaces it and game->anim then names
    // another one. The Ref turns false when the animator is destroyed.
    const Ref<Animator> anim = game->anim;
    ASSERT_TRUE(anim->GetBool("Flying"));
    Frames(30);

    switch (GetParam()) {
        case ComboCut::TimeIsUp:
            Frames(200);
            break;
        case ComboCut::Stopped:
            // No frame runs after the stop, so the speed and the animator must be restored by the
            // stop itself. The same goes for deactivating the runner below.
            StopAllSequences(ring);
            break;
        case ComboCut::RunnerDeactivated:
            runner->gameObject()->SetActive(false);
            break;
        case ComboCut::RingDestroyed:
            // Destruction is given a frame to complete; the raw pointer is then cleared so that
            // the checks after the switch skip the ring.
            Destroy(ring);
            Frames(1);
            ring = nullptr;
            break;
        case ComboCut::RunnerDestroyed:
            // Everything the combo changed goes with it; its end must touch nothing freed.
            Destroy(runner->gameObject());
            Frames(1);
            EXPECT_EQ(CircleManager::Instance, nullptr);
            return;
        case ComboCut::NextLevel:
            // The new level's runner is touchable at once; the old character has gone.
            game->OnLevelStart();
            Frames(1);
            EXPECT_FALSE(ring->ComboActive);
            EXPECT_EQ(runner->MovementSpeed, 9.0f);
            EXPECT_FALSE(anim);
            EXPECT_FALSE(game->anim->GetBool("Flying"));
            return;
    }

    if (ring) {
        EXPECT_FALSE(ring->ComboActive);
    }
    // Written as a number because the ring, which holds DefaultRunSpeed, may be gone by now.
    EXPECT_EQ(runner->MovementSpeed, 9.0f);
    EXPECT_FALSE(anim->GetBool("Flying"));
}

INSTANTIATE_TEST_SUITE_P(EveryEnd, ComboCutTest,
                         ::testing::Values(ComboCut::TimeIsUp, ComboCut::Stopped, ComboCut::RunnerDeactivated,
                                           ComboCut::RingDestroyed, ComboCut::RunnerDestroyed,
                                           ComboCut::NextLevel));
TEST_F(CircleManagerTest, ComboTextsPlayComboDividerTimesFaster) {
    StartGame();
    for (const bool combo : {false, true}) {
        GameObject* entry = ring->CharacterCanvasTextList[combo ? 1 : 0];
        auto* floating = entry->GetComponent<CharacterCanvasText>();
        floating->ScaleTime = 0.8f;
        floating->FadeTime = 0.4f;
        floating->YMovementTime = 0.6f;
        // A combo text divides its times by this: the shrink takes 0.8 / 2 = 0.4 s and the fade
        // 0.4 / 2 = 0.2 s. A plain text keeps 0.8 and 0.4.
        floating->ComboDivider = 2.0f;
        floating->SetText(combo ? "COMBO!" : "+2", combo);
        int framesShown = 0;
        float fadedAt = 0.0f;
        for (; entry->activeSelf() && framesShown < 200; ++framesShown) {
            Frames(1, 0.01f);
            // Has to be caught while the text is showing, because the alpha is back at 1 once the
            // entry hides. The counter has not been raised for this frame yet, hence the + 1.
            if (fadedAt == 0.0f && floating->CanvasText->color.w == 0.0f) fadedAt = 0.01f * (framesShown + 1);
        }
        // The shrink ends the showing; the fade ends first.
        EXPECT_NEAR(0.01f * framesShown, combo ? 0.4f : 0.8f, 0.011f) << combo;
        EXPECT_NEAR(fadedAt, combo ? 0.2f : 0.4f, 0.011f) << combo;
    }
}

TEST_F(CircleManagerTest, BothComboStepsInAndOutOfAWonLevel) {
    StartGame();
    GameObject* wind = MakeObject("Wind", nullptr);
    GameObject* effect = MakeObject("ComboEffect", nullptr);
    game->WindEffect = wind;
    ring->ComboCircleParticlePrefab = effect;
    ring->ComboPrefab = partTemplate;
    UIGamePlay* hud = nullptr;
    MakeObject("UIGamePlay", nullptr, [&hud](GameObject& o) {
        hud = o.AddComponent<UIGamePlay>();
        hud->FireImage = o.CreateChild("Fire")->AddComponent<Image>();
    });
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won);
        game->OnLevelStart();
        game->StartRun();
        wind->SetActive(false);
        effect->SetActive(false);
        // Fills both halves from empty in one pickup, which relies on the level start having
        // cleared the ring of the round before.
        ring->CollectObjects(29);
        ASSERT_TRUE(ring->ComboActive);
        EXPECT_TRUE(wind->activeSelf() && effect->activeSelf());
        EXPECT_TRUE(game->anim->GetBool("Flying"));
        EXPECT_EQ(runner->MovementSpeed, ring->ComboRunSpeed);
        EXPECT_TRUE(hud->IsComboEnable);
        EXPECT_FLOAT_EQ(hud->ComboTimer, 4.0f);
        EXPECT_FLOAT_EQ(hud->FireImage->fillAmount, 1.0f);
        rig->SetCameraPos(0);
        // The win comes while the combo is running; the combo still lasts its full time, but
        // leaves IsComboEnable set.
        if (won) game->OnLevelSuccess();
        Frames(90);
        EXPECT_NEAR(hud->FireImage->fillAmount, 0.5f, 0.01f) << "the bar drains evenly over the combo";
        Frames(91);
        EXPECT_FALSE(ring->ComboActive);
        EXPECT_EQ(hud->IsComboEnable, won) << "a combo that reached the finish leaves the HUD alone";
        EXPECT_FALSE(wind->activeSelf() || effect->activeSelf());
        EXPECT_FALSE(game->anim->GetBool("Flying"));
        EXPECT_EQ(runner->MovementSpeed, ring->DefaultRunSpeed);
        EXPECT_TRUE(ring->InstantiatedComboPrefab) << "the closing piece stays until a break";
    }
}

namespace {

/// Notes the physics step on which the ring's combo is first seen over.
class ComboEndWatcher : public Component {
public:
    const CircleManager* ring = nullptr;
    long endedAt = 0;
    void FixedUpdate() override {
        // 0 stands for not seen yet, so the first step that finds the combo over is kept and later
        // ones do not replace it.
        if (endedAt == 0 && !ring->ComboActive) endedAt = Time::fixedStepCount;
    }
};

// The parameter is the frame time in seconds.
class ComboFrameTimeTest : public GameFixture, public ::testing::WithParamInterface<float> {};

}  // namespace

TEST_P(ComboFrameTimeTest, ComboEndsOnTheSamePhysicsStepAtAnyFrameTime) {
    StartGame();
    game->StartRun();
    ring->RightObjectsCount = CircleManager::MaxHalfCount - 1;
    ring->LeftObjectsCount = CircleManager::MaxHalfCount - 1;
    const long startedAt = Time::fixedStepCount;
    ring->CollectObjects(1);
    ASSERT_TRUE(ring->ComboActive);
    auto* watcher = MakeObject("Watcher", nullptr, [this](GameObject& o) {
                        o.AddComponent<ComboEndWatcher>()->ring = ring;
                    })->GetComponent<ComboEndWatcher>();
    // Runs about 3.5 s in whole frames, enough for the combo to end at each frame time. The
    // longest, 0.13 s, gives 26 frames or 3.38 s, and since it spans 6.5 physics steps of 0.02 s,
    // the end falls inside a frame.
    Frames(static_cast<int>(3.5f / GetParam()), GetParam());
    // Three seconds are 150 steps; the step after the last one sees the runner touchable.
    EXPECT_EQ(watcher->endedAt - startedAt, 150);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, ComboFrameTimeTest,
                         ::testing::Values(1.0f / 144.0f, 1.0f / 60.0f, 1.0f / 30.0f, 0.13f));
