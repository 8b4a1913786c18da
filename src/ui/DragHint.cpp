/*
 * Decides once, in Start, whether the hint shows, then swings the hand from Update until the
 * ring's roll reaches DragDegrees. Answered then ends the hint for good in this run: with shown_
 * false, Update returns at once. IsDue reads the current level and the fail streak, so both have
 * to be set before Start runs.
 */
#include "ui/DragHint.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "gameplay/GameManager.h"
#include "gameplay/LevelController.h"
#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/PrefsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PreferenceKeys.h"
#include "ring/CircleManager.h"
#include "services/LanguageManager.h"

REGISTER_COMPONENT(DragHint, Field("Hint", &DragHint::Hint), Field("Hand", &DragHint::Hand),
                   Field("Caption", &DragHint::Caption), Field("SwingWidth", &DragHint::SwingWidth),
                   Field("SwingSeconds", &DragHint::SwingSeconds),
                   Field("DragDegrees", &DragHint::DragDegrees),
                   Field("FailsBeforeReturn", &DragHint::FailsBeforeReturn));

namespace {

/// The ring's roll away from upright, degrees in 0..180.
float RollDegrees() {
    const CircleManager* ring = CircleManager::Instance;
    // The sign is dropped, so a drag to either side counts.
    return ring ? std::abs(CircleManager::SignedAngle(ring->transform()->eulerAngles().z)) : 0.0f;
}

}  // namespace

bool DragHint::IsDue(int failsBeforeReturn) {
    const int level = LevelController::Instance ? LevelController::Instance->CurrentLevelIndex : 1;
    const GameManager* game = GameManager::Instance;
    // The streak counts only on its own level: with a limit of 2, two fails on level 3 bring the
    // hint back there, not on level 4.
    const bool struggling = game && game->FailStreakLevel == level && game->FailsInARow >= failsBeforeReturn;
    const bool neverRolled = PrefsStore::GetInt(PreferenceKeys::DragHintSeen) == 0;
    return struggling || (neverRolled && level == 1);
}

void DragHint::Start() {
    if (Text* caption = Caption.Get()) caption->text = LanguageManager::TextFor("DragToRoll");
    // Taken before the first swing, since Swing offsets from this point and not from the hand's
    // last position.
    if (RectTransform* hand = Hand.Get()) rest_ = hand->anchoredPosition;
    Show(IsDue(FailsBeforeReturn));
}

void DragHint::Update() {
    if (!shown_) return;
    if (RollDegrees() >= DragDegrees) {
        Answered();
        return;
    }
    Swing();
}

void DragHint::Show(bool shown) {
    if (shown) spdlog::info("drag hint: shown");
    shown_ = shown;
    if (GameObject* hint = Hint.Get()) hint->SetActive(shown);
}

void DragHint::Swing() {
    RectTransform* hand = Hand.Get();
    if (!hand || SwingSeconds <= 0.0f) return;
    clock_ += Time::deltaTime;
    // With 1.6 seconds and a width of 200, the hand is 200 right of rest at 0.4 s and 200 left at
    // 1.2 s.
    const float phase = 2.0f * Mathf::PI * clock_ / SwingSeconds;
    hand->SetAnchoredPosition({rest_.x + SwingWidth * std::sin(phase), rest_.y});
}

void DragHint::Answered() {
    spdlog::info("drag hint: answered by a roll");
    PrefsStore::SetInt(PreferenceKeys::DragHintSeen, 1);
    // A count left standing would make IsDue true again at the next start on this level.
    if (GameManager* game = GameManager::Instance) game->FailsInARow = 0;
    Show(false);
}
