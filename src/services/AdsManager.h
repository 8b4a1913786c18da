#pragma once
// Between the game and the ad network: a screen asks for a rewarded video under a reward name; when
// the player has watched it to the end the manager grants that name's reward (skip a failed level,
// the claim reward, store coins, chest keys) and reports every request and outcome to analytics.

#include <string>

#include "platform/core/Component.h"
#include "platform/sdk/IAdListener.h"
#include "platform/sdk/IAdNetwork.h"
#include "platform/sequence/Sequence.h"

class AdsManager : public Component, public IAdListener {
public:
    static inline AdsManager* Instance = nullptr;

    /// The network's placement of the rewarded video.
    std::string RewardedPlacementId = "rewardedVideo";
    /// The network's placement of the banner.
    std::string BannerPlacementId = "banner";
    /// The game's identifier at the ad network; one serves every platform.
    std::string GameIdentifier = "ringroll";
    /// The identifier passed to the network, set from GameIdentifier at start.
    std::string gameID;
    /// Reward names, one per screen that offers a video.
    std::string levelFailedGet2x = "levelFailedGet2x";
    std::string levelSuccessGet2x = "levelSuccessGet2x";
    std::string storeAdReward = "storeAdReward";
    std::string reward3xKey = "reward3xKey";
    /// The reward name of the pending video; empty when none is pending.
    std::string whichRewardSelect;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Asks for a rewarded video for the reward `rewardedName`.
    void ShowAdReward(const std::string& rewardedName);
    /// Shows the banner at `banerPosition` as soon as the network has one.
    Sequence ShowBannerWhenReady(BannerPosition banerPosition);

    void OnAdsReady(const std::string&) override {}
    void OnAdsDidError(const std::string&) override {}
    void OnAdsDidStart(const std::string&) override {}
    /// A display has ended: grants the pending reward when it was watched to the end.
    void OnAdsDidFinish(const std::string& placement, ShowResult result) override;
    /// A rewarded video has been shown and its end not heard yet: it covers the game.
    bool IsVideoShowing() const { return videoShowing_; }

private:
    void GrantReward();
    void SkipFailedLevel();
    void GrantClaimReward();
    void GrantStoreReward();
    void RefillKeys();
    void ReportFailedShow();

    bool listening_ = false;
    bool videoShowing_ = false;
};
