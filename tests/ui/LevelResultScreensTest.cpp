// The level-complete and level-failed screens from their shipped templates, on the small game scene
// started the way the game starts: the rewards, the decline, the claim video and its coin flight, the
// heart countdown and the skip video.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "platform/data/PrefsStore.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/LogCapture.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/LanguageManager.h"
#include "ui/ScreenFixture.h"
#include "ui/UILevelFailed.h"
#include "ui/UILevelSuccess.h"

namespace {

// Shared ground for both result screens: a network with short videos is in place before the scene
// starts, and Show hands back a screen early enough for a test to change its fields before they
// are first used.
class ResultScreen : public ScreenChange {
protected:
    void SetUp() override {
        // The ads manager listens to the network it finds at start.
        UseAds(Script());
        ScreenChange::SetUp();
        // Waits for the rewarded video so that a claim can play it at once. The limit of 120
        // frames keeps a network that never gets ready from hanging the setup.
        for (int frame = 0; frame < 120 && !PlatformServices::Ads().IsReady("rewardedVideo"); ++frame)
            Frames(1);
    }

    /// How the videos end.
    virtual AdScript Script() const { return AdScript::Finish; }

    /// A network whose videos last 0.2 s and end as `script` says.
    static void UseAds(AdScript script) {
        AdNetworkOptions options;
        options.script = script;
        options.videoSeconds = 0.2f;
        PlatformServices::SetAds(std::make_unique<AdNetwork>(options));
    }

    /// Requests the screen and returns its component as soon as the new one shows, before its first
    /// frame.
    template <class T>
    T* Show(UIPrefabNames id) {
        // The screen of this type already showing, if there is one, is remembered so that a
        // repeated request is not answered with the old instance. Tests that loop over cases
        // depend on this.
        const Ref<T> shown(Scene::Current()->FindObjectOfType<T>());
        Request(id);
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1);
            T* screen = Scene::Current()->FindObjectOfType<T>();
            if (screen && screen != shown.Get()) return screen;
        }
        // No new screen came within 60 frames; callers assert on the null before they touch the
        // screen.
        return nullptr;
    }

    // Sets the reward before the request, so the new screen finds it. The multiplier's fraction is
    // dropped: 15 coins at 2.9 pay 15 x 2 = 30, and a claim doubles that to 60. Rounding up would
    // give 45, so the expected 30 also pins the truncation.
    UILevelSuccess* ShowLevelComplete(int keys) {
        AppValueController::Instance->MoneyRewardOnLevelEnd = 15;
        AppValueController::Instance->KEY = keys;
        GameManager::Instance->RewardMultiplier = 2.9f;
        return Show<UILevelSuccess>(UIPrefabNames::UILevelSuccess);
    }

    /// The chest screen was asked for: it shows, or its template is not shipped and says so.
    bool ChestRequested(const LogCapture& log) const {
        return log.Count("UIChestReward") > 0 || ChildNamed("UIChestReward") != nullptr;
    }
};

TEST_F(ResultScreen, LevelCompleteShowsTheRewardsAndTheClaimCaptionInEveryLanguage) {
    UILevelSuccess* screen = ShowLevelComplete(2);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->CoinCountText->text, "+30");
    EXPECT_EQ(screen->ClaimCoinText->text, "+60");
    EXPECT_EQ(screen->ChestKeyCountText->text, "+2");
    struct Captions {
        const char* language;
        const char* claim;
        const char* title;
        const char* decline;
    };
    // The same open screen is switched through the languages: the setting is stored, the manager
    // reads it again, and UIUpdate rewrites the captions. Without that last call the screen would
    // not have been told of the change.
    for (const Captions& expected : {Captions{"TR", "X2 AL", "SEVİYE TAMAMLANDI", "HAYIR, SAĞ OL!"},
                                     Captions{"DE", "X2 HOLEN", "LEVEL GESCHAFFT", "NEIN, DANKE!"},
                                     Captions{"EN", "CLAIM X2", "LEVEL COMPLETED", "NO THANKS!"}}) {
        SCOPED_TRACE(expected.language);
        PrefsStore::SetString(LanguageManager::Instance->LanguageSettingName, expected.language);
        LanguageManager::Instance->CheckLanguage();
        screen->UIUpdate();
        EXPECT_EQ(screen->ClaimRewardsText->text, expected.claim);
        EXPECT_EQ(screen->LevelCompletedText->text, expected.title);
        EXPECT_EQ(screen->NoThanksText->text, expected.decline);
    }
}

TEST_F(ResultScreen, RewardsNearTheTopOfTheRangeShowAndPayNoMoreThanTheLargestBalance) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    struct Case {
        int coins;
        float multiplier;
        int claimFactor;
        const char* shown;
        const char* claim;
    };
    // Each row passes the int range at another step. The second overflows when the reward is
    // multiplied, the third has a multiplier that no int can hold, and the last overflows only in
    // the claim: 1073741824 fits, but its double is 2147483648, one more than the largest int.
    const Case cases[] = {
        {15, 2.9f, 2, "+30", "+60"},
        {kLargest, 2.9f, 2, "+2147483647", "+2147483647"},
        {15, 1e20f, 2, "+2147483647", "+2147483647"},
        {kLargest / 2 + 1, 1.0f, 2, "+1073741824", "+2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        UILevelSuccess* screen = ShowLevelComplete(0);
        ASSERT_NE(screen, nullptr);
        // ShowLevelComplete has just set 15 coins and 2.9, so the case's values go in after it and
        // UIUpdate works the texts out again.
        AppValueController* profile = AppValueController::Instance;
        profile->MoneyRewardOnLevelEnd = c.coins;
        profile->AdsMoneyRewardOnLevelEndMultiplier = c.claimFactor;
        GameManager::Instance->RewardMultiplier = c.multiplier;
        screen->UIUpdate();
        EXPECT_EQ(screen->CoinCountText->text, c.shown);
        EXPECT_EQ(screen->ClaimCoinText->text, c.claim);
        // A decline with the balance near the top fills it up to the top.
        profile->GameMoneyEconomy(kLargest - 5 - profile->MONEY);
        // The balance is now 5 below the top and every case pays at least 30, so an unclamped sum
        // would overflow.
        screen->SetNoThanksButton();
        Frames(60);
        EXPECT_EQ(profile->MONEY, kLargest);
        EXPECT_EQ(PrefsStore::GetInt("MONEY"), profile->MONEY);
        profile->AdsMoneyRewardOnLevelEndMultiplier = 2;
    }
}

struct DeclineCase {
    int keys;
    bool toChest;
};

class LevelCompleteDecline : public ResultScreen, public ::testing::WithParamInterface<DeclineCase> {};

// The balance and level are read once the screen is up, so the differences measured belong to the
// decline alone: 30 coins, not the claim's 60, and one level.
TEST_P(LevelCompleteDecline, TakesThePlainRewardThenTheChestOrTheNextLevel) {
    const DeclineCase c = GetParam();
    UILevelSuccess* screen = ShowLevelComplete(c.keys);
    ASSERT_NE(screen, nullptr);
    const int money = AppValueController::Instance->MONEY;
    const int level = LevelController::Instance->CurrentLevelIndex;
    // Capturing starts before the press, because the chest request may leave its only trace in the
    // log.
    LogCapture log;
    screen->SetNoThanksButton();
    Frames(60);
    EXPECT_EQ(AppValueController::Instance->MONEY, money + 30);
    // The payout advances the level at once, on the way to the chest screen too.
    EXPECT_EQ(LevelController::Instance->CurrentLevelIndex, level + 1);
    EXPECT_EQ(PrefsStore::GetInt("CurrentLevelIndex"), level + 1);
    EXPECT_EQ(ChestRequested(log), c.toChest);
    EXPECT_EQ(Menu() != nullptr, !c.toChest);
}

// Two and three keys stand on either side of the point where the chest opens.
INSTANTIATE_TEST_SUITE_P(Keys, LevelCompleteDecline,
                         ::testing::Values(DeclineCase{2, false}, DeclineCase{3, true}));

TEST_F(ResultScreen, TheDeclineButtonShowsAfterItsDelayOrAfterOneFrameWithoutOne) {
    for (const float delay : {2.0f, 0.0f}) {
        SCOPED_TRACE(delay);
        UILevelSuccess* screen = ShowLevelComplete(0);
        ASSERT_NE(screen, nullptr);
        // Show returns before the screen's first frame, so the delay set here is the one that
        // frame starts with.
        screen->NoThanksTimer = delay;
        // The first frame starts the delay; a zero delay still lasts that one frame.
        Frames(delay > 0.0f ? static_cast<int>(delay * 60.0f) - 1 : 1);
        EXPECT_FALSE(screen->NoThanksButtonGameObject->activeSelf());
        Frames(delay > 0.0f ? 3 : 1);
        EXPECT_TRUE(screen->NoThanksButtonGameObject->activeSelf());
    }
}

TEST_F(ResultScreen, AWatchedClaimCreditsOnceFliesTheCoinsAndGoesOnToTheNextLevel) {
    UILevelSuccess* screen = ShowLevelComplete(3);
    ASSERT_NE(screen, nullptr);
    const int money = AppValueController::Instance->MONEY;
    const int level = LevelController::Instance->CurrentLevelIndex;
    // The reference turns false once the screen is destroyed, which the raw pointer cannot show;
    // it is tested before the screen's fields are read again.
    const Ref<UILevelSuccess> shown(screen);
    screen->SetRewardButton();
    Frames(20);  // the 0.2 s video and its outcome
    ASSERT_TRUE(shown);
    EXPECT_EQ(AppValueController::Instance->MONEY, money + 60);
    EXPECT_TRUE(screen->RayLimiterImage->activeSelf());
    // The flight's full length in seconds: 0.03 for each coin spawned, then the two timers of the
    // screen.
    const float flight =
        static_cast<float>(screen->SpawnCoinCount) * 0.03f + screen->TimerCount + screen->FinalTimerCount;
    // With the 20 frames already run, this stops one flight's length after the press. The video
    // took about 12 of those frames, so the flight still has about that many to go.
    Frames(static_cast<int>(flight * 60.0f) - 20);
    // The coins are on their way and the counter heads for the new balance.
    ASSERT_TRUE(shown);
    EXPECT_GT(screen->CoinsParent->childCount(), 0);
    const int counted = std::stoi(screen->CoinCountText->text);
    EXPECT_GT(counted, money);
    EXPECT_LE(counted, money + 60);
    // Well past the end of the flight, so a second credit or a late change of screen would show in
    // the checks below.
    Frames(90);
    // Nothing else credits the claim, and more than two keys do not lead to the chest here.
    EXPECT_EQ(AppValueController::Instance->MONEY, money + 60);
    EXPECT_EQ(PrefsStore::GetInt("MONEY"), money + 60);
    EXPECT_EQ(LevelController::Instance->CurrentLevelIndex, level + 1);
    EXPECT_FALSE(shown);
    EXPECT_NE(Menu(), nullptr);
}

// Here the stop is 15 frames later than in the test above, counted from the press: late enough for
// the counter to have arrived, early enough for the screen to be there still.
TEST_F(ResultScreen, TheCoinCounterEndsOnTheNewBalance) {
    UILevelSuccess* screen = ShowLevelComplete(0);
    ASSERT_NE(screen, nullptr);
    const int money = AppValueController::Instance->MONEY;
    screen->SetRewardButton();
    Frames(20);
    // Stop just before the completion replaces the screen.
    const float flight =
        static_cast<float>(screen->SpawnCoinCount) * 0.03f + screen->TimerCount + screen->FinalTimerCount;
    Frames(static_cast<int>(flight * 60.0f) - 5);
    ASSERT_NE(Scene::Current()->FindObjectOfType<UILevelSuccess>(), nullptr);
    EXPECT_EQ(screen->CoinCountText->text, std::to_string(money + 60));
}

struct VideoCase {
    const char* name;
    AdScript script;
};

class LevelVideoNotWatched : public ResultScreen, public ::testing::WithParamInterface<VideoCase> {
protected:
    // SetUp asks for the script, so each parameter's network is in place before the ads manager
    // starts.
    AdScript Script() const override { return GetParam().script; }
};

TEST_P(LevelVideoNotWatched, ChangesNothingOnEitherScreen) {
    // Read once before both screens, so the checks at the end cover the two unrewarded presses
    // together.
    const int money = AppValueController::Instance->MONEY;
    const int level = LevelController::Instance->CurrentLevelIndex;
    UILevelSuccess* success = ShowLevelComplete(0);
    ASSERT_NE(success, nullptr);
    success->SetRewardButton();
    // Half a second outlasts the 0.2 s video, so an outcome wrongly taken as watched would have
    // had time to act.
    Frames(30);
    EXPECT_EQ(Scene::Current()->FindObjectOfType<UILevelSuccess>(), success);
    EXPECT_FALSE(success->RayLimiterImage->activeSelf());
    EXPECT_EQ(success->CoinsParent->childCount(), 0);

    UILevelFailed* failed = Show<UILevelFailed>(UIPrefabNames::UILevelFail);
    ASSERT_NE(failed, nullptr);
    failed->SetRewardButton();
    Frames(30);
    EXPECT_EQ(Scene::Current()->FindObjectOfType<UILevelFailed>(), failed);
    EXPECT_EQ(AppValueController::Instance->MONEY, money);
    EXPECT_EQ(LevelController::Instance->CurrentLevelIndex, level);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LevelVideoNotWatched,
                         ::testing::Values(VideoCase{"Skipped", AdScript::Skip},
                                           VideoCase{"Failed", AdScript::Fail},
                                           VideoCase{"Unready", AdScript::Unready}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows the whole countdown, one number a second. The heart empties in step with it, so at 7 it
// is 0.7 full; the tolerance of 0.02 equals 12 of the 600 frames.
TEST_F(ResultScreen, LevelFailedCountsDownWithTheHeartAndRebuildsTheSameLevel) {
    const int level = LevelController::Instance->CurrentLevelIndex;
    UILevelFailed* screen = Show<UILevelFailed>(UIPrefabNames::UILevelFail);
    ASSERT_NE(screen, nullptr);
    Frames(1);
    EXPECT_EQ(screen->HeartCounterText->text, "10");
    for (int shown = 9; shown >= 0; --shown) {
        Frames(60);
        EXPECT_EQ(screen->HeartCounterText->text, std::to_string(shown));
        EXPECT_NEAR(static_cast<float>(screen->HeartFull->fillAmount), shown / 10.0f, 0.02f);
    }
    // Half a second after 0 the level is rebuilt and the menu asked for.
    Frames(25);
    // 25 frames after the 0 the half second (30 frames) is not over, so the menu must not be there
    // yet; 40 more leave time for the rebuild and the request.
    EXPECT_EQ(Menu(), nullptr);
    Frames(40);
    EXPECT_NE(Menu(), nullptr);
    EXPECT_EQ(LevelController::Instance->CurrentLevelIndex, level);
}

TEST_F(ResultScreen, LevelFailedStandsStillAtTimeScaleZero) {
    UILevelFailed* screen = Show<UILevelFailed>(UIPrefabNames::UILevelFail);
    ASSERT_NE(screen, nullptr);
    Frames(1);
    Time::timeScale = 0.0f;
    const float fill = screen->HeartFull->fillAmount;
    // Ten seconds' worth of frames, enough to run the whole countdown down if it ignored the time
    // scale.
    Frames(600);
    EXPECT_EQ(screen->HeartCounterText->text, "10");
    EXPECT_EQ(static_cast<float>(screen->HeartFull->fillAmount), fill);
    EXPECT_FALSE(screen->NoThanksButtonGameObject->activeSelf());
    // The time scale is global, so it goes back to 1; the 9 a second later shows that the
    // countdown resumes where it stood instead of catching up.
    Time::timeScale = 1.0f;
    Frames(60);
    EXPECT_EQ(screen->HeartCounterText->text, "9");
}

// One way to leave the failed screen; levelsSkipped is how far the level index must move, 0 for a
// decline and 1 for a watched video.
struct FailedWayOut {
    const char* name;
    bool watchesVideo;
    int levelsSkipped;
};

class LevelFailedWayOut : public ResultScreen, public ::testing::WithParamInterface<FailedWayOut> {};

TEST_P(LevelFailedWayOut, LeadsToTheMenuWithTheSameOrTheNextLevel) {
    const int level = LevelController::Instance->CurrentLevelIndex;
    UILevelFailed* screen = Show<UILevelFailed>(UIPrefabNames::UILevelFail);
    ASSERT_NE(screen, nullptr);
    if (GetParam().watchesVideo) {
        screen->SetRewardButton();
    } else {
        screen->SetNoThanksButton();
    }
    // One wait serves both ways out: it covers the 0.2 s video as well as the change to the menu.
    Frames(60);
    EXPECT_NE(Menu(), nullptr);
    EXPECT_EQ(LevelController::Instance->CurrentLevelIndex, level + GetParam().levelsSkipped);
}

INSTANTIATE_TEST_SUITE_P(Ways, LevelFailedWayOut,
                         ::testing::Values(FailedWayOut{"Declined", false, 0},
                                           FailedWayOut{"WatchedVideo", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
