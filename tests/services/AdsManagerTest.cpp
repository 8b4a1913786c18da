/*
 * Requests rewarded videos and a banner from an AdsManager clone while a scripted network decides
 * how each ad ends, then checks the level index, keys, coins and reported events. The script is
 * chosen before the manager is cloned, and frames are stepped by hand until the ads are ready and
 * again until an outcome arrives. The profile, levels and analytics belong to the fixture and keep
 * their values within a test, so most checks compare with a value read just before the request.
 */
#include "platform/data/PrefsStore.h"
#include "platform/sequence/SequenceRunner.h"
#include "services/AdsManager.h"
#include "services/GameAnalyticsManager.h"
#include "services/ServicesFixture.h"

namespace {

class AdsManagerTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Clone<GameAnalyticsManager>("GameAnalyticsManager");
        StartGame();
    }

    /// A manager listening to a network that ends ads as `script` says, once its ads are ready.
    AdsManager* ManagerWith(AdScript script) {
        // The script goes in before the clone, so the manager meets the scripted network from its
        // first frame.
        UseAds(script);
        AdsManager* manager = Clone<AdsManager>("AdsManager");
        Frames(1);
        FramesUntilAdsReady();
        return manager;
    }

    /// Enough frames for a shown video to run out and its outcome to arrive.
    void WatchVideo() { Frames(30); }

    /// The profile's keys, which must agree with the stored count.
    int Keys() const {
        // EXPECT and not ASSERT, because ASSERT macros return without a value and cannot be used
        // in a function that returns one. On a mismatch the failure is recorded and the profile's
        // count is still returned.
        EXPECT_EQ(PrefsStore::GetInt("Key"), profile->KEY);
        return profile->KEY;
    }
    // Writes both copies of the count, since Keys() records a failure when they differ.
    void SetKeys(int keys) {
        profile->KEY = keys;
        PrefsStore::SetInt("Key", keys);
    }
};

struct RewardCase {
    const char* reward;
    /// What a video watched to the end grants.
    int levelsSkipped;
    // The count is then expected to be 3, up from the 1 the test sets.
    bool refillsKeys;
};

// Runs all 16 pairs of four rewards and four outcomes within one game. A finished levelFailedGet2x
// moves the level on for the pairs after it, so level, coins and event count are read afresh
// before each request. Keys go back to 1, which lets a refill to 3 show.
TEST_F(AdsManagerTest, OnlyAFinishedVideoGrantsItsRewardAndEveryRequestIsReported) {
    const RewardCase rewards[] = {
        {"levelFailedGet2x", 1, false},
        // Without the level-complete screen or the store open there is nothing to credit.
        {"levelSuccessGet2x", 0, false},
        {"storeAdReward", 0, false},
        {"reward3xKey", 0, true},
    };
    // Only a finished video is reported as "Show". The other three outcomes share "FailedShow",
    // which is why the trace below adds the script's number.
    const std::pair<AdScript, const char*> outcomes[] = {{AdScript::Finish, "Show"},
                                                         {AdScript::Skip, "FailedShow"},
                                                         {AdScript::Fail, "FailedShow"},
                                                         {AdScript::Unready, "FailedShow"}};
    for (const RewardCase& reward : rewards) {
        for (const auto& [script, action] : outcomes) {
            SCOPED_TRACE(std::string(reward.reward) + " / " + action + " / " + std::to_string(int(script)));
            AdsManager* manager = ManagerWith(script);
            SetKeys(1);
            const int level = levels->CurrentLevelIndex;
            const int money = profile->MONEY;
            const size_t adEventsBefore = Events("ads").size();
            const bool finished = script == AdScript::Finish;

            manager->ShowAdReward(reward.reward);
            WatchVideo();

            EXPECT_EQ(levels->CurrentLevelIndex, level + (finished ? reward.levelsSkipped : 0));
            EXPECT_EQ(Keys(), finished && reward.refillsKeys ? 3 : 1);
            EXPECT_EQ(profile->MONEY, money) << "no screen is open to pay coins";
            const auto adEvents = Events("ads");
            // One request must give exactly one event, whatever its outcome. Being an ASSERT, it
            // also keeps back() from running on an empty list.
            ASSERT_EQ(adEvents.size(), adEventsBefore + 1);
            EXPECT_EQ(adEvents.back()["action"], action);
            EXPECT_EQ(adEvents.back()["adType"], "RewardedVideo");
            EXPECT_EQ(adEvents.back()["placement"], reward.reward);
            if (!finished) {
                EXPECT_EQ(adEvents.back()["durationMs"], 0);
            }
            // A request the network could not take stays pending until the next outcome or request.
            EXPECT_EQ(manager->whichRewardSelect, script == AdScript::Unready ? reward.reward : "");
            // Each pair removes its manager and runs a frame before the next pair clones one, so
            // an Unready request still pending here is not left for the next pair.
            Destroy(manager->gameObject());
            Frames(1);
        }
    }
}

// The first request comes one frame after the clone, before the ads are ready, so it is reported
// as failed but stays pending. The second must take its place: the level rises by one, while keys
// at 3 instead of 1 would mean that the old request was rewarded.
TEST_F(AdsManagerTest, ALaterRequestReplacesAnUnansweredOneAndIsTheOneRewarded) {
    UseAds(AdScript::Finish);
    AdsManager* manager = Clone<AdsManager>("AdsManager");
    Frames(1);
    SetKeys(1);
    const int level = levels->CurrentLevelIndex;
    manager->ShowAdReward(manager->reward3xKey);
    ASSERT_EQ(Events("ads").size(), 1u) << "not ready yet: a failed show";

    FramesUntilAdsReady();
    manager->ShowAdReward(manager->levelFailedGet2x);
    WatchVideo();

    EXPECT_EQ(levels->CurrentLevelIndex, level + 1);
    EXPECT_EQ(Keys(), 1) << "the replaced key reward is not granted";
    EXPECT_EQ(Events("ads").back()["placement"], "levelFailedGet2x");
    EXPECT_EQ(Events("ads").back()["action"], "Show");
}

// Reaches a finish in two ways that bypass ShowAdReward: by calling the callback directly and by
// asking the network itself for the video. The count covers events of every category, so a report
// under another category than ads would show too.
TEST_F(AdsManagerTest, AFinishWithNoRequestChangesAndReportsNothing) {
    AdsManager* manager = ManagerWith(AdScript::Finish);
    const int level = levels->CurrentLevelIndex;
    const size_t eventsBefore = analytics->events().size();

    manager->OnAdsDidFinish(manager->RewardedPlacementId, ShowResult::Finished);
    ads->Show(manager->RewardedPlacementId);
    WatchVideo();

    EXPECT_EQ(levels->CurrentLevelIndex, level);
    EXPECT_EQ(analytics->events().size(), eventsBefore);
}

// The banner is requested before the network has one, so the sequence has to wait. The first check
// runs right after the start with no frame in between; the second allows 60 frames for the banner
// to appear.
TEST_F(AdsManagerTest, TheBannerShowsAtItsPositionOnceTheNetworkHasOne) {
    UseAds(AdScript::Finish);
    AdsManager* manager = Clone<AdsManager>("AdsManager");
    Frames(1);
    StartSequence(manager, manager->ShowBannerWhenReady(BannerPosition::TopCenter));
    EXPECT_FALSE(ads->banner().visible);

    Frames(60);
    EXPECT_TRUE(ads->banner().visible);
    EXPECT_EQ(ads->banner().position, BannerPosition::TopCenter);
    EXPECT_EQ(ads->banner().placement, manager->BannerPlacementId);
}

}  // namespace
