#pragma once
// The local, simulated ad network. Ads become ready a few frames after Initialize; a shown ad is a
// full-screen overlay with a countdown that ends as the script says (AdScript) or as the player
// closes it. Every Show ends in exactly one OnAdsDidFinish. Notifications raised during a frame,
// inside its Tick or before it, are delivered by the next frame's Tick: a listener never hears of an
// ad inside the call that asked for it nor in the same frame, and always on the main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/AdScript.h"
#include "platform/sdk/IAdListener.h"
#include "platform/sdk/IAdNetwork.h"

struct AdNetworkOptions {
    AdScript script = AdScript::Finish;
    /// Ticks after Initialize until ads are ready; default 3.
    int readyFrames = 3;
    /// Seconds (real time) a simulated video runs; default 5.
    float videoSeconds = 5.0f;
    /// Placements announced through OnAdsReady once ready; any placement can be shown.
    std::vector<std::string> placements;
};

class AdNetwork : public IAdNetwork {
public:
    explicit AdNetwork(AdNetworkOptions options = {});

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized_; }
    void AddListener(IAdListener* listener) override;
    void RemoveListener(IAdListener* listener) override;
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement) override;
    void SetBannerPosition(BannerPosition position) override;
    void ShowBanner(const std::string& placement) override;
    void HideBanner() override;
    const BannerState& banner() const override { return banner_; }
    AdOverlay* overlay() override { return overlay_.get(); }
    void Tick(float realSeconds) override;

    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

private:
    using Notification = std::function<void(IAdListener&)>;

    void Queue(Notification notification);
    void Deliver(std::vector<Notification> notifications);
    void BecomeReadyWhenDue();
    void RunOverlay(float realSeconds);
    void EndAd(ShowResult result, const std::string& error = {});

    AdNetworkOptions options_;
    std::vector<IAdListener*> listeners_;
    /// Raised during this frame (before or inside its Tick): handed to `due_` at the end of the Tick.
    std::vector<Notification> raised_;
    /// Raised during the previous frame: delivered at the start of this frame's Tick.
    std::vector<Notification> due_;
    std::string gameId_;
    bool testMode_ = false;
    bool initialized_ = false;
    bool ready_ = false;
    int ticksSinceInitialize_ = 0;
    std::unique_ptr<AdOverlay> overlay_;
    BannerState banner_;
};
