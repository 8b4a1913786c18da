/*
 * Shows rewarded videos and banners through the platform's ad service and pays out what a finished
 * video has earned. A request stores the reward's name and starts the video; the finish callback
 * reads that name, grants the matching reward, reports to analytics and clears the name. The name
 * is thus the only link between a request and its payout. Each reward then works on the screen,
 * profile or level controller it concerns.
 */
#include "services/AdsManager.h"

#include <spdlog/spdlog.h>

#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/sequence/SequenceRunner.h"
#include "progress/AppValueController.h"
#include "services/GameAnalyticsManager.h"
#include "services/LongLivedInstance.h"
#include "ui/UIChestReward.h"
#include "ui/UILevelFailed.h"
#include "ui/UILevelSuccess.h"
#include "ui/UIManager.h"
#include "ui/UIStore.h"

REGISTER_COMPONENT(AdsManager, Field("RewardedPlacementId", &AdsManager::RewardedPlacementId),
                   Field("BannerPlacementId", &AdsManager::BannerPlacementId),
                   Field("GameIdentifier", &AdsManager::GameIdentifier),
                   Field("levelFailedGet2x", &AdsManager::levelFailedGet2x),
                   Field("levelSuccessGet2x", &AdsManager::levelSuccessGet2x),
                   Field("storeAdReward", &AdsManager::storeAdReward),
                   Field("reward3xKey", &AdsManager::reward3xKey));

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

void AdsManager::Awake() {
    ClaimInstance(this);
}

void AdsManager::Start() {
    // An object that is not the current instance goes no further, so it neither listens for ad
    // results nor initializes the service again.
    if (Instance != this) return;
    gameID = GameIdentifier;
    // Registered before Initialize, so callbacks raised during initialization already reach this
    // object.
    PlatformServices::Ads().AddListener(this);
    listening_ = true;
    PlatformServices::Ads().Initialize(gameID, false);
}

void AdsManager::OnDestroy() {
    // Only an object that got through Start has a listener to remove.
    if (listening_) PlatformServices::Ads().RemoveListener(this);
    ReleaseInstance(this);
}

void AdsManager::ShowAdReward(const std::string& rewardedName) {
    // Stored before the readiness check because the failure report reads the name from this field.
    whichRewardSelect = rewardedName;
    IAdNetwork& ads = PlatformServices::Ads();
    if (!ads.IsReady(RewardedPlacementId)) {
        ReportFailedShow();
        return;
    }
    ads.Show(RewardedPlacementId);
    videoShowing_ = true;
    if (GameAnalyticsManager::Instance) GameAnalyticsManager::Instance->GameAnalyticStartTimer();
}

void AdsManager::OnAdsDidFinish(const std::string& /*placement*/, ShowResult result) {
    videoShowing_ = false;
    // An empty name means no reward is pending. The name is cleared at the end of this method, so
    // a repeated finish callback grants nothing more.
    if (whichRewardSelect.empty()) return;
    if (result == ShowResult::Finished) {
        GrantReward();
        GameAnalyticsManager* analytics = GameAnalyticsManager::Instance;
        if (analytics) {
            // Time since ShowAdReward started the timer; a failed show is reported with 0 instead.
            const int64_t elapsed = analytics->GameAnalyticStopTimer();
            analytics->AnalyticADSTracker(true, AdAction::Show, AdType::RewardedVideo, whichRewardSelect,
                                          elapsed);
        }
    } else {
        ReportFailedShow();
    }
    whichRewardSelect.clear();
}

void AdsManager::ReportFailedShow() {
    if (GameAnalyticsManager::Instance) {
        GameAnalyticsManager::Instance->AnalyticADSTracker(true, AdAction::FailedShow, AdType::RewardedVideo,
                                                           whichRewardSelect, 0);
    }
}

// The first reward whose name the pending one contains, in this order.
void AdsManager::GrantReward() {
    // Matching is by containment, so a name with extra text around a key still counts. A name that
    // contains none of the four grants nothing.
    if (Contains(whichRewardSelect, levelFailedGet2x)) {
        SkipFailedLevel();
    } else if (Contains(whichRewardSelect, levelSuccessGet2x)) {
        GrantClaimReward();
    } else if (Contains(whichRewardSelect, storeAdReward)) {
        GrantStoreReward();
    } else if (Contains(whichRewardSelect, reward3xKey)) {
        RefillKeys();
    }
}

void AdsManager::SkipFailedLevel() {
    // The skip is the failed screen's way on: its countdown must not rebuild the level again.
    if (UILevelFailed* failed = Scene::Current()->FindObjectOfType<UILevelFailed>()) failed->StopCountdown();
    if (LevelController* levels = LevelController::Instance) {
        levels->LevelInclude();
        levels->GenerateLevel();
    }
    if (UIManager::Instance) UIManager::Instance->UICreatePrefabs(static_cast<int>(UIPrefabNames::MainMenu));
}

void AdsManager::GrantClaimReward() {
    // The reward the claim button announces, paid here once with the level's advance; the screen's
    // coins then fly from this manager, and the flight's end builds the next level.
    UILevelSuccess* screen = Scene::Current()->FindObjectOfType<UILevelSuccess>();
    AppValueController* profile = AppValueController::Instance;
    // Both are checked before anything is paid, so a missing one leaves the profile and the level
    // untouched.
    if (!screen || !profile) {
        spdlog::debug("ads: no level-complete screen is open; the claim reward is not granted");
        return;
    }
    // When PayLevel reports false, no coins fly, so the animation only ever follows a payment that
    // went through.
    if (!screen->PayLevel(UILevelSuccess::ClaimReward())) return;
    StartSequence(this, screen->SpawnCoins());
}

void AdsManager::GrantStoreReward() {
    // The store's video pays the price of one unlock; without the store open nothing is granted.
    UIStore* store = Scene::Current()->FindObjectOfType<UIStore>();
    AppValueController* profile = AppValueController::Instance;
    if (!store || !profile) {
        spdlog::debug("ads: the store is not open; the store reward is not granted");
        return;
    }
    // The money is booked before the coin animation starts, so the balance does not depend on the
    // animation reaching its end.
    profile->GameMoneyEconomy(profile->StoreItemMoneyCost);
    StartSequence(this, store->SpawnCoins());
}

void AdsManager::RefillKeys() {
    // The count is zeroed before SetKey(3) runs, so keys left over from before have no part in the
    // refill.
    if (AppValueController::Instance) AppValueController::Instance->KEY = 0;
    if (GameManager::Instance) GameManager::Instance->SetKey(3);
    // Boxes already open stay open: the screen keeps which ones it opened.
    if (UIChestReward* chest = UIChestReward::Instance) chest->UIUpdate();
}

Sequence AdsManager::ShowBannerWhenReady(BannerPosition banerPosition) {
    PlatformServices::Ads().SetBannerPosition(banerPosition);
    // Checks twice a second with no upper limit, suspending the sequence in between rather than
    // blocking the game. A banner that becomes ready after 1.2 seconds is shown at the check
    // around 1.5 seconds; one that is ready already is shown without a wait.
    while (!PlatformServices::Ads().IsReady(BannerPlacementId))
        co_await WaitSeconds(0.5f);
    PlatformServices::Ads().ShowBanner(BannerPlacementId);
    co_await NextFrame();
}
