/*
 * Plays a social service in memory, with Tick as the one place where it calls back into the game.
 * Init only stores the callbacks and sets a countdown, and SetGameShown only queues.
 */
#include "platform/sdk/LocalSocial.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

void LocalSocial::Init(std::function<void()> onInitComplete, std::function<void(bool)> onGameShown) {
    if (initStarted_) {
        spdlog::warn("social: Init called again; ignored");
        return;
    }
    initStarted_ = true;
    onInitComplete_ = std::move(onInitComplete);
    onGameShown_ = std::move(onGameShown);
    // At least 1, because Tick takes a count of 0 as nothing left to do and would never complete.
    ticksUntilInit_ = std::max(1, options_.initFrames);
}

void LocalSocial::ActivateApp() {
    if (!initialized_) {
        if (!earlyActivationLogged_)
            spdlog::warn("social: ActivateApp before the service is initialised; ignored");
        earlyActivationLogged_ = true;
        return;
    }
    ++activations_;
    spdlog::debug("social: app activated");
}

void LocalSocial::SetGameShown(bool isGameShown) {
    shownChanges_.push_back(isGameShown);
}

void LocalSocial::Tick() {
    // The queue is emptied first, so a change made by a callback waits for the next Tick.
    for (bool shown : std::exchange(shownChanges_, {})) {
        if (onGameShown_) onGameShown_(shown);
    }
    if (!initStarted_ || ticksUntilInit_ <= 0) return;
    if (--ticksUntilInit_ > 0) return;
    initialized_ = !options_.failInit;
    if (onInitComplete_) std::exchange(onInitComplete_, {})();
}
