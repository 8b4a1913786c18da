#pragma once
// Starts the app: before the first frame it makes the long-lived managers from their templates in a
// fixed order, sets up the preference store on the first start of the app on a device, loads the
// balances and the recorded screen size, and hands over to the main menu and the loading overlay.
//
// It also loads a scene again: the shown screens play their outro, the loading overlay comes up and
// its bar follows the load to one half; the new scene's own start-up manager then finds the
// long-lived managers in place and shows the main menu, and the overlay closes as at the first
// start. The load's sequences run on the profile, which outlives the load; this manager does not.

#include <array>

#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

class Template;

class AppStartActivityManager : public Component {
public:
    static inline AppStartActivityManager* Instance = nullptr;

    /// The managers' templates; the start-up clones them in the order of ChainOrder.
    Template* AppValueControllerPrefab = nullptr;
    Template* LanguageManagerPrefab = nullptr;
    Template* UILoadingCanvasPrefab = nullptr;
    Template* SoundManagerPrefab = nullptr;
    Template* AutoQualityManagerPrefab = nullptr;
    Template* AdsManagerPrefab = nullptr;
    Template* UIManagerPrefab = nullptr;
    Template* GameAnalyticsManagerPrefab = nullptr;
    Template* FacebookManagerPrefab = nullptr;

    /// The template fields in cloning order.
    std::array<Template * AppStartActivityManager::*, 9> ChainOrder() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// First-run set-up of the preference store, the balances and the screen size; starts LoadApp.
    void FirstRunApp();
    /// Hands over to the screens.
    Sequence LoadApp();
    /// Asks for the main menu and lets the loading overlay close.
    void UIStart();

    /// Starts LoadPrepare(sceneIndex), run by the profile; `sceneIndex` is the scene's build index.
    static void LoadScene(int sceneIndex);
    /// Plays the shown screens' outro and waits for it, shows the loading overlay and starts
    /// LoadAsynchronously.
    static Sequence LoadPrepare(int sceneIndex);
    /// Loads the scene while the loading bar heads for progress / 0.9 × 0.5. A load that fails
    /// keeps the current scene: the overlay closes and the screens come back.
    static Sequence LoadAsynchronously(int sceneIndex);

private:
    /// Clones the templates in order until one cannot be cloned; true when all were.
    bool CloneManagers();
    void StoreFirstRunValues();
};
