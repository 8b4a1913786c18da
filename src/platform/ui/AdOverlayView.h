#pragma once
// Draws the simulated ad network over everything: the full-screen "video" with its
// countdown, progress and close button while a rewarded ad shows, and the banner
// strip while one is visible. It hands the presses on the video to the ad network
// (the video covers the screen, so the game never sees them).

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class AdOverlay;
class Image;
class Text;
class RectTransform;

class AdOverlayView : public Component {
public:
    /// Draws above every screen of the game.
    static constexpr int SortingOrder = 1000;

    /// The caption while the video runs; "{}" stands for the seconds left.
    std::string CountdownCaption = "Reward in {}";
    /// The caption once the video has run to its end.
    std::string EarnedCaption = "Reward earned";
    /// The banner strip's label.
    std::string BannerCaption = "Ad";

    void Awake() override;
    void Update() override;

private:
    GameObject* MakeRect(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax);
    /// The caption of `overlay`'s moment in the language the game set.
    std::string CaptionOf(const AdOverlay& overlay) const;
    void ShowVideo();
    void ShowBanner();

    Ref<GameObject> video_;
    Ref<Text> caption_;
    Ref<Text> bannerLabel_;
    Ref<Image> progress_;
    Ref<RectTransform> closeButton_;
    Ref<GameObject> banner_;
    Ref<RectTransform> bannerRect_;
};
