#pragma once
// The rewarded-video and banner ad network as the game uses it. Notifications reach the listeners
// only from Tick, once a frame on the main thread, never inside the call that caused them.

#include <string>

class AdOverlay;
class IAdListener;

enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

/// The banner strip as the UI draws it.
struct BannerState {
    bool visible = false;
    BannerPosition position = BannerPosition::BottomCenter;
    std::string placement;
    /// Height of the strip in drawable pixels while visible.
    int heightPixels = 0;
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    /// Listeners are not owned; remove one before it is destroyed.
    virtual void AddListener(IAdListener* listener) = 0;
    virtual void RemoveListener(IAdListener* listener) = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    /// Shows the placement's ad full screen; the outcome arrives through OnAdsDidFinish.
    virtual void Show(const std::string& placement) = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& placement) = 0;
    virtual void HideBanner() = 0;
    virtual const BannerState& banner() const = 0;
    /// The full-screen ad while one shows (to draw it and route the pointer to it), else null.
    virtual AdOverlay* overlay() = 0;
    /// Once a frame, on the main thread: advances the network and delivers its notifications.
    virtual void Tick(float realSeconds) = 0;
};
