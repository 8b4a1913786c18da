/*
 * Looks the phrase up before touching the label, so with no manager, row or wording for Key the
 * template's text stays.
 */
#include "services/LocalizedText.h"

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "services/LanguageManager.h"

REGISTER_COMPONENT(LocalizedText, Field("Key", &LocalizedText::Key));

void LocalizedText::Refresh() {
    Text* label = gameObject()->GetComponent<Text>();
    if (!label) return;
    if (std::string phrase = LanguageManager::TextFor(Key); !phrase.empty()) label->text = std::move(phrase);
}
