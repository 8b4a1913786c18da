/*
 * Writes out how the level's pay comes about each time the component is enabled. The factors come
 * from the profile and the finished run, while the totals are taken from UILevelSuccess.
 */
#include "ui/UIPayArithmetic.h"

#include <cmath>

#include <spdlog/fmt/fmt.h>

#include "gameplay/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/ui/Text.h"
#include "progress/AppValueController.h"
#include "progress/Saturating.h"
#include "services/LanguageManager.h"
#include "ui/UILevelSuccess.h"

REGISTER_COMPONENT(UIPayArithmetic, Field("MultiplierLabel", &UIPayArithmetic::MultiplierLabel),
                   Field("MultiplierText", &UIPayArithmetic::MultiplierText),
                   Field("PayText", &UIPayArithmetic::PayText),
                   Field("ClaimPayText", &UIPayArithmetic::ClaimPayText));

namespace {

void Write(const Ref<Text>& field, const std::string& value) {
    if (Text* text = field.Get()) text->text = value;
}

}  // namespace

std::string UIPayArithmetic::MultiplierCaption(float multiplier) {
    // One decimal is kept even for whole values: 2 becomes "X2.0".
    return fmt::format("X{:.1f}", multiplier);
}

void UIPayArithmetic::OnEnable() {
    UIUpdate();
}

void UIPayArithmetic::UIUpdate() {
    Write(MultiplierLabel, LanguageManager::TextFor("Multiplier"));
    const AppValueController* profile = AppValueController::Instance;
    const GameManager* game = GameManager::Instance;
    // The label is already written by now; without a profile or a run the other texts keep what
    // they had.
    if (!profile || !game) return;
    // The sums use the whole part, so 2.7 counts as 2 here while the caption shows "X2.7".
    const int whole = SaturatingCast(std::floor(game->RewardMultiplier));
    Write(MultiplierText, MultiplierCaption(game->RewardMultiplier));
    // The totals are the screen's own, so the sums always end on what it pays.
    Write(PayText, fmt::format("{} \u00d7 {} = {}", profile->MoneyRewardOnLevelEnd, whole,
                               UILevelSuccess::BaseReward()));
    Write(ClaimPayText,
          fmt::format("{} \u00d7 {} \u00d7 {} = {}", profile->MoneyRewardOnLevelEnd, whole,
                      profile->AdsMoneyRewardOnLevelEndMultiplier, UILevelSuccess::ClaimReward()));
}
