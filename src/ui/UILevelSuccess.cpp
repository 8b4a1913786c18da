/*
 * Works out what a won level pays, pays it once and leads the player on. BaseReward and
 * ClaimReward feed the texts, the decline payment and the coin counter, so the amounts agree as
 * long as the profile and multiplier stay unchanged. Declining pays through PayLevel and goes to
 * the chest screen or the next level; the claim button only asks for a video, and the end of the
 * coin flight moves on without paying. PayLevel advances the level number, so it must run before
 * ShowNextLevel builds a level.
 */
#include "ui/UILevelSuccess.h"

#include <cmath>
#include <string>

#include "gameplay/CameraFollow.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/data/PrefsStore.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/Text.h"
#include "progress/AppValueController.h"
#include "progress/Saturating.h"
#include "services/AdsManager.h"
#include "services/LanguageManager.h"
#include "ui/UIManager.h"

REGISTER_COMPONENT(UILevelSuccess,
                   RewardCoinFlight::WithFlightFields(
                       {Field("NoThanksButtonGameObject", &UILevelSuccess::NoThanksButtonGameObject),
                        Field("NoThanksTimer", &UILevelSuccess::NoThanksTimer),
                        Field("RayLimiterImage", &UILevelSuccess::RayLimiterImage),
                        Field("LevelCompletedText", &UILevelSuccess::LevelCompletedText),
                        Field("ClaimRewardsText", &UILevelSuccess::ClaimRewardsText),
                        Field("NoThanksText", &UILevelSuccess::NoThanksText),
                        Field("ChestKeyCountText", &UILevelSuccess::ChestKeyCountText),
                        Field("CoinCountText", &UILevelSuccess::CoinCountText),
                        Field("FlexCountText", &UILevelSuccess::FlexCountText),
                        Field("ClaimCoinText", &UILevelSuccess::ClaimCoinText),
                        Method("UIChange", &UILevelSuccess::UIChange),
                        Method("SetRewardButton", &UILevelSuccess::SetRewardButton),
                        Method("SetNoThanksButton", &UILevelSuccess::SetNoThanksButton)}));

namespace {

void Plus(const Ref<Text>& field, long long value) {
    if (Text* text = field.Get()) text->text = "+" + std::to_string(value);
}

void Caption(const Ref<Text>& field, const std::string& value) {
    if (Text* text = field.Get()) text->text = value;
}

/// Builds the level the payout advanced to and shows the main menu.
void ShowNextLevel() {
    if (LevelController* levels = LevelController::Instance) levels->GenerateLevel();
    if (UIManager::Instance) UIManager::Instance->UICreatePrefabs(static_cast<int>(UIPrefabNames::MainMenu));
}

}  // namespace

int UILevelSuccess::BaseReward() {
    const AppValueController* profile = AppValueController::Instance;
    const GameManager* game = GameManager::Instance;
    if (!profile) return 0;
    // Only whole multiples count: 2.7 becomes 2, so 50 coins pay 100, and a multiplier between 0
    // and 1 pays nothing. SaturatingCast stands in for a plain cast, which is undefined for a
    // float outside int's range.
    const int mult = game ? SaturatingCast(std::floor(game->RewardMultiplier)) : 1;
    return SaturatingMultiply(profile->MoneyRewardOnLevelEnd, mult);
}

int UILevelSuccess::ClaimReward() {
    const AppValueController* profile = AppValueController::Instance;
    // The ad multiplier applies to the floored reward: 50 coins at 2.7 with an ad multiplier of 3
    // give 50 * 2 * 3 = 300, not 405.
    return profile ? SaturatingMultiply(BaseReward(), profile->AdsMoneyRewardOnLevelEndMultiplier) : 0;
}

void UILevelSuccess::OnEnable() {
    UIUpdate();
}

void UILevelSuccess::Start() {
    StartSequence(this, NoThanks());
    if (CameraFollow* rig = CameraFollow::Instance) rig->Complete = false;
}

void UILevelSuccess::UIUpdate() {
    // Comes before the profile check, so the captions are written even when there are no amounts
    // to show.
    SetLanguage();
    const AppValueController* profile = AppValueController::Instance;
    if (!profile) return;
    const long long reward = BaseReward();
    Plus(CoinCountText, reward);
    Plus(ChestKeyCountText, profile->KEY);
    Plus(FlexCountText, profile->COLLECTEDCIRCLEPARTS);
    Plus(ClaimCoinText, ClaimReward());
}

void UILevelSuccess::SetLanguage() {
    const LanguageManager* language = LanguageManager::Instance;
    if (language) Caption(LevelCompletedText, language->LevelCompletedText);
    // TextFor is static and is called without the instance check, unlike the two captions read
    // from the instance's fields.
    Caption(ClaimRewardsText, LanguageManager::TextFor("ClaimX2"));
    if (language) Caption(NoThanksText, language->NoThanksText);
}

void UILevelSuccess::UIChange(int index) {
    if (UIManager::Instance) UIManager::Instance->UICreatePrefabs(index);
}

void UILevelSuccess::SetRewardButton() {
    // Nothing is paid or marked as paid here, so the player can still decline after asking for the
    // video.
    if (AdsManager* ads = AdsManager::Instance) ads->ShowAdReward(ads->levelSuccessGet2x);
}

void UILevelSuccess::SetNoThanksButton() {
    // A second press, or a press after the level was paid another way, stops here and neither pays
    // nor changes the screen.
    if (!PayLevel(BaseReward())) return;
    const AppValueController* profile = AppValueController::Instance;
    // Read after PayLevel, which has just stored the run's keys. Three keys or more lead to the
    // chest screen.
    if (profile && profile->KEY > 2) {
        // The chest screen's back button builds the next level later.
        UIChange(static_cast<int>(UIPrefabNames::UIChestReward));
        return;
    }
    ShowNextLevel();
}

void UILevelSuccess::OnCoinAnimationComplete() {
    ShowNextLevel();
}

// Stored together, so that a kill never leaves the level paid and still to play (paid again when it
// is won again), nor its keys counted without it.
bool UILevelSuccess::PayLevel(int coins) {
    if (levelPaid_) return false;
    // Set before the calls below, so a call that came back here while they run would be turned
    // away.
    levelPaid_ = true;
    // Lives until the function returns, so it spans all three calls below. Keep it declared ahead
    // of them, or their writes are no longer stored together.
    PrefsBatch together;
    if (AppValueController* profile = AppValueController::Instance) profile->GameMoneyEconomy(coins);
    if (LevelController* levels = LevelController::Instance) levels->LevelInclude();
    if (const GameManager* game = GameManager::Instance) game->StoreKeys();
    return true;
}

// The claim has been credited before the coins fly, so the counter runs up to the balance as it is.
RewardCoinFlight::CoinCounter UILevelSuccess::Counter() const {
    const AppValueController* profile = AppValueController::Instance;
    // An empty counter: without a profile there is no balance to count to.
    if (!profile) return {};
    const long long money = profile->MONEY;
    // If a claim of 200 brought the balance to 1200, the counter runs from 1000 to 1200. The start
    // is recomputed from ClaimReward, so the reward and both multipliers must still be what they
    // were when the claim was paid.
    return {CoinCountText, money - ClaimReward(), money, "", 1.5f};
}

Sequence UILevelSuccess::NoThanks() {
    if (GameObject* button = NoThanksButtonGameObject.Get()) button->SetActive(false);
    co_await WaitSeconds(NoThanksTimer);
    // The reference is resolved again here, not carried over the wait, as the button may have gone
    // meanwhile.
    if (GameObject* button = NoThanksButtonGameObject.Get()) button->SetActive(true);
}
