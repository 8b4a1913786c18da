#pragma once
// The game's fixed interface texts in the chosen language. Every start stores English as the
// choice, so the English texts are the ones the loading and level-complete screens read.

#include <string>

#include "platform/core/Component.h"

/// The languages, stored by member name ("EN").
enum class LanguageList { TR = 0, EN = 1, PT = 2, ES = 3, DE = 4, RU = 5, FR = 6 };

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

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Fills the texts for the stored choice.
    void CheckLanguage();
    /// Fills the texts for `language`, a choice as stored; one without "EN" leaves them as they are.
    void FillTexts(const std::string& language);
};
