/*
 * Checks what reaches the in-memory analytics when the game reports progress, money and ads. A
 * report starts as a direct call on the manager or as a game or profile action, and the tests read
 * it back as JSON, mostly by category. The video timer runs on clockMs, which stands still until a
 * test moves it, so the expected durations are exact.
 */
#include "platform/sdk/SystemInfo.h"
#include "platform/sequence/SequenceRunner.h"
#include "services/AdsManager.h"
#include "services/GameAnalyticsManager.h"
#include "services/ServicesFixture.h"

namespace {

class GameAnalyticsManagerTest : public ServicesFixture {};

TEST_F(GameAnalyticsManagerTest, EveryEventCarriesTheDeviceIdentifierSetWhenTheManagerIsMade) {
    GameAnalyticsManager* manager = Clone<GameAnalyticsManager>("GameAnalyticsManager");
    EXPECT_TRUE(analytics->IsInitialized()) << "the service starts while the manager is made";
    // Changed once the manager exists, so the events below can carry DeviceId only if the
    // identifier was taken earlier and is not read again for each event.
    SystemInfo::deviceUniqueIdentifier = "ffffffffffffffffffffffffffffffff";
    manager->AnaliticPlayerProgression(ProgressionStatus::Start, 3);
    manager->AnalyticDiscover("Store:Open");

    // Two reports are made above, yet three events are expected: the additional one must carry the
    // same identifier.
    ASSERT_EQ(analytics->events().size(), 3u);
    for (const nlohmann::json& event : analytics->events())
        EXPECT_EQ(event["userId"], DeviceId) << event.dump();
}

TEST_F(GameAnalyticsManagerTest, ADeviceWithoutAnIdentifierReportsAsUnknown) {
    // Cleared before the clone, because the identifier is taken while the manager is made.
    SystemInfo::deviceUniqueIdentifier.clear();
    Clone<GameAnalyticsManager>("GameAnalyticsManager");
    EXPECT_EQ(analytics->userId(), "unknown");
}

TEST_F(GameAnalyticsManagerTest, ReportsCarryTheGamesNamesAndNumbers) {
    GameAnalyticsManager* manager = Clone<GameAnalyticsManager>("GameAnalyticsManager");
    manager->AnaliticPlayerProgression(ProgressionStatus::Fail, 12);
    // The direction goes into flow and the sign is dropped: false with -4500 is recorded as a Sink
    // of 4500.0.
    manager->AnalyticBalanceVirtualEconomy(false, EconomyCurrencies::Money, -4500.0f,
                                           EconomyItemType::Default, "Money");
    manager->AnalyticBalanceVirtualEconomy(true, EconomyCurrencies::TireGold, 25.0f,
                                           EconomyItemType::LuckWheel, "Wheel");
    manager->AnalyticADSTracker(true, AdAction::Show, AdType::RewardedVideo, "storeAdReward", 5000);
    // Passes the same 5000 as the call above, so the missing durationMs below is due to the failed
    // show and not to a missing argument.
    manager->AnalyticADSTracker(false, AdAction::FailedShow, AdType::RewardedVideo, "reward3xKey", 5000);

    const auto progression = Events("progression");
    ASSERT_EQ(progression.size(), 1u);
    EXPECT_EQ(progression[0]["status"], "Fail");
    EXPECT_EQ(progression[0]["progression01"], "12");
    const auto resources = Events("resource");
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(resources[0]["flow"], "Sink");
    EXPECT_EQ(resources[0]["currency"], "Money");
    EXPECT_EQ(resources[0]["amount"], 4500.0);
    EXPECT_EQ(resources[0]["itemType"], "Default");
    EXPECT_EQ(resources[0]["itemId"], "Money");
    EXPECT_EQ(resources[1]["flow"], "Source");
    EXPECT_EQ(resources[1]["currency"], "TireGold");
    EXPECT_EQ(resources[1]["itemType"], "LuckWheel");
    const auto adEvents = Events("ads");
    ASSERT_EQ(adEvents.size(), 2u);
    EXPECT_EQ(adEvents[0]["action"], "Show");
    EXPECT_EQ(adEvents[0]["placement"], "storeAdReward");
    EXPECT_EQ(adEvents[0]["sdkName"], manager->AdSdkName);
    EXPECT_EQ(adEvents[0]["durationMs"], 5000);
    EXPECT_FALSE(adEvents[1].contains("durationMs")) << "only a rewarded ad carries its duration";
}

TEST_F(GameAnalyticsManagerTest, A4500CoinPaymentIsOneSinkOfMoney) {
    Clone<GameAnalyticsManager>("GameAnalyticsManager");
    StartGame();
    // This credit is recorded too, as resources[0], which puts the payment at index 1.
    profile->GameMoneyEconomy(4500);
    ASSERT_TRUE(profile->GameMoneyEconomy(-4500));

    const auto resources = Events("resource");
    ASSERT_EQ(resources.size(), 2u);
    const nlohmann::json& paid = resources[1];
    EXPECT_EQ(paid["flow"], "Sink");
    EXPECT_EQ(paid["currency"], "Money");
    EXPECT_EQ(paid["amount"], 4500.0);
    EXPECT_EQ(paid["itemType"], "Default");
    EXPECT_EQ(paid["itemId"], "Money");
    EXPECT_EQ(resources[0]["flow"], "Source");
}

TEST_F(GameAnalyticsManagerTest, ThePendingVideosTimerHoldsWhileTheAppIsInTheBackground) {
    GameAnalyticsManager* manager = Clone<GameAnalyticsManager>("GameAnalyticsManager");
    AdsManager* adsManager = Clone<AdsManager>("AdsManager");
    // A name in whichRewardSelect marks a video as pending; in that state an app pause also pauses
    // the timer.
    adsManager->whichRewardSelect = "storeAdReward";
    manager->GameAnalyticStartTimer();
    clockMs += 300;
    scene.SendApplicationPause(true);
    clockMs += 10000;
    scene.SendApplicationPause(false);
    clockMs += 200;
    // 300 ms before the pause plus 200 ms after it; the 10000 ms in the background do not count.
    EXPECT_EQ(manager->GameAnalyticStopTimer(), 500);

    // With no video pending the app's pauses leave a running timer alone.
    manager->GameAnalyticStartTimer();
    // Cleared after the timer has started, so the timer is already running when the app pauses
    // with no video pending, and the 1000 ms count in full.
    adsManager->whichRewardSelect.clear();
    scene.SendApplicationPause(true);
    clockMs += 1000;
    scene.SendApplicationPause(false);
    adsManager->whichRewardSelect = "storeAdReward";
    EXPECT_EQ(manager->GameAnalyticStopTimer(), 1000);
}

TEST_F(GameAnalyticsManagerTest, ARunReportsItsStartAndThenItsFailOrItsCompletionWithTheLevelNumber) {
    Clone<GameAnalyticsManager>("GameAnalyticsManager");
    StartGame();
    game->StartRun();
    StartSequence(game, game->GameOver());
    // These two calls move the game on after the fail, which is why the second run is expected to
    // report level 2 and not 1 again.
    levels->LevelInclude();
    levels->GenerateLevel();
    Frames(1);
    game->StartRun();
    game->OnLevelSuccess();
    // The repeated success must add no event: the expected list has a single Complete.
    game->OnLevelSuccess();

    const auto progression = Events("progression");
    // Has to stop the test on a mismatch, since the loop below indexes progression by the length
    // of the expected list.
    ASSERT_EQ(progression.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Start", "1"}, {"Fail", "1"}, {"Start", "2"}, {"Complete", "2"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(progression[i]["status"], expected[i].first) << i;
        EXPECT_EQ(progression[i]["progression01"], expected[i].second) << i;
    }
}

}  // namespace
