/*
 * Turns the game manager's last fail cause into a line in the player's language each time the
 * component is enabled, and shows or hides the backdrop to match.
 */
#include "ui/UIFailReason.h"

#include <string>

#include "gameplay/FailCause.h"
#include "gameplay/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "services/LanguageManager.h"

REGISTER_COMPONENT(UIFailReason, Field("ReasonLine", &UIFailReason::ReasonLine),
                   Field("ReasonText", &UIFailReason::ReasonText));

void UIFailReason::OnEnable() {
    UIUpdate();
}

void UIFailReason::UIUpdate() {
    const FailCause cause = GameManager::Instance ? GameManager::Instance->LastFailCause : FailCause::None;
    // An empty line doubles as the signal to hide, so a null game manager, cause None and an empty
    // translation all leave ReasonLine inactive.
    const std::string line = cause == FailCause::None ? "" : LanguageManager::TextFor(FailPhraseKey(cause));
    if (Text* text = ReasonText.Get()) text->text = line;
    if (GameObject* shown = ReasonLine.Get()) shown->SetActive(!line.empty());
}
