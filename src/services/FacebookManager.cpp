/*
 * Brings up the social service from the one instance that claims the slot in Awake. A service that
 * is not yet initialized receives two callbacks: OnInitComplete finishes the activation, and
 * OnGameShown turns the game's visibility into the time scale.
 */
#include "services/FacebookManager.h"

#include <spdlog/spdlog.h>

#include "platform/core/FieldTraits.h"
#include "platform/core/Time.h"
#include "platform/sdk/ISocial.h"
#include "platform/sdk/PlatformServices.h"
#include "services/LongLivedInstance.h"

REGISTER_COMPONENT(FacebookManager);

namespace {

void OnInitComplete() {
    ISocial& social = PlatformServices::Social();
    // Completion does not by itself mean success, so the state is asked again before activating.
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        spdlog::error("FACEBOOK DOES'T FacebookActiveted");
    }
}

// While the service's interface covers the game, the run, its sequences and the screens hold still.
void OnGameShown(bool isGameShown) {
    Time::timeScale = isGameShown ? 1.0f : 0.0f;
}

}  // namespace

void FacebookManager::Awake() {
    if (ClaimInstance(this)) FacebookActiveted();
}

void FacebookManager::OnDestroy() {
    ReleaseInstance(this);
}

void FacebookManager::FacebookActiveted() {
    ISocial& social = PlatformServices::Social();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    social.Init(OnInitComplete, OnGameShown);
}
