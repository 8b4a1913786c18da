/*
 * Keeps the run's HUD current in two ways. The counters and level numbers are rewritten when
 * UIUpdate is called, on enable or through RefreshShown, while the progress bar is recomputed each
 * frame and the combo bar each physics step. Start measures the distance that the progress bar
 * divides by, so the bar does not move before it has run.
 */
#include "ui/UIGamePlay.h"

#include <string>

#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ring/CircleManager.h"
#include "ui/UIManager.h"

REGISTER_COMPONENT(UIGamePlay, Field("CircleCountText", &UIGamePlay::CircleCountText),
                   Field("CoinImageGameObject", &UIGamePlay::CoinImageGameObject),
                   Field("CoinCountText", &UIGamePlay::CoinCountText),
                   Field("KeyCountText", &UIGamePlay::KeyCountText),
                   Field("ProgressBarFillImage", &UIGamePlay::ProgressBarFillImage),
                   Field("CurrentLevelText", &UIGamePlay::CurrentLevelText),
                   Field("NextLevelText", &UIGamePlay::NextLevelText),
                   Field("ComboBarParent", &UIGamePlay::ComboBarParent),
                   Field("ComboBarTimerText", &UIGamePlay::ComboBarTimerText),
                   Field("FireImage", &UIGamePlay::FireImage), Method("UIChange", &UIGamePlay::UIChange));

namespace {

void Write(const Ref<Text>& field, long long value) {
    if (Text* text = field.Get()) text->text = std::to_string(value);
}

// Null without a circle manager or its CircleParent; callers check before use.
Transform* Ring() {
    return CircleManager::Instance ? CircleManager::Instance->CircleParent.Get() : nullptr;
}

}  // namespace

void UIGamePlay::OnEnable() {
    UIUpdate();
}

void UIGamePlay::Start() {
    // This is the whole length of the bar. If the ring or the finish is not there yet it becomes
    // 0, and Update then skips the bar.
    startDis = DistanceToFinish();
    // Ring-part pickups refresh the counters through this link.
    if (CircleManager::Instance) CircleManager::Instance->uIGamePlay = this;
}

void UIGamePlay::RefreshShown() {
    if (UIGamePlay* hud = Scene::Current()->FindObjectOfType<UIGamePlay>()) hud->UIUpdate();
}

void UIGamePlay::UIUpdate() {
    const GameManager* game = GameManager::Instance;
    // Without a controller the texts fall back to level 1 and next level 2.
    const int level = LevelController::Instance ? LevelController::Instance->CurrentLevelIndex : 1;
    Write(CircleCountText, game ? game->CollectedCirclePartCount : 0);
    Write(CoinCountText, game ? game->CollectedCoinCount : 0);
    Write(KeyCountText, game ? game->FakeKeyCount : 0);
    Write(CurrentLevelText, level);
    Write(NextLevelText, static_cast<long long>(level) + 1);
}

void UIGamePlay::UIChange(int index) {
    if (UIManager::Instance) UIManager::Instance->UICreatePrefabs(index);
}

float UIGamePlay::DistanceToFinish() const {
    const GameManager* game = GameManager::Instance;
    const Transform* finish = game ? game->LevelEndPoint.Get() : nullptr;
    const Transform* ring = Ring();
    if (!finish || !ring) return 0.0f;
    // Straight-line distance on all three axes, so moving sideways changes it a little too.
    return glm::distance(finish->position(), ring->position());
}

void UIGamePlay::Update() {
    const GameManager* game = GameManager::Instance;
    const Transform* finish = game ? game->LevelEndPoint.Get() : nullptr;
    const Transform* ring = Ring();
    Image* bar = ProgressBarFillImage.Get();
    // The startDis test also keeps the division below from dividing by zero.
    if (!game || !game->IsLevelStart || !finish || !ring || !bar || startDis <= 0.0f) return;
    // Past the finish line the bar keeps its last fill.
    if (ring->position().z > finish->position().z) return;
    // With 200 units at the start and 50 left, the fill is (200 - 50) / 200 = 0.75. The clamp
    // holds it at 0 if the ring is farther away than at the start.
    bar->fillAmount = Mathf::Clamp01((startDis - DistanceToFinish()) / startDis);
}

void UIGamePlay::FixedUpdate() {
    SetComboTimer();
}

void UIGamePlay::SetComboTimer() {
    if (!IsComboEnable) {
        ShowComboBar(false);
        return;
    }
    ShowComboBar(true);
    ComboTimer -= Time::fixedDeltaTime;
    // The cast drops the fraction, so 2.98 seconds left shows as 2. The text is rewritten only
    // when the whole number changes, not at every step.
    const int seconds = static_cast<int>(ComboTimer);
    if (seconds != shownComboSeconds_) {
        Write(ComboBarTimerText, seconds);
        shownComboSeconds_ = seconds;
    }
    if (ComboTimer <= 0.0f) {
        ShowComboBar(false);
        // Clearing the flag sends the next step through the early return until a new combo sets it
        // again.
        IsComboEnable = false;
    }
}

void UIGamePlay::ShowComboBar(bool shown) {
    GameObject* bar = ComboBarParent.Get();
    // Called every physics step, so the state is compared first and SetActive runs only on a real
    // change.
    if (bar && bar->activeSelf() != shown) bar->SetActive(shown);
}
