#include "services/AppStartActivityManager.h"

#include <spdlog/spdlog.h>

#include "platform/core/Application.h"
#include "platform/core/ComponentType.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/Template.h"
#include "platform/render/QualitySettings.h"
#include "platform/sdk/SystemInfo.h"
#include "platform/sequence/SequenceRunner.h"
#include "progress/AppValueController.h"
#include "ui/UILoading.h"
#include "ui/UIManager.h"
#include "ui/UIPrefabNames.h"

REGISTER_COMPONENT(AppStartActivityManager,
                   Field("AppValueControllerPrefab", &AppStartActivityManager::AppValueControllerPrefab),
                   Field("LanguageManagerPrefab", &AppStartActivityManager::LanguageManagerPrefab),
                   Field("UILoadingCanvasPrefab", &AppStartActivityManager::UILoadingCanvasPrefab),
                   Field("SoundManagerPrefab", &AppStartActivityManager::SoundManagerPrefab),
                   Field("AutoQualityManagerPrefab", &AppStartActivityManager::AutoQualityManagerPrefab),
                   Field("AdsManagerPrefab", &AppStartActivityManager::AdsManagerPrefab),
                   Field("UIManagerPrefab", &AppStartActivityManager::UIManagerPrefab),
                   Field("GameAnalyticsManagerPrefab", &AppStartActivityManager::GameAnalyticsManagerPrefab),
                   Field("FacebookManagerPrefab", &AppStartActivityManager::FacebookManagerPrefab));

namespace {

/// Screens narrower than this, or devices with less memory, start on the low quality setting.
constexpr int kHighQualityMinWidth = 1920;
constexpr int kHighQualityMinMemoryMb = 3000;

}  // namespace

std::array<Template * AppStartActivityManager::*, 9> AppStartActivityManager::ChainOrder() const {
    return {&AppStartActivityManager::AppValueControllerPrefab,
            &AppStartActivityManager::LanguageManagerPrefab,
            &AppStartActivityManager::UILoadingCanvasPrefab,
            &AppStartActivityManager::SoundManagerPrefab,
            &AppStartActivityManager::AutoQualityManagerPrefab,
            &AppStartActivityManager::AdsManagerPrefab,
            &AppStartActivityManager::GameAnalyticsManagerPrefab,
            &AppStartActivityManager::FacebookManagerPrefab,
            &AppStartActivityManager::UIManagerPrefab};
}

void AppStartActivityManager::Awake() {
    Instance = this;
}

void AppStartActivityManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AppStartActivityManager::Start() {
    if (CloneManagers()) {
        spdlog::debug("AppStartActivityManager Complete");
    } else {
        spdlog::error("AppStartActivityManager ERROR");
    }
    FirstRunApp();
}

bool AppStartActivityManager::CloneManagers() {
    for (Template* AppStartActivityManager::*field : ChainOrder()) {
        const Template* prefab = this->*field;
        // Each manager claims its Instance inside the clone, before the next one is made.
        if (!prefab || !Instantiate(*prefab)) return false;
    }
    return true;
}

void AppStartActivityManager::FirstRunApp() {
    AppValueController* profile = AppValueController::Instance;
    if (!profile) {
        StartSequence(this, LoadApp());
        return;
    }
    if (PrefsStore::GetString(profile->FirstRunApp).empty()) StoreFirstRunValues();
    profile->LoadBalances();
    profile->ScreenWidth = PrefsStore::GetInt(profile->ScreenWidthText);
    profile->ScreenHeight = PrefsStore::GetInt(profile->ScreenHeightText);
    StartSequence(this, LoadApp());
}

void AppStartActivityManager::StoreFirstRunValues() {
    const AppValueController& profile = *AppValueController::Instance;
    PrefsStore::SetString(profile.FirstRunApp, "active");
    PrefsStore::SetInt(profile.ScreenWidthText, Screen::reportedWidth);
    PrefsStore::SetInt(profile.ScreenHeightText, Screen::reportedHeight);
    PrefsStore::SetInt(profile.MONEYName, profile.MONEY);
    PrefsStore::SetInt(profile.GOLDName, profile.GOLD);
    PrefsStore::SetInt(profile.QualityIndexText, 1);
    QualitySettings::SetQualityLevel(QualitySettings::High);
    // The platform level stays 1 until the adaptive quality applies the stored choice.
    if (Screen::reportedWidth < kHighQualityMinWidth ||
        SystemInfo::systemMemorySize < kHighQualityMinMemoryMb)
        PrefsStore::SetInt(profile.QualityIndexText, 0);
    PrefsStore::SetString(profile.SoundIndexText, "1");
    PrefsStore::SetString(profile.MusicIndexText, "1");
}

Sequence AppStartActivityManager::LoadApp() {
    if (UILoading::Instance) UILoading::Instance->TargetSliderValue = 0.5f;
    UIStart();
    co_await NextFrame();
}

void AppStartActivityManager::UIStart() {
    if (UIManager::Instance) UIManager::Instance->UICreatePrefabs(static_cast<int>(UIPrefabNames::MainMenu));
    if (UILoading::Instance) StartSequence(UILoading::Instance, UILoading::Instance->WaitLoading());
}
