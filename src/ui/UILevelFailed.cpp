#include "ui/UILevelFailed.h"

#include <spdlog/fmt/fmt.h>

#include "gameplay/LevelController.h"
#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"
#include "services/AdsManager.h"
#include "ui/UIManager.h"

REGISTER_COMPONENT(UILevelFailed,
                   RewardCoinFlight::WithFlightFields(
                       {Field("NoThanksButtonGameObject", &UILevelFailed::NoThanksButtonGameObject),
                        Field("NoThanksTimer", &UILevelFailed::NoThanksTimer),
                        Field("HeartCounterText", &UILevelFailed::HeartCounterText),
                        Field("HeartCounterTimer", &UILevelFailed::HeartCounterTimer),
                        Field("HeartFull", &UILevelFailed::HeartFull),
                        Method("UIChange", &UILevelFailed::UIChange),
                        Method("SetRewardButton", &UILevelFailed::SetRewardButton),
                        Method("SetNoThanksButton", &UILevelFailed::SetNoThanksButton)}));

namespace {

constexpr float kCountdownSeconds = 10.0f;

/// Rebuilds the level being played, without advancing, and shows the main menu.
void RetryLevel() {
    if (LevelController::Instance) LevelController::Instance->GenerateLevel();
    if (UIManager::Instance) UIManager::Instance->UICreatePrefabs(static_cast<int>(UIPrefabNames::MainMenu));
}

}  // namespace

void UILevelFailed::Start() {
    StartSequence(this, NoThanks());
    StartSequence(this, HeartCounterTextTimer());
}

void UILevelFailed::UIChange(int index) {
    if (UIManager::Instance) UIManager::Instance->UICreatePrefabs(index);
}

void UILevelFailed::SetRewardButton() {
    if (AdsManager* ads = AdsManager::Instance) ads->ShowAdReward(ads->levelFailedGet2x);
}

void UILevelFailed::SetNoThanksButton() {
    RetryLevel();
}

void UILevelFailed::OnCoinAnimationComplete() {
    UIChange(static_cast<int>(UIPrefabNames::MainMenu));
}

Sequence UILevelFailed::NoThanks() {
    if (GameObject* button = NoThanksButtonGameObject.Get()) button->SetActive(false);
    co_await WaitSeconds(NoThanksTimer);
    if (GameObject* button = NoThanksButtonGameObject.Get()) button->SetActive(true);
}

void UILevelFailed::WriteCounter() {
    if (Text* text = HeartCounterText.Get()) text->text = fmt::format("{:g}", HeartCounterTimer);
}

Sequence UILevelFailed::HeartCounterTextTimer() {
    HeartCounterTimer = kCountdownSeconds;
    WriteCounter();
    if (Image* heart = HeartFull.Get()) TweenFillAmount(heart, 0.0f, kCountdownSeconds).SetEase(Ease::Linear);
    while (HeartCounterTimer > 0.0f) {
        co_await WaitSeconds(1.0f);
        HeartCounterTimer -= 1.0f;
        WriteCounter();
    }
    HeartCounterTimer = 0.0f;
    co_await WaitSeconds(0.5f);
    RetryLevel();
}
