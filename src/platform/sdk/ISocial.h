#pragma once
// The social-network service as the game starts it: initialisation that completes later, a
// notification when its own interface covers or uncovers the game, and the app-activation report.

#include <functional>

class ISocial {
public:
    virtual ~ISocial() = default;

    virtual bool IsInitialized() const = 0;
    /// Starts the service. `onInitComplete` runs once it is done (on a later frame, whether or not it
    /// succeeded: test IsInitialized there); `onGameShown(isGameShown)` runs whenever the service's
    /// interface hides the game (false) or gives it back (true).
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onGameShown) = 0;
    /// Reports that the app was started or brought back.
    virtual void ActivateApp() = 0;
    /// Once a frame, on the main thread: advances the service and runs its notifications.
    virtual void Tick() = 0;
};
