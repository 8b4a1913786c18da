#pragma once
// The local social-network backend: initialisation completes a set number of frames after Init
// (or fails, if told to), activations are counted, and tests can play the service's interface
// covering the game. Notifications run from Tick only, so never inside the call that caused them.

#include <functional>
#include <vector>

#include "platform/sdk/ISocial.h"

struct LocalSocialOptions {
    /// Init completes on this Tick after it (at least the first); default 2, so that with Tick at the
    /// end of every frame it completes on the frame after the one that called Init.
    int initFrames = 2;
    /// Initialisation completes without success.
    bool failInit = false;
};

class LocalSocial : public ISocial {
public:
    explicit LocalSocial(LocalSocialOptions options = {}) : options_(options) {}

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onGameShown) override;
    void ActivateApp() override;
    void Tick() override;

    /// Activations reported since the service was initialised.
    int activations() const { return activations_; }
    /// Plays the service's interface covering (false) or uncovering (true) the game; the game hears
    /// of it on the next Tick.
    void SetGameShown(bool isGameShown);

private:
    LocalSocialOptions options_;
    std::function<void()> onInitComplete_;
    std::function<void(bool)> onGameShown_;
    bool initStarted_ = false;
    bool initialized_ = false;
    bool earlyActivationLogged_ = false;
    int ticksUntilInit_ = 0;
    int activations_ = 0;
    /// Cover changes waiting for the next Tick.
    std::vector<bool> shownChanges_;
};
