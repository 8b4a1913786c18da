/*
 * Gives the player a limited time on the failed screen before the same level is rebuilt. Start
 * launches two sequences: one reveals the decline button, the other counts down and ends in
 * RetryLevel, just as the decline button does. Update advances countdownClock_, which both the
 * heart's fill and the countdown's waits read, so holding that one clock holds them together. Code
 * that skips the level must call StopCountdown, or the countdown still rebuilds it.
 */
#include "ui/UILevelFailed.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>

#include "gameplay/LevelController.h"
#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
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

bool VideoShowing() {
    return AdsManager::Instance && AdsManager::Instance->IsVideoShowing();
}

}  // namespace

void UILevelFailed::Start() {
    StartSequence(this, NoThanks());
    // The handle is kept so that StopCountdown can end this sequence alone.
    countdown_ = StartSequence(this, HeartCounterTextTimer());
}

void UILevelFailed::Update() {
    // A video covers the screen: the player cannot watch the countdown, so it waits.
    if (VideoShowing()) return;
    countdownClock_ += Time::deltaTime;
    // After 4 of 10 seconds, left is 0.6, and a heart that began at 0.5 shows 0.3. The max keeps
    // the fill at 0 during the half second after the count.
    const double left = std::max(0.0, 1.0 - countdownClock_ / kCountdownSeconds);
    if (Image* heart = HeartFull.Get()) heart->fillAmount = heartStart_ * static_cast<float>(left);
}

void UILevelFailed::StopCountdown() {
    StopSequence(this, countdown_);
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
    // Timed by WaitSeconds, not by the countdown's clock.
    co_await WaitSeconds(NoThanksTimer);
    // Looked up again after the wait, since a pointer kept across it could be stale.
    if (GameObject* button = NoThanksButtonGameObject.Get()) button->SetActive(true);
}

void UILevelFailed::WriteCounter() {
    // The general format drops trailing zeros, giving "10" and not "10.000000".
    if (Text* text = HeartCounterText.Get()) text->text = fmt::format("{:g}", HeartCounterTimer);
}

WaitUntilAwaiter UILevelFailed::WaitCountdown(float seconds) {
    const double until = countdownClock_ + seconds;
    // The deadline is captured by value because this function has returned by the time the
    // condition is tested. The condition also reads the clock through this, so the wait must not
    // outlive the component.
    return WaitUntil([this, until] { return countdownClock_ >= until; }, "countdown");
}

// The heart drains linearly with the countdown's clock (Update), so it stands still with it.
Sequence UILevelFailed::HeartCounterTextTimer() {
    HeartCounterTimer = kCountdownSeconds;
    WriteCounter();
    // Reset before the first wait, which sets its deadline from this clock.
    countdownClock_ = 0.0;
    if (const Image* heart = HeartFull.Get()) heartStart_ = heart->fillAmount;
    while (HeartCounterTimer > 0.0f) {
        // Each deadline starts from the clock as it stands, so a frame that overshoots pushes the
        // later ones back: the ten waits take at least 10 seconds, not exactly 10.
        co_await WaitCountdown(1.0f);
        HeartCounterTimer -= 1.0f;
        WriteCounter();
    }
    HeartCounterTimer = 0.0f;
    // The 0 stays up for another half second of the same clock, so a video holds this wait as
    // well.
    co_await WaitCountdown(0.5f);
    RetryLevel();
}
