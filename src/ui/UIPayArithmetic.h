#pragma once
// The level-complete screen's account of the pay: the multiplier the kick reached ("X1.8"), and
// the sums behind the two rewards, the coins times the multiplier's whole part, and that times
// the video's factor for the claim, so a player sees where each number comes from.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Text;

class UIPayArithmetic : public Component {
public:
    /// The caption beside the multiplier, in the chosen language.
    Ref<Text> MultiplierLabel;
    /// The multiplier reached, one decimal as on the cubes.
    Ref<Text> MultiplierText;
    /// Coins x whole multiplier = the plain reward.
    Ref<Text> PayText;
    /// Coins x whole multiplier x the video's factor = the claim reward.
    Ref<Text> ClaimPayText;

    void OnEnable() override;
    /// Writes the multiplier and both sums from the finished run.
    void UIUpdate();

    /// The multiplier as the cubes write it: "X1.8".
    static std::string MultiplierCaption(float multiplier);
};
