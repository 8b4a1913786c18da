#pragma once
// A simpler level-complete screen: it pays the level's coins as soon as it starts and offers one
// button, bound to its watch-ad action and, three seconds of real time later, to its next-level
// action, with a countdown on the button. No flow of the game shows it.

#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include "platform/sequence/Sequence.h"

class Button;
class Text;

class UIGameEndSuccessfully : public Component {
public:
    /// The coins earned in the level.
    Ref<Text> GoldRewardText;
    /// The player's coins after the reward.
    Ref<Text> TotalGoldText;
    /// The single action button.
    Ref<Button> WatchAdAndNextLevelButton;
    /// The button's countdown.
    Ref<Text> WatchAdAndNextLevelButtonText;
    /// Seconds shown on the button, counted down each physics step; default 3.
    float WatchAdTime = 3.0f;

    void Start() override;
    void FixedUpdate() override;

    /// Pays the level's coins, shows them and the new balance, and starts the button's rebinding.
    void SetVariables();
    /// Binds the button to the watch-ad action, then after 3 real seconds to the next-level action.
    Sequence WatchAdToNextLevelTimer();
    /// The button's two actions; in this game they only leave a debug line.
    void WatchAdButton();
    void NextLevelButton();
    void UIUpdate() {}
    void SetLanguage() {}
    void UIChange(int index);
    /// `value` in the general form with at most 7 significant digits and the device's decimal separator.
    static std::string FormatGeneral(float value);

private:
    void Rebind(void (UIGameEndSuccessfully::*action)());
};
