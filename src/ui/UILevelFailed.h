#pragma once
// The level-failed screen: skip the level by watching a rewarded video, or go back to the menu to
// try it again, when the player declines or when the 10-second heart countdown runs out. The
// countdown and its heart stand still while a video covers the screen, and a video that skips the
// level ends the countdown. It carries
// a coin flight without counter or blocker, which no flow starts; its end shows the main menu.

#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"
#include "ui/RewardCoinFlight.h"

class GameObject;
class Image;
class Text;

class UILevelFailed : public RewardCoinFlight {
public:
    UILevelFailed() : RewardCoinFlight({.scatter = CoinSpace::Local, .fly = CoinSpace::Local}) {}

    /// The decline button, hidden for NoThanksTimer seconds.
    Ref<GameObject> NoThanksButtonGameObject;
    /// Scaled seconds before the decline button shows.
    float NoThanksTimer = 2.0f;
    /// Whole seconds left in the countdown.
    Ref<Text> HeartCounterText;
    /// The countdown, seconds; default 10.
    float HeartCounterTimer = 10.0f;
    /// The heart gauge that drains over the countdown.
    Ref<Image> HeartFull;

    void Start() override;
    void Update() override;

    void UIUpdate() {}
    void SetLanguage() {}
    void UIChange(int index);
    /// Asks for the video that skips the level.
    void SetRewardButton();
    /// Back to the menu with the same level rebuilt.
    void SetNoThanksButton();
    /// The end of the coin flight: back to the main menu.
    void OnCoinAnimationComplete() override;
    /// The level has been skipped another way: the countdown ends without rebuilding it.
    void StopCountdown();

private:
    Sequence NoThanks();
    Sequence HeartCounterTextTimer();
    /// Waits until the countdown's clock has run `seconds` further.
    WaitUntilAwaiter WaitCountdown(float seconds);
    void WriteCounter();

    SequenceHandle countdown_;
    /// Scaled seconds the countdown has run, not counting the time a video covered the screen.
    double countdownClock_ = 0.0;
    /// The heart's fill when the countdown started; it drains to 0 over the countdown.
    float heartStart_ = 1.0f;
};
