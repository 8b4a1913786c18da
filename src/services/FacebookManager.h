#pragma once
// Starts the social-network service while it is being created, reports the app's activation to it,
// and freezes the game while the service's own interface covers it.

#include "platform/core/Component.h"

class FacebookManager : public Component {
public:
    static inline FacebookManager* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// Reports the activation at once when the service is up, else starts it and reports on completion.
    void FacebookActiveted();
};
