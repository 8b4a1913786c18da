// The main menu's texts, its play button and the tap area that starts the run.

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/MouseDownZone.h"
#include "ui/ScreenFixture.h"

namespace {

// Checks the menu's texts and the two ways to start a run, its play button and its tap area.
// PlayZone finds the tap area in the current scene and gives null when there is none, so tests
// assert it before tapping. A start shows in IsLevelStart, the HUD and a single progression event,
// which the tests use to tell one start from two or none.
GameObject* PlayZone() {
    MouseDownZone* zone = Scene::Current()->FindObjectOfType<MouseDownZone>();
    return zone ? zone->gameObject() : nullptr;
}

}  // namespace

TEST_F(ScreenChange, MenuShowsTheLevelAndTheCoinsEachTimeItIsShown) {
    LevelController::Instance->CurrentLevelIndex = 12;
    AppValueController::Instance->MONEY = 345;
    Request(UIPrefabNames::MainMenu);
    Frames(30);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->LevelText->text, "LEVEL 12");
    EXPECT_EQ(Menu()->CoinText->text, "345");
    AppValueController::Instance->MONEY = 0;
    // Refreshes the menu already on screen, without another request.
    Menu()->UIUpdate();
    EXPECT_EQ(Menu()->CoinText->text, "0");
}

TEST_F(ScreenChange, PlayButtonRequestsTheHudAndStartsTheRunWithTheHeldKeys) {
    AppValueController::Instance->KEY = 2;
    ASSERT_TRUE(game->anim.Get());
    // Set first, so that finding it false afterwards proves the start cleared it.
    game->anim->SetBool("Dance", true);
    Menu()->SetPlayButton();
    // No frame has run yet: the press itself begins the screen change and starts the run.
    EXPECT_TRUE(UIManager::Instance->UIAnimationActive);
    EXPECT_TRUE(game->IsLevelStart);
    EXPECT_EQ(game->FakeKeyCount, 2);
    EXPECT_FALSE(game->anim->GetBool("Dance"));
    EXPECT_EQ(ProgressionStarts(), 1);
    Frames(30);
    EXPECT_TRUE(HudShown());
}

TEST_F(ScreenChange, TwoTapsOnTheMenuChangeTheScreenOnceAndReportOneStart) {
    FramesUntilLoadingCloses();
    GameObject* zone = PlayZone();
    ASSERT_NE(zone, nullptr);
    Tap(*zone);
    // The first tap's change is under way and the menu is still there to be tapped.
    ASSERT_NE(Menu(), nullptr);
    Tap(*zone);
    Frames(30);
    // A second change let through by the second tap could leave another screen under this parent.
    EXPECT_EQ(UIManager::Instance->UIPrefabCreateTransform->childCount(), 1);
    EXPECT_TRUE(HudShown());
    EXPECT_EQ(ProgressionStarts(), 1);
}

TEST_F(ScreenChange, TapAreaIgnoresTapsWhilePausedOrAwayFromTheMenu) {
    FramesUntilLoadingCloses();
    GameObject* zone = PlayZone();
    ASSERT_NE(zone, nullptr);
    game->IsGamePaused = true;
    Tap(*zone);
    EXPECT_FALSE(game->IsLevelStart);
    EXPECT_FALSE(UIManager::Instance->UIAnimationActive);
    game->IsGamePaused = false;

    // A tap area left on another screen: with no menu shown a tap starts nothing.
    Request(UIPrefabNames::UIGamePlay);
    Frames(30);
    ASSERT_EQ(Menu(), nullptr);
    // Cleared so that a true value below could only come from the stray tap.
    game->IsLevelStart = false;
    GameObject* stray =
        MakeObject("StrayZone", UIManager::Instance->UIPrefabCreateTransform.Get(), [](GameObject& o) {
            auto* rect = o.AddComponent<RectTransform>();
            // Stretched over the whole parent, so the tap lands on the zone.
            rect->anchorMin = Vector2(0.0f);
            rect->anchorMax = Vector2(1.0f);
            rect->Sync();
            o.AddComponent<Image>();
            o.AddComponent<MouseDownZone>();
        });
    Tap(*stray);
    EXPECT_FALSE(game->IsLevelStart);
    EXPECT_EQ(ProgressionStarts(), 0);
}
