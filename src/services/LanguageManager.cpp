/*
 * Keeps the interface texts in two forms: fixed members written here, and rows of Phrases looked
 * up by key. Start stores the start language and reads it back through CheckLanguage into
 * FillTexts, which records it in chosen_; PhraseText then picks a row's column by that choice.
 * TextFor goes through the Instance claimed in Awake, so callers need no reference to the manager.
 */
#include "services/LanguageManager.h"

#include <set>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/core/FieldTraits.h"
#include "platform/data/PrefsStore.h"
#include "services/LongLivedInstance.h"

DESIGNER_STRUCT(Phrase, Field("Key", &Phrase::Key), Field("TR", &Phrase::TR), Field("EN", &Phrase::EN),
                Field("PT", &Phrase::PT), Field("ES", &Phrase::ES), Field("DE", &Phrase::DE),
                Field("RU", &Phrase::RU), Field("FR", &Phrase::FR));

REGISTER_COMPONENT(LanguageManager, Field("LanguageSettingName", &LanguageManager::LanguageSettingName),
                   Field("Phrases", &LanguageManager::Phrases));

namespace {

/// The column of `phrase` for a stored choice ("DE"); English for an unknown choice.
const std::string& Column(const Phrase& phrase, const std::string& language) {
    const std::pair<const char*, const std::string Phrase::*> columns[] = {
        {"TR", &Phrase::TR}, {"PT", &Phrase::PT}, {"ES", &Phrase::ES},
        {"DE", &Phrase::DE}, {"RU", &Phrase::RU}, {"FR", &Phrase::FR}};
    // English has no entry here, so "EN" matches nothing and falls through to the return below.
    for (const auto& [name, member] : columns) {
        if (language.find(name) != std::string::npos) return phrase.*member;
    }
    return phrase.EN;
}

}  // namespace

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
    // Recorded before the early return: with "DE" the fixed texts stay as they are, yet PhraseText
    // already reads the DE column.
    chosen_ = language;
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

std::string LanguageManager::PhraseText(std::string_view key) const {
    for (const Phrase& phrase : Phrases) {
        if (phrase.Key != key) continue;
        const std::string& text = Column(phrase, chosen_);
        // An empty translation counts as missing. When EN is empty too, the result is empty
        // without a warning, because the row exists.
        return text.empty() ? phrase.EN : text;
    }
    static std::set<std::string, std::less<>> reported;
    if (reported.emplace(key).second) spdlog::warn("language: no text under \"{}\"", key);
    return "";
}

std::string LanguageManager::TextFor(std::string_view key) {
    return Instance ? Instance->PhraseText(key) : std::string();
}
