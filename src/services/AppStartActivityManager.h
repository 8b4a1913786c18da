#pragma once
// Starts the app: before the first frame it makes the long-lived managers from their templates in a
// fixed order, sets up the preference store on the first start of the app on a device, loads the
// balances and the recorded screen size, and hands over to the main menu and the loading overlay.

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

private:
    /// Clones the templates in order until one cannot be cloned; true when all were.
    bool CloneManagers();
    void StoreFirstRunValues();
};
