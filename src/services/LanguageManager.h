#pragma once
// The game's fixed interface texts in the language in use: the one asked for on the command line,
// else the one the player chose in the settings, else the device's first of the game's seven, else
// English. Every start stores the language in use under "Language".

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

/// The languages, stored by member name ("EN").
enum class LanguageList { TR = 0, EN = 1, PT = 2, ES = 3, DE = 4, RU = 5, FR = 6 };

/// The languages' stored names in LanguageList order.
inline constexpr std::array<const char*, 7> LanguageNames = {"TR", "EN", "PT", "ES", "DE", "RU", "FR"};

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

    /// The language when nothing else picks one.
    static constexpr const char* StartLanguage = "EN";

    /// Preference key of the language in use.
    std::string LanguageSettingName = "Language";
    /// Preference key of the language the player chose in the settings; absent to follow the device.
    std::string LanguageChoiceName = "LanguageChoice";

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

    /// Fills the texts for the stored choice and rewrites every localized text shown.
    void CheckLanguage();
    /// Fills the texts for `language`, a choice as stored; an unknown one gets the English.
    void FillTexts(const std::string& language);
    /// The player's choice in the settings: stored as the choice and as the language in use, then
    /// CheckLanguage.
    void Choose(const std::string& language);
    /// The language the texts are filled for ("DE").
    const std::string& InUse() const { return chosen_; }
    /// The game's name of `code`, a language name or a locale ("de", "pt_BR", "RU"), when it is one
    /// of the seven; else empty.
    static std::string LanguageOf(std::string_view code);
    /// The language a start uses: the run's, the player's choice, the device's, else English.
    std::string StartChoice() const;
    /// The text under `key` in the chosen language (English where it has none); empty, logged once,
    /// for a key without a row.
    std::string PhraseText(std::string_view key) const;
    /// PhraseText of the running manager; empty when there is none.
    static std::string TextFor(std::string_view key);

private:
    /// The choice the texts were filled for, as stored ("EN").
    std::string chosen_ = StartLanguage;
};
