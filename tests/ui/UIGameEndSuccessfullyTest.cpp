// The simpler level-complete screen: the reward paid at its start, the button's rebinding after
// three seconds of real time and the countdown on the button.

#include <gtest/gtest.h>

#include <string>

#include "platform/sdk/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/ScreenFixture.h"
#include "ui/UIGameEndSuccessfully.h"

// Shows the simpler level-complete screen and checks its payment, its button's two bindings and
// its countdown. Profile values the screen reads at its start must be set before Show, while
// fields of the screen itself are set after it. A separate table test covers the number format
// used by the countdown.
class GameEndSuccessfully : public ScreenChange {
protected:
    /// Its shipped template, shown under the screen parent the way the screen manager shows a screen.
    UIGameEndSuccessfully* Show() {
        const auto screen = Resources::Load<Template>("UIPrefabs/UIGameEndSuccessfully");
        EXPECT_TRUE(screen);
        // ASSERT macros cannot be used in a function that returns a value, so a failed load is
        // recorded above and null is returned for the caller to assert on.
        if (!screen) return nullptr;
        Instantiate(*screen, UIManager::Instance->UIPrefabCreateTransform.Get());
        // One frame lets the screen start, so the reward is already paid when the caller looks.
        Frames(1);
        return Shown<UIGameEndSuccessfully>();
    }
};

TEST_F(GameEndSuccessfully, PaysTheLevelsCoinsAtItsStartAndShowsTheNewBalance) {
    AppValueController::Instance->MONEY = 1000;
    AppValueController::Instance->MoneyRewardOnLevelEnd = 15;
    UIGameEndSuccessfully* screen = Show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GoldRewardText->text, "15");
    EXPECT_EQ(screen->TotalGoldText->text, "1015");
    EXPECT_EQ(AppValueController::Instance->MONEY, 1015);
    // More frames must not pay again: 1000 + 15 stays 1015.
    Frames(10);
    EXPECT_EQ(AppValueController::Instance->MONEY, 1015);
}

TEST_F(GameEndSuccessfully, ButtonTurnsIntoTheNextLevelButtonAfterThreeRealSecondsKeepingItsTemplateHandler) {
    LogCapture log;
    // The tests tell the two actions apart by their log messages, so debug messages must get
    // through.
    spdlog::default_logger()->set_level(spdlog::level::debug);
    UIGameEndSuccessfully* screen = Show();
    ASSERT_NE(screen, nullptr);
    Button* button = screen->WatchAdAndNextLevelButton.Get();
    // Handlers from the template are kept apart from listeners added in code; RemoveAllListeners
    // and the rebinding must leave this count alone.
    const size_t bound = button->onClick.handlers.size();
    ASSERT_EQ(bound, 1u);
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([] {});

    // Real time runs on while the game stands still.
    Time::timeScale = 0.0f;
    // 175 frames of 1/60 s are about 2.92 s, just short of the change; the ten frames below carry
    // it past 3 s.
    Frames(60 * 3 - 5);
    button->onClick.Invoke();
    EXPECT_EQ(log.Count("watch-ad button"), 0) << "the first binding was replaced by hand";
    Frames(10);
    // One listener means that the rebinding replaced the empty one instead of adding to it.
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
    EXPECT_EQ(button->onClick.handlers.size(), bound);
    button->onClick.Invoke();
    EXPECT_EQ(log.Count("next-level button"), 1);
    EXPECT_EQ(log.Count("watch-ad button"), 0);
    // The template's own handler still runs: it asks for the main menu.
    EXPECT_TRUE(UIManager::Instance->UIAnimationActive);
}

TEST_F(GameEndSuccessfully, FirstBindingIsTheWatchAdAction) {
    LogCapture log;
    spdlog::default_logger()->set_level(spdlog::level::debug);
    UIGameEndSuccessfully* screen = Show();
    ASSERT_NE(screen, nullptr);
    // Half a second, well before the button changes its action.
    Frames(30);
    screen->WatchAdAndNextLevelButton->onClick.Invoke();
    EXPECT_EQ(log.Count("watch-ad button"), 1);
    EXPECT_EQ(log.Count("next-level button"), 0);
}

TEST_F(GameEndSuccessfully, CountdownRunsPerPhysicsStepIntoNegativeValues) {
    UIGameEndSuccessfully* screen = Show();
    ASSERT_NE(screen, nullptr);
    screen->WatchAdTime = 3.0f;
    // A frame as long as one physics step runs the countdown once, from 3 to 2.98.
    Frames(1, Time::fixedDeltaTime);
    EXPECT_EQ(screen->WatchAdAndNextLevelButtonText->text, "2.98");
    // 160 more steps of 0.02 take off 3.2, which leaves about -0.22.
    Frames(160, Time::fixedDeltaTime);
    EXPECT_LT(screen->WatchAdTime, 0.0f);
    // Compared through the formatter because repeated float subtraction leaves rounding errors
    // that a fixed text would not match.
    EXPECT_EQ(screen->WatchAdAndNextLevelButtonText->text,
              UIGameEndSuccessfully::FormatGeneral(screen->WatchAdTime));
    EXPECT_EQ(screen->WatchAdAndNextLevelButtonText->text.front(), '-');
}

struct GeneralCase {
    float value;
    char separator;
    const char* text;
};

TEST(GameEndSuccessfullyText, GeneralFormWithSevenDigitsAndTheLocalesSeparator) {
    FreshEngine engine;
    for (const GeneralCase c :
         {GeneralCase{2.98f, '.', "2.98"}, GeneralCase{0.5f, '.', "0.5"}, GeneralCase{-0.02f, '.', "-0.02"},
          GeneralCase{2.98f, ',', "2,98"}, GeneralCase{3.0f, ',', "3"},
          GeneralCase{0.1234567891f, '.', "0.1234568"}, GeneralCase{-1234.5f, ',', "-1234,5"}}) {
        SystemInfo::decimalSeparator = c.separator;
        EXPECT_EQ(UIGameEndSuccessfully::FormatGeneral(c.value), c.text) << c.value;
    }
}
