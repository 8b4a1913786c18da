#pragma once
// The level-complete screen: the level's coins, keys and parts, a claim button that offers a larger
// reward for a rewarded video, and a decline button that shows after a delay and takes the plain
// reward. Both ways lead on to the next level (or, with more than two keys, to the chest screen).
// After a watched claim video the coins fly from the claim button to the coin counter, which counts
// from the balance before the claim up to the new balance. The level is paid once, by whichever way
// comes first, and its coins, its advance and its keys are stored in one save.

#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"
#include "ui/RewardCoinFlight.h"

class GameObject;
class Text;

class UILevelSuccess : public RewardCoinFlight {
public:
    UILevelSuccess() : RewardCoinFlight({.scatter = CoinSpace::Local, .fly = CoinSpace::Local}) {}

    /// The decline button, hidden for NoThanksTimer seconds.
    Ref<GameObject> NoThanksButtonGameObject;
    /// Scaled seconds before the decline button shows.
    float NoThanksTimer = 2.0f;
    /// Blocks presses while the reward coins fly.
    Ref<GameObject> RayLimiterImage;
    Ref<Text> LevelCompletedText;
    Ref<Text> ClaimRewardsText;
    Ref<Text> NoThanksText;
    Ref<Text> ChestKeyCountText;
    Ref<Text> CoinCountText;
    Ref<Text> FlexCountText;
    Ref<Text> ClaimCoinText;

    void OnEnable() override;
    void Start() override;

    /// The localized captions, then the reward texts.
    void UIUpdate();
    void SetLanguage();
    void UIChange(int index);
    /// Asks for the claim video.
    void SetRewardButton();
    /// Takes the plain reward and goes on.
    void SetNoThanksButton();
    /// The claim's coins have arrived: on to the next level (the blocker stays until the screen goes).
    void OnCoinAnimationComplete() override;
    /// The level's coins: its collected coins times the whole part of the multiplier.
    static int BaseReward();
    /// What the claim video pays, as ClaimCoinText shows it: the level's coins times the ad multiplier.
    static int ClaimReward();
    /// Pays `coins` for the level, advances the level number and stores the run's keys, all in one
    /// save; false when the level has been paid already.
    bool PayLevel(int coins);

protected:
    GameObject* InputBlocker() const override { return RayLimiterImage; }
    CoinCounter Counter() const override;

private:
    Sequence NoThanks();

    bool levelPaid_ = false;
};
