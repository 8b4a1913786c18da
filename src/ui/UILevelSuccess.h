#pragma once
// The level-complete screen: the level's coins, keys and parts, a claim button that offers a larger
// reward for a rewarded video, and a decline button that shows after a delay and takes the plain
// reward. Both ways lead on to the next level (or, with more than two keys, to the chest screen).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

class GameObject;
class Text;

class UILevelSuccess : public Component {
public:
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
    /// The claim's coins have arrived: on to the next level.
    void OnCoinAnimationComplete();
    /// The level's coins: its collected coins times the whole part of the multiplier.
    static int BaseReward();

private:
    Sequence NoThanks();
};
