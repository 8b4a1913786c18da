#pragma once
// The game's fixed interface texts in the chosen language. Every start stores English as the
// choice, so the English texts are the ones the loading and level-complete screens read.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

/// The languages, stored by member name ("EN").
enum class LanguageList { TR = 0, EN = 1, PT = 2, ES = 3, DE = 4, RU = 5, FR = 6 };

/// One interface text in each language of LanguageList; a language left empty shows the English.
/// The rows live in the manager's template, so a new text or a translation is data, not code.
struct Phrase {
    /// The name screens ask for ("DragToRoll").
    std::string Key;
    std::string TR, EN, PT, ES, DE, RU, FR;
};

class LanguageManager : public Component {
public:
    static inline LanguageManager* Instance = nullptr;

    /// The choice every start stores.
    static constexpr const char* StartLanguage = "EN";

    /// Preference key of the chosen language.
    std::string LanguageSettingName = "Language";

    /// Loading screen caption.
    std::string LoadingText;
    std::string PlayText;
    std::string LevelFailedText;
    std::string ClaimRewardsText;
    /// Level-complete screen, decline button.
    std::string NoThanksText;
    /// Level-complete screen title.
    std::string LevelCompletedText;
    std::string MapsText;
    std::string LootRewardsText;
    std::string TermOfUseText;
    std::string PrivacyPolicyText;
    /// The texts that screens ask for by key (TextFor), one row per text.
    std::vector<Phrase> Phrases;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Fills the texts for the stored choice.
    void CheckLanguage();
    /// Fills the texts for `language`, a choice as stored; one without "EN" leaves them as they are.
    void FillTexts(const std::string& language);
    /// The text under `key` in the chosen language (English where it has none); empty, logged once,
    /// for a key without a row.
    std::string PhraseText(std::string_view key) const;
    /// PhraseText of the running manager; empty when there is none.
    static std::string TextFor(std::string_view key);

private:
    /// The choice the texts were filled for, as stored ("EN").
    std::string chosen_ = StartLanguage;
};
