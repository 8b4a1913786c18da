// The level-failed screen's line of why the run failed, from the shipped screen and the shipped
// phrases: one row per cause the game knows, and no line at all when it knows none.

#include <string>

#include "gameplay/FailCause.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/ScreenFixture.h"
#include "ui/UIFailReason.h"
#include "ui/UILevelFailed.h"

namespace {

TEST_F(ScreenChange, TheFailedScreenSaysWhyTheRunFailed) {
    const struct {
        FailCause cause;
        const char* line;
    } cases[] = {
        {FailCause::LeanLeft, "LEAN LEFT"},
        {FailCause::LeanRight, "LEAN RIGHT"},
        {FailCause::LeanFurtherLeft, "LEAN FURTHER LEFT"},
        {FailCause::LeanFurtherRight, "LEAN FURTHER RIGHT"},
        {FailCause::OntoTheRails, "LEAN ONTO THE RAILS"},
        {FailCause::TooShortForTheGap, "RING TOO SHORT FOR THE GAP"},
        {FailCause::TooShortForTheRoll, "RING TOO SHORT FOR THAT ROLL"},
        {FailCause::Obstacle, "AN OBSTACLE HIT YOU"},
        {FailCause::None, ""},
    };
    FramesUntilLoadingCloses();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        GameManager::Instance->LastFailCause = c.cause;
        Request(UIPrefabNames::UILevelFail);
        Frames(2);
        ASSERT_NE(FramesUntilShown<UILevelFailed>(), nullptr);
        const UIFailReason* reason = Shown<UIFailReason>();
        ASSERT_NE(reason, nullptr);
        EXPECT_EQ(reason->ReasonText->text, c.line);
        EXPECT_EQ(reason->ReasonLine->activeSelf(), c.cause != FailCause::None);
        Request(UIPrefabNames::MainMenu);
        ASSERT_NE(FramesUntilShown<UIMainMenu>(), nullptr);
    }
}

}  // namespace
