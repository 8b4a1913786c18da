// The run's HUD: its counters, the progress bar toward the finish line and the combo bar.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/ScreenFixture.h"

class Hud : public ScreenChange {
protected:
    void SetUp() override {
        ScreenChange::SetUp();
        Request(UIPrefabNames::UIGamePlay);
        hud = FramesUntilShown<UIGamePlay>();
        ASSERT_NE(hud, nullptr);
        // Its start steps.
        Frames(1);
    }
    UIGamePlay* hud = nullptr;
};

TEST_F(Hud, CountersShowTheRunsCountsAndTheLevelNumbers) {
    struct Case {
        int level;
        const char* current;
        const char* next;
    };
    for (const Case c :
         {Case{9, "9", "10"}, Case{std::numeric_limits<int>::max(), "2147483647", "2147483648"}}) {
        SCOPED_TRACE(c.level);
        game->CollectedCirclePartCount = 14;
        game->CollectedCoinCount = 7;
        game->FakeKeyCount = 2;
        LevelController::Instance->CurrentLevelIndex = c.level;
        UIGamePlay::RefreshShown();
        EXPECT_EQ(hud->CircleCountText->text, "14");
        EXPECT_EQ(hud->CoinCountText->text, "7");
        EXPECT_EQ(hud->KeyCountText->text, "2");
        EXPECT_EQ(hud->CurrentLevelText->text, c.current);
        EXPECT_EQ(hud->NextLevelText->text, c.next);
    }
}

TEST_F(ScreenChange, HudProgressBarMeasuresFromTheStartAndKeepsItsFillPastTheFinish) {
    Transform* ring = CircleManager::Instance->CircleParent.Get();
    ASSERT_NE(ring, nullptr);
    GameObject* finish = MakeObject("Finish", nullptr);
    game->LevelEndPoint = finish->transform();
    // The finish 100 units ahead when the HUD starts; the ring's own motion is taken out by
    // placing the finish relative to the ring before every frame.
    auto finishAhead = [&](float distance) {
        finish->transform()->SetPosition(ring->position() + Vector3(0.0f, 0.0f, distance));
    };
    finishAhead(100.0f);
    Request(UIPrefabNames::UIGamePlay);
    Frames(30);
    UIGamePlay* hud = Shown<UIGamePlay>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NEAR(hud->startDis, 100.0f, 0.01f);
    Image* bar = hud->ProgressBarFillImage.Get();

    finishAhead(40.0f);
    Frames(1);
    EXPECT_EQ(static_cast<float>(bar->fillAmount), 0.0f) << "the bar moves only while the run is on";
    game->IsLevelStart = true;
    struct Step {
        float ahead, fill;
    };
    // Farther than at the start reads 0; then 60 % of the way; then past the finish the fill stays.
    for (const Step step : {Step{150.0f, 0.0f}, Step{40.0f, 0.6f}, Step{-5.0f, 0.6f}, Step{-50.0f, 0.6f}}) {
        finishAhead(step.ahead);
        Frames(1);
        EXPECT_NEAR(static_cast<float>(bar->fillAmount), step.fill, 0.01f) << step.ahead;
    }
}

TEST_F(Hud, AFourSecondComboCountsThreeTwoOneZeroAndHidesTheBar) {
    hud->ComboTimer = 4.0f;
    hud->IsComboEnable = true;
    std::vector<std::string> shown;
    int steps = 0;
    // One physics step per frame.
    for (; steps < 300 && hud->IsComboEnable; ++steps) {
        Frames(1, Time::fixedDeltaTime);
        ASSERT_EQ(hud->ComboBarParent->activeSelf(), hud->IsComboEnable) << steps;
        const std::string& text = hud->ComboBarTimerText->text;
        if (shown.empty() || shown.back() != text) shown.push_back(text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_NEAR(steps, 200, 1);
    EXPECT_FALSE(hud->ComboBarParent->activeSelf());
}
