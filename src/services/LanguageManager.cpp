/*
 * Stores the starting language in the preferences on each start, then fills the interface texts
 * from the value it reads back. Instance is claimed in Awake and released in OnDestroy.
 */
#include "services/LanguageManager.h"

#include "platform/core/FieldTraits.h"
#include "platform/data/PrefsStore.h"
#include "services/LongLivedInstance.h"

REGISTER_COMPONENT(LanguageManager, Field("LanguageSettingName", &LanguageManager::LanguageSettingName));

void LanguageManager::Awake() {
    ClaimInstance(this);
}

void LanguageManager::OnDestroy() {
    ReleaseInstance(this);
}

void LanguageManager::Start() {
    PrefsStore::SetString(LanguageSettingName, StartLanguage);
    CheckLanguage();
}

void LanguageManager::CheckLanguage() {
    FillTexts(PrefsStore::GetString(LanguageSettingName));
}

void LanguageManager::FillTexts(const std::string& language) {
    // A substring test, so a stored value that merely contains "EN" also fills the texts; an empty
    // value returns here.
    if (language.find("EN") == std::string::npos) return;
    LoadingText = "LOADING";
    PlayText = "PLAY";
    LevelFailedText = "LEVEL FAILED!";
    ClaimRewardsText = "CLAIM REWARDS";
    NoThanksText = "NO THANKS!";
    LevelCompletedText = "LEVEL COMPLETED";
    MapsText = "MAPS";
    LootRewardsText = "LOOT REWARDS";
    TermOfUseText = "Terms Of Use";
    PrivacyPolicyText = "Privacy Policy";
}
