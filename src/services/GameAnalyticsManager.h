#pragma once
// The game's one facade for analytics: level progression, coin income and spending, rewarded-ad
// outcomes and the timer that measures how long a rewarded video ran. It starts the analytics
// service while it is being created, with the device's identifier as the user id of every event.

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/sdk/IAnalytics.h"

/// Currencies of the resource reports; the report carries the member's name.
enum class EconomyCurrencies { TireGold = 0, TireMoney = 1, Money = 2 };
/// Item types of the resource reports; the report carries the member's name.
enum class EconomyItemType { Default = 0, LuckWheel = 1 };

class GameAnalyticsManager : public Component {
public:
    static inline GameAnalyticsManager* Instance = nullptr;

    /// The ad network's name as the ad events carry it.
    std::string AdSdkName = "ringroll-ads";

    void Awake() override;
    void OnDestroy() override;
    /// Holds the pending rewarded video's timer while the app is in the background.
    void OnApplicationPause(bool paused) override;

    /// Sets the user id to the device's identifier, then starts the service.
    void StartGameAnalytics();
    /// A resource event: Source when `sourceActive`, else Sink, of |amount|.
    void AnalyticBalanceVirtualEconomy(bool sourceActive, EconomyCurrencies SourceNameEconomyCurrencies,
                                       float amount, EconomyItemType economyItemType,
                                       const std::string& itemID);
    /// A progression event with the level as decimal text.
    void AnaliticPlayerProgression(ProgressionStatus gAProgressionStatus, int GameLevel);
    /// An ad event placed at `AdID`; a rewarded ad also carries `elapsedTime` (ms) as its duration.
    void AnalyticADSTracker(bool rewardedADActive, AdAction gAAdAction, AdType gAAdType,
                            const std::string& AdID, int64_t elapsedTime);
    /// Starts the timer keyed by the pending reward name.
    void GameAnalyticStartTimer();
    /// Stops that timer; the milliseconds it ran, pauses excluded.
    int64_t GameAnalyticStopTimer();
    /// A design event with the given id.
    void AnalyticDiscover(const std::string& name);

    /// The user id the events carry: the device's identifier, or "unknown" when it has none.
    static std::string DeviceUserId();
};
