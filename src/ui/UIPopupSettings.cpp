#include "ui/UIPopupSettings.h"

#include <algorithm>
#include <string>

#include "gameplay/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/GameFolders.h"
#include "platform/data/PrefsStore.h"
#include "platform/sdk/Browser.h"
#include "platform/ui/Image.h"
#include "progress/AppValueController.h"
#include "services/LanguageManager.h"
#include "services/SoundManager.h"
#include "ui/SwitchLook.h"
#include "ui/UIMainMenu.h"
#include "ui/UIManager.h"

REGISTER_COMPONENT(UIPopupSettings, Field("VibrateIcon", &UIPopupSettings::VibrateIcon),
                   Field("SoundIcon", &UIPopupSettings::SoundIcon),
                   Field("VibrateLook", &UIPopupSettings::VibrateLook),
                   Field("SoundLook", &UIPopupSettings::SoundLook),
                   Method("SetSoundButton", &UIPopupSettings::SetSoundButton),
                   Method("SetVibrateButton", &UIPopupSettings::SetVibrateButton),
                   Method("PrivacyButton", &UIPopupSettings::PrivacyButton),
                   Method("SetLanguageButton", &UIPopupSettings::SetLanguageButton),
                   Method("SetOkayButton", &UIPopupSettings::SetOkayButton));

namespace {

void ShowSetting(const Ref<Image>& icon, const Ref<SwitchLook>& look, bool on) {
    if (Image* image = icon.Get()) image->SetAlpha(on ? UIPopupSettings::OnAlpha : UIPopupSettings::OffAlpha);
    if (SwitchLook* shown = look.Get()) shown->Show(on);
}

/// Sound effects are on while their stored switch contains "1"; a missing or empty one is off.
bool SoundOn() {
    const AppValueController* profile = AppValueController::Instance;
    return profile && PrefsStore::GetString(profile->SoundIndexText).find('1') != std::string::npos;
}

}  // namespace

void UIPopupSettings::OnEnable() {
    Pause(true);
}

void UIPopupSettings::Start() {
    CheckSprites();
}

void UIPopupSettings::OnDisable() {
    Pause(false);
}

// Destruction lifts the pause as well as disabling does. Running both is harmless, because
// Pause(false) sets fixed values and does not count calls.
void UIPopupSettings::OnDestroy() {
    Pause(false);
}

void UIPopupSettings::Pause(bool paused) {
    // The time scale is set even when there is no GameManager to mark as paused.
    if (GameManager::Instance) GameManager::Instance->IsGamePaused = paused;
    // Closing resumes at normal speed, whatever the speed was before the popup opened.
    Time::timeScale = paused ? 0.0f : 1.0f;
}

void UIPopupSettings::CheckSprites() {
    ShowSetting(VibrateIcon, VibrateLook, GameManager::Instance && GameManager::Instance->IsVibrateActive);
    ShowSetting(SoundIcon, SoundLook, SoundOn());
}

void UIPopupSettings::SetSoundButton() {
    const AppValueController* profile = AppValueController::Instance;
    if (!profile) return;
    // One switch for effects and music. The effects read it before each sound; the music reads its
    // own key at start, so it is written with the switch and the music player told at once.
    const bool on = !SoundOn();
    PrefsStore::SetString(profile->SoundIndexText, on ? "1" : "0");
    PrefsStore::SetString(profile->MusicIndexText, on ? "1" : "0");
    if (SoundManager::Instance) SoundManager::Instance->CheckSoundSystem();
    ShowSetting(SoundIcon, SoundLook, on);
}

void UIPopupSettings::SetVibrateButton() {
    GameManager* game = GameManager::Instance;
    if (!game) return;
    game->IsVibrateActive = !game->IsVibrateActive;
    PrefsStore::SetInt(game->VibratePlayerPrefString, game->IsVibrateActive ? 1 : 0);
    game->CheckVibrate();
    ShowSetting(VibrateIcon, VibrateLook, game->IsVibrateActive);
}

// The policy ships with the game as a page in its data; a web address configured instead is opened too.
void UIPopupSettings::PrivacyButton() {
    if (!AppValueController::Instance) return;
    const std::string& link = AppValueController::Instance->PrivacyLink;
    if (Browser::IsWebLink(link)) {
        Browser::OpenURL(link);
    } else {
        Browser::OpenShippedPage(link, GameFolders::Assets());
    }
}

void UIPopupSettings::SetLanguageButton() {
    LanguageManager* language = LanguageManager::Instance;
    if (!language) return;
    const auto shown = std::find(LanguageNames.begin(), LanguageNames.end(), language->InUse());
    const auto next =
        shown == LanguageNames.end() || shown + 1 == LanguageNames.end() ? LanguageNames.begin() : shown + 1;
    language->Choose(*next);
    // The switches' words and the menu's level line below are written by code, not by their templates.
    CheckSprites();
    if (auto* menu = Scene::Current()->FindObjectOfType<UIMainMenu>()) menu->UIUpdate();
}

// Uses the immediate removal, without an outro; the pause ends through this component's own
// OnDisable and OnDestroy.
void UIPopupSettings::SetOkayButton() {
    if (UIManager::Instance) UIManager::Instance->UIPopupDestroyPrefabTransform();
}
