/*
 * Turns each outcome into a closure in raised_, which the end of Tick moves to due_ and the start
 * of the next Tick plays to the listeners. Between those two steps Tick counts towards readiness
 * and advances the overlay. Initialize has to come first, because the count starts only once its
 * flag is set, and Show and ShowBanner refuse until the count is done. An overlay lives from an
 * accepted Show until EndAd drops it.
 */
#include "platform/sdk/AdNetwork.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Application.h"

namespace {

/// A standard 50-point banner on a 640-point-tall phone screen.
constexpr float kBannerShareOfHeight = 50.0f / 640.0f;

}  // namespace

AdNetwork::AdNetwork(AdNetworkOptions options) : options_(std::move(options)) {}

void AdNetwork::Initialize(const std::string& gameId, bool testMode) {
    if (initialized_) {
        spdlog::warn("ads: already initialised; Initialize(\"{}\") ignored", gameId);
        return;
    }
    gameId_ = gameId;
    testMode_ = testMode;
    initialized_ = true;
    ticksSinceInitialize_ = 0;
}

void AdNetwork::AddListener(IAdListener* listener) {
    // A listener added twice would hear each notification twice, so duplicates are dropped along
    // with null.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void AdNetwork::RemoveListener(IAdListener* listener) {
    std::erase(listeners_, listener);
}

// One flag serves all placements, so the name makes no difference here.
bool AdNetwork::IsReady(const std::string&) const {
    return ready_;
}

void AdNetwork::Show(const std::string& placement) {
    if (!IsReady(placement)) {
        // The placement is captured by value because the closure runs in a later Tick, when the
        // caller's string may be gone.
        Queue(
            [placement](IAdListener& l) { l.OnAdsDidError("placement \"" + placement + "\" is not ready"); });
        Queue([placement](IAdListener& l) { l.OnAdsDidFinish(placement, ShowResult::Failed); });
        return;
    }
    if (overlay_) {
        Queue([placement](IAdListener& l) {
            l.OnAdsDidError("an ad is already showing; \"" + placement + "\" not shown");
        });
        Queue([placement](IAdListener& l) { l.OnAdsDidFinish(placement, ShowResult::Failed); });
        return;
    }
    overlay_ = std::make_unique<AdOverlay>(placement, options_.videoSeconds);
    Queue([placement](IAdListener& l) { l.OnAdsDidStart(placement); });
}

void AdNetwork::SetBannerPosition(BannerPosition position) {
    banner_.position = position;
}

void AdNetwork::ShowBanner(const std::string& placement) {
    if (!IsReady(placement)) {
        Queue([placement](IAdListener& l) { l.OnAdsDidError("banner \"" + placement + "\" is not ready"); });
        return;
    }
    banner_.visible = true;
    banner_.placement = placement;
    // Worked out once per call: a 1280-pixel screen gives 100. A later change of screen height
    // shows only after another ShowBanner.
    banner_.heightPixels =
        static_cast<int>(std::lround(static_cast<float>(Screen::height) * kBannerShareOfHeight));
}

void AdNetwork::HideBanner() {
    banner_.visible = false;
    banner_.heightPixels = 0;
}

void AdNetwork::Tick(float realSeconds) {
    // Callbacks that call Show or ShowBanner add to raised_, not to the list being delivered, so a
    // listener that shows an ad from a callback cannot keep this loop going.
    Deliver(std::exchange(due_, {}));
    BecomeReadyWhenDue();
    RunOverlay(realSeconds);
    due_ = std::exchange(raised_, {});
}

void AdNetwork::Queue(Notification notification) {
    raised_.push_back(std::move(notification));
}

void AdNetwork::Deliver(std::vector<Notification> notifications) {
    for (const Notification& notify : notifications) {
        // A listener may add or remove listeners while it is told; tell the ones present throughout.
        const std::vector<IAdListener*> listeners = listeners_;
        for (IAdListener* listener : listeners) {
            // Listeners are not owned, so one removed by an earlier callback may already be
            // destroyed; this second lookup keeps its pointer from being used.
            if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
                notify(*listener);
        }
    }
}

void AdNetwork::BecomeReadyWhenDue() {
    if (!initialized_ || ready_ || options_.script == AdScript::Unready) return;
    // With readyFrames at 3 the third Tick makes ads ready, and listeners hear of it in the
    // fourth.
    if (++ticksSinceInitialize_ < options_.readyFrames) return;
    ready_ = true;
    for (const std::string& placement : options_.placements) {
        Queue([placement](IAdListener& l) { l.OnAdsReady(placement); });
    }
}

void AdNetwork::RunOverlay(float realSeconds) {
    if (!overlay_) return;
    if (options_.script == AdScript::Fail) {
        EndAd(ShowResult::Failed, "the video of \"" + overlay_->placement() + "\" failed to play");
        return;
    }
    overlay_->Advance(realSeconds);
    // The close button is tested first, but a close in the Tick that reaches the end still counts
    // as Finished. The Skip script is tested before the natural end, so one long frame that jumps
    // past both points still gives Skipped.
    if (overlay_->closeRequested()) {
        EndAd(overlay_->watched() ? ShowResult::Finished : ShowResult::Skipped);
    } else if (options_.script == AdScript::Skip && overlay_->progress() >= 0.5f) {
        EndAd(ShowResult::Skipped);
    } else if (overlay_->watched()) {
        EndAd(ShowResult::Finished);
    }
}

void AdNetwork::EndAd(ShowResult result, const std::string& error) {
    // Copied because placement() refers into the overlay, which the next line destroys.
    const std::string placement = overlay_->placement();
    overlay_.reset();
    if (!error.empty()) Queue([error](IAdListener& l) { l.OnAdsDidError(error); });
    Queue([placement, result](IAdListener& l) { l.OnAdsDidFinish(placement, result); });
}
