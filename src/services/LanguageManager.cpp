#include "services/LanguageManager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/core/EngineContext.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/data/PrefsStore.h"
#include "platform/sdk/SystemInfo.h"
#include "platform/ui/AdOverlayView.h"
#include "services/LocalizedText.h"
#include "services/LongLivedInstance.h"

DESIGNER_STRUCT(Phrase, Field("Key", &Phrase::Key), Field("TR", &Phrase::TR), Field("EN", &Phrase::EN),
                Field("PT", &Phrase::PT), Field("ES", &Phrase::ES), Field("DE", &Phrase::DE),
                Field("RU", &Phrase::RU), Field("FR", &Phrase::FR));

REGISTER_COMPONENT(LanguageManager, Field("LanguageSettingName", &LanguageManager::LanguageSettingName),
                   Field("LanguageChoiceName", &LanguageManager::LanguageChoiceName),
                   Field("Phrases", &LanguageManager::Phrases));

namespace {

/// The column of `phrase` for a stored choice ("DE"); English for an unknown choice.
const std::string& Column(const Phrase& phrase, const std::string& language) {
    const std::pair<const char*, const std::string Phrase::*> columns[] = {
        {"TR", &Phrase::TR}, {"PT", &Phrase::PT}, {"ES", &Phrase::ES},
        {"DE", &Phrase::DE}, {"RU", &Phrase::RU}, {"FR", &Phrase::FR}};
    for (const auto& [name, member] : columns) {
        if (language == name) return phrase.*member;
    }
    return phrase.EN;
}

/// The ten text fields with the keys of their rows.
constexpr std::pair<const char*, std::string LanguageManager::*> TextFields[] = {
    {"LoadingText", &LanguageManager::LoadingText},
    {"PlayText", &LanguageManager::PlayText},
    {"LevelFailedText", &LanguageManager::LevelFailedText},
    {"ClaimRewardsText", &LanguageManager::ClaimRewardsText},
    {"NoThanksText", &LanguageManager::NoThanksText},
    {"LevelCompletedText", &LanguageManager::LevelCompletedText},
    {"MapsText", &LanguageManager::MapsText},
    {"LootRewardsText", &LanguageManager::LootRewardsText},
    {"TermOfUseText", &LanguageManager::TermOfUseText},
    {"PrivacyPolicyText", &LanguageManager::PrivacyPolicyText}};

}  // namespace

void LanguageManager::Awake() {
    ClaimInstance(this);
}

void LanguageManager::OnDestroy() {
    ReleaseInstance(this);
}

void LanguageManager::Start() {
    PrefsStore::SetString(LanguageSettingName, StartChoice());
    CheckLanguage();
}

std::string LanguageManager::LanguageOf(std::string_view code) {
    std::string name(code.substr(0, 2));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const bool delimited = code.size() == 2 || (code.size() > 2 && (code[2] == '-' || code[2] == '_'));
    const bool known = std::find(LanguageNames.begin(), LanguageNames.end(), name) != LanguageNames.end();
    return delimited && known ? name : std::string();
}

std::string LanguageManager::StartChoice() const {
    if (std::string run = LanguageOf(SystemInfo::runLanguage); !run.empty()) return run;
    if (std::string chosen = LanguageOf(PrefsStore::GetString(LanguageChoiceName)); !chosen.empty())
        return chosen;
    for (const std::string& device : SystemInfo::preferredLanguages) {
        if (std::string language = LanguageOf(device); !language.empty()) return language;
    }
    return StartLanguage;
}

void LanguageManager::Choose(const std::string& language) {
    const std::string name = LanguageOf(language);
    if (name.empty()) return;
    PrefsStore::SetString(LanguageChoiceName, name);
    PrefsStore::SetString(LanguageSettingName, name);
    CheckLanguage();
}

void LanguageManager::CheckLanguage() {
    FillTexts(PrefsStore::GetString(LanguageSettingName));
    for (LocalizedText* text : Scene::Current()->FindObjectsOfType<LocalizedText>())
        text->Refresh();
    // The ad network's overlay is the engine's own and is told its captions.
    for (AdOverlayView* overlay : Scene::Current()->FindObjectsOfType<AdOverlayView>()) {
        overlay->CountdownCaption = PhraseText("AdRewardIn");
        overlay->EarnedCaption = PhraseText("AdRewardEarned");
        overlay->BannerCaption = PhraseText("AdBanner");
    }
}

void LanguageManager::FillTexts(const std::string& language) {
    const std::string name = LanguageOf(language);
    chosen_ = name.empty() ? StartLanguage : name;
    for (const auto& [key, field] : TextFields)
        this->*field = PhraseText(key);
}

std::string LanguageManager::PhraseText(std::string_view key) const {
    for (const Phrase& phrase : Phrases) {
        if (phrase.Key != key) continue;
        const std::string& text = Column(phrase, chosen_);
        return text.empty() ? phrase.EN : text;
    }
    LogOnce("language: " + std::string(key), "language: no text under \"{}\"", key);
    return "";
}

std::string LanguageManager::TextFor(std::string_view key) {
    return Instance ? Instance->PhraseText(key) : std::string();
}
