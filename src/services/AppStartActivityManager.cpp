/*
 * Builds the long-lived managers, seeds and reads the stored profile values, and reloads scenes
 * behind the loading overlay. Start runs CloneManagers and then FirstRunApp, which ends in LoadApp
 * and UIStart even when a clone failed. These later steps reach the managers through their static
 * Instance pointers, so cloning has to come first. LoadScene takes a separate path: LoadPrepare
 * and LoadAsynchronously are static and use no member of this component, so they can go on while
 * the scene that held it is replaced.
 */
#include "services/AppStartActivityManager.h"

#include <spdlog/spdlog.h>

#include "platform/core/Application.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/data/PrefsStore.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/Template.h"
#include "platform/sdk/SystemInfo.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/UIAnimation.h"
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
/// A scene load stands at this progress once it is ready to replace the scene.
constexpr float kSceneReadyProgress = 0.9f;
/// The loading bar covers its first half while the scene loads; the start-up does the rest.
constexpr float kSceneLoadBarShare = 0.5f;

/// A load that failed leaves the scene as it was: the overlay goes and the screens play their
/// intro again.
void ShowCurrentSceneAgain() {
    // The overlay is reset before the checks below can return, so it goes even when there are no
    // screens to replay.
    if (UILoading* loading = UILoading::Instance) loading->ResetLoading();
    const UIManager* ui = UIManager::Instance;
    Transform* screens = ui ? ui->UIPrefabCreateTransform.Get() : nullptr;
    if (!screens) return;
    for (Transform* screen : screens->children()) {
        if (auto* animation = screen->gameObject()->GetComponent<UIAnimation>()) animation->PlayIntro();
    }
}

}  // namespace

// Pointers to members let CloneManagers read each field from the instance at hand. The UI manager
// comes last here, unlike in the declaration order, so the analytics and social managers exist
// before it. A new entry needs the array size raised in both files; a size larger than the list
// would leave null member pointers for the loop to follow.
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
    // A newer manager may already have taken Instance in its Awake, which overwrites the pointer
    // unconditionally; the old one must then leave it alone.
    if (Instance == this) Instance = nullptr;
}

void AppStartActivityManager::Start() {
    // A failed clone is logged but does not stop the start-up; the later steps test each Instance
    // before using it.
    if (CloneManagers()) {
        spdlog::debug("AppStartActivityManager Complete");
    } else {
        spdlog::error("AppStartActivityManager ERROR");
    }
    FirstRunApp();
}

bool AppStartActivityManager::CloneManagers() {
    for (Template* AppStartActivityManager::*field : ChainOrder()) {
        // The first missing or failed template ends the chain. If the sound manager's fails, for
        // example, the three before it stay and none after it is made, the UI manager included.
        const Template* prefab = this->*field;
        // Each manager claims its Instance inside the clone, before the next one is made.
        if (!prefab || !Instantiate(*prefab)) return false;
    }
    return true;
}

void AppStartActivityManager::FirstRunApp() {
    AppValueController* profile = AppValueController::Instance;
    // The profile supplies the names of the preference keys, so without it nothing is stored or
    // read and only the screens are started.
    if (!profile) {
        StartSequence(this, LoadApp());
        return;
    }
    // The marker is written by StoreFirstRunValues, so later starts keep what the player has
    // stored. Seeding comes before the reads below, which on a first start pick up the values just
    // written.
    if (PrefsStore::GetString(profile->FirstRunApp).empty()) StoreFirstRunValues();
    profile->LoadBalances();
    profile->ScreenWidth = PrefsStore::GetInt(profile->ScreenWidthText);
    profile->ScreenHeight = PrefsStore::GetInt(profile->ScreenHeightText);
    StartSequence(this, LoadApp());
}

void AppStartActivityManager::StoreFirstRunValues() {
    // Dereferenced without a check: the caller, FirstRunApp, has already returned if there is no
    // profile.
    const AppValueController& profile = *AppValueController::Instance;
    PrefsStore::SetString(profile.FirstRunApp, "active");
    PrefsStore::SetInt(profile.ScreenWidthText, Screen::reportedWidth);
    PrefsStore::SetInt(profile.ScreenHeightText, Screen::reportedHeight);
    PrefsStore::SetInt(profile.MONEYName, profile.MONEY);
    PrefsStore::SetInt(profile.GOLDName, profile.GOLD);
    // The device's choice; the quality service applies it when it starts.
    PrefsStore::SetInt(profile.QualityIndexText, 1);
    // Either shortfall is enough for level 0: a 1080-pixel screen with 8000 MB gets 0, while 1920
    // pixels with exactly 3000 MB keeps 1.
    if (Screen::reportedWidth < kHighQualityMinWidth ||
        SystemInfo::systemMemorySize < kHighQualityMinMemoryMb)
        PrefsStore::SetInt(profile.QualityIndexText, 0);
    // Both switches are stored as text, unlike the integer quality index above.
    PrefsStore::SetString(profile.SoundIndexText, "1");
    PrefsStore::SetString(profile.MusicIndexText, "1");
}

Sequence AppStartActivityManager::LoadApp() {
    // One half is also where LoadAsynchronously leaves the bar, so after a scene load the target
    // does not jump back.
    if (UILoading::Instance) UILoading::Instance->TargetSliderValue = 0.5f;
    UIStart();
    co_await NextFrame();
}

void AppStartActivityManager::UIStart() {
    if (UIManager::Instance) UIManager::Instance->UICreatePrefabs(static_cast<int>(UIPrefabNames::MainMenu));
    // The wait runs on the overlay itself and starts after the main menu has been asked for.
    if (UILoading::Instance) StartSequence(UILoading::Instance, UILoading::Instance->WaitLoading());
}

void AppStartActivityManager::LoadScene(int sceneIndex) {
    AppValueController* profile = AppValueController::Instance;
    if (!profile) {
        spdlog::error("scene {}: not loaded, there is no profile to run the load", sceneIndex);
        return;
    }
    StartSequence(profile, LoadPrepare(sceneIndex));
}

Sequence AppStartActivityManager::LoadPrepare(int sceneIndex) {
    // The outro is awaited before the overlay is raised; the other order would cover the screens
    // while they are still leaving.
    if (UIManager* ui = UIManager::Instance) co_await ui->UIDestroyPrefabTransformAnimation();
    if (UILoading* loading = UILoading::Instance) loading->LoadingActive();
    if (AppValueController* profile = AppValueController::Instance)
        StartSequence(profile, LoadAsynchronously(sceneIndex));
    co_await NextFrame();
}

Sequence AppStartActivityManager::LoadAsynchronously(int sceneIndex) {
    const SceneLoadOperation operation = LoadSceneAsync(sceneIndex);
    while (!operation.isDone()) {
        // Instance is looked up again on every frame because the overlay may come or go while the
        // load runs.
        if (UILoading* loading = UILoading::Instance)
            loading->TargetSliderValue =
                Mathf::Clamp01(operation.progress() / kSceneReadyProgress) * kSceneLoadBarShare;
        // Progress 0.45 gives 0.45 / 0.9 × 0.5 = 0.25, and 0.9 gives 0.5; the clamp holds anything
        // beyond at 0.5. Yielding here lets the game draw between two looks at the progress.
        co_await NextFrame();
    }
    // A failed load also ends the loop, so the error text tells the outcomes apart. After a
    // success nothing is left to do here: the new scene's manager carries on from its own Start.
    if (!operation.error().empty()) ShowCurrentSceneAgain();
}
