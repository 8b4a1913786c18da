/*
 * Turns game events into calls on the platform's analytics service, converting enums and numbers
 * into the names and text it takes. Awake claims the instance and starts the service; the
 * reporting methods then forward straight to it and keep no state here. The video timer is keyed
 * by the ads manager's pending reward name, which the start, pause, resume and stop calls each
 * read afresh.
 */
#include "services/GameAnalyticsManager.h"

#include <cmath>

#include "platform/core/FieldTraits.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/sdk/SystemInfo.h"
#include "services/AdsManager.h"
#include "services/LongLivedInstance.h"

REGISTER_COMPONENT(GameAnalyticsManager, Field("AdSdkName", &GameAnalyticsManager::AdSdkName));

namespace {

const char* NameOf(EconomyCurrencies currency) {
    switch (currency) {
        case EconomyCurrencies::TireGold:
            return "TireGold";
        case EconomyCurrencies::TireMoney:
            return "TireMoney";
        case EconomyCurrencies::Money:
            break;
    }
    // Placed after the switch so that a value outside the enum also yields a name.
    return "Money";
}

const char* NameOf(EconomyItemType type) {
    return type == EconomyItemType::LuckWheel ? "LuckWheel" : "Default";
}

// The reward name of the video on screen, or null when none is pending.
const std::string* PendingReward() {
    // The result points into the ads manager's own string, so use it at once and do not keep it.
    const AdsManager* ads = AdsManager::Instance;
    return ads && !ads->whichRewardSelect.empty() ? &ads->whichRewardSelect : nullptr;
}

}  // namespace

void GameAnalyticsManager::Awake() {
    if (ClaimInstance(this)) StartGameAnalytics();
}

void GameAnalyticsManager::OnDestroy() {
    ReleaseInstance(this);
}

void GameAnalyticsManager::OnApplicationPause(bool paused) {
    const std::string* reward = PendingReward();
    if (!reward) return;
    if (paused) {
        PlatformServices::Analytics().PauseTimer(*reward);
    } else {
        PlatformServices::Analytics().ResumeTimer(*reward);
    }
}

std::string GameAnalyticsManager::DeviceUserId() {
    const std::string& id = SystemInfo::deviceUniqueIdentifier;
    return id.empty() ? "unknown" : id;
}

void GameAnalyticsManager::StartGameAnalytics() {
    // The player record still holds its template's values this early in the start-up, so the id is
    // read from the device itself; the stored record carries the same id.
    IAnalytics& analytics = PlatformServices::Analytics();
    analytics.SetCustomUserId(DeviceUserId());
    analytics.Initialize();
}

void GameAnalyticsManager::AnalyticBalanceVirtualEconomy(bool sourceActive,
                                                         EconomyCurrencies SourceNameEconomyCurrencies,
                                                         float amount, EconomyItemType economyItemType,
                                                         const std::string& itemID) {
    // The direction comes from the flag alone and the sign is dropped: -50 with a false flag is
    // reported as a sink of 50.
    PlatformServices::Analytics().AddResourceEvent(sourceActive ? ResourceFlow::Source : ResourceFlow::Sink,
                                                   NameOf(SourceNameEconomyCurrencies), std::fabs(amount),
                                                   NameOf(economyItemType), itemID);
}

void GameAnalyticsManager::AnaliticPlayerProgression(ProgressionStatus gAProgressionStatus, int GameLevel) {
    PlatformServices::Analytics().AddProgressionEvent(gAProgressionStatus, std::to_string(GameLevel));
}

void GameAnalyticsManager::AnalyticADSTracker(bool rewardedADActive, AdAction gAAdAction, AdType gAAdType,
                                              const std::string& AdID, int64_t elapsedTime) {
    IAnalytics& analytics = PlatformServices::Analytics();
    // For other ads the elapsed time is ignored and the event goes out without a duration.
    if (rewardedADActive) {
        analytics.AddAdEvent(gAAdAction, gAAdType, AdSdkName, AdID, elapsedTime);
    } else {
        analytics.AddAdEvent(gAAdAction, gAAdType, AdSdkName, AdID);
    }
}

void GameAnalyticsManager::GameAnalyticStartTimer() {
    // The reward name must be set before this call and stay unchanged until the timer is stopped,
    // or the stop would use another key.
    if (AdsManager::Instance)
        PlatformServices::Analytics().StartTimer(AdsManager::Instance->whichRewardSelect);
}

int64_t GameAnalyticsManager::GameAnalyticStopTimer() {
    // Without an ads manager there is no key to stop, and the duration counts as 0.
    if (!AdsManager::Instance) return 0;
    return PlatformServices::Analytics().StopTimer(AdsManager::Instance->whichRewardSelect);
}

void GameAnalyticsManager::AnalyticDiscover(const std::string& name) {
    PlatformServices::Analytics().AddDesignEvent(name);
}
