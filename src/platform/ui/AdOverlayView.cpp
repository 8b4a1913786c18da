/*
 * Builds a tree of images and texts once in Awake, then polls the ad network every frame and
 * copies its state onto that tree. ShowVideo and ShowBanner are independent: each first switches
 * its own subtree on or off, and returns early when there is nothing to draw. The ad's progress is
 * not stored here; the members keep the elements Awake made for Update to rewrite, so Awake has to
 * run first. Pixel sizes are divided by the canvas's scale factor before they go into a
 * RectTransform.
 */
#include "platform/ui/AdOverlayView.h"

#include "platform/core/Application.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/IAdNetwork.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

REGISTER_COMPONENT(AdOverlayView);

namespace {

const Color kBackdrop{0.06f, 0.05f, 0.12f, 0.92f};
const Color kAccent{1.0f, 0.78f, 0.24f, 1.0f};
const Color kTrack{1.0f, 1.0f, 1.0f, 0.18f};

}  // namespace

GameObject* AdOverlayView::MakeRect(const char* name, Transform* parent, Vector2 anchorMin,
                                    Vector2 anchorMax) {
    GameObject* object = gameObject()->CreateChild(name);
    object->transform()->SetParent(parent, false);
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    // sizeDelta defaults to 100 units, which would make each rect larger than its anchors ask for.
    // At zero the rect is exactly the anchor span: anchors 0.1 to 0.9 give 80% of the parent's
    // width.
    rect->sizeDelta = Vector2(0.0f);
    return object;
}

void AdOverlayView::Awake() {
    gameObject()->AddComponent<Canvas>()->sortingOrder = SortingOrder;
    // Laid out in the game's canvas units, so the caption reads at the size of the screens' texts.
    auto* scaler = gameObject()->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080.0f, 1920.0f};
    scaler->matchWidthOrHeight = 0.5f;
    scaler->keepsReferenceHeight = true;

    video_ = MakeRect("Video", transform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    // The backdrop keeps raycastTarget at its default of true and so catches presses across the
    // whole screen; the graphics placed on top of it switch theirs off.
    auto* backdrop = video_->AddComponent<Image>();
    backdrop->color = kBackdrop;

    GameObject* captionObject = MakeRect("Caption", video_->transform(), {0.1f, 0.5f}, {0.9f, 0.6f});
    caption_ = captionObject->AddComponent<Text>();
    caption_->fontSize = 64.0f;
    caption_->bestFit = true;
    caption_->minFontSize = 40.0f;
    caption_->color = Color(1.0f);
    caption_->raycastTarget = false;

    GameObject* track = MakeRect("Track", video_->transform(), {0.15f, 0.44f}, {0.85f, 0.455f});
    auto* trackImage = track->AddComponent<Image>();
    trackImage->shape = ImageShape::RoundedRectangle;
    trackImage->cornerRadius = 10.0f;
    trackImage->color = kTrack;
    trackImage->raycastTarget = false;
    GameObject* fill = MakeRect("Progress", track->transform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    progress_ = fill->AddComponent<Image>();
    progress_->shape = ImageShape::RoundedRectangle;
    progress_->cornerRadius = 10.0f;
    progress_->color = kAccent;
    // The default method, None, always draws the whole image, so the amount ShowVideo sets would
    // have no visible effect without this.
    progress_->fillMethod = FillMethod::Horizontal;
    progress_->raycastTarget = false;

    GameObject* close = MakeRect("Close", video_->transform(), {0.0f, 0.0f}, {0.0f, 0.0f});
    closeButton_ = close->GetComponent<RectTransform>();
    // With both anchors and the pivot at the lower-left corner, anchoredPosition is the button's
    // own lower-left corner measured from the screen's. ShowVideo relies on this when it copies
    // the button's rectangle.
    closeButton_->pivot = {0.0f, 0.0f};
    auto* closeImage = close->AddComponent<Image>();
    closeImage->shape = ImageShape::Circle;
    closeImage->color = {1.0f, 1.0f, 1.0f, 0.9f};
    closeImage->raycastTarget = false;
    GameObject* cross = MakeRect("Cross", close->transform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    auto* crossText = cross->AddComponent<Text>();
    crossText->text = "\xC3\x97";
    crossText->fontSize = 56.0f;
    crossText->color = kBackdrop;
    crossText->raycastTarget = false;

    banner_ = MakeRect("Banner", transform(), {0.0f, 0.0f}, {1.0f, 0.0f});
    bannerRect_ = banner_->GetComponent<RectTransform>();
    bannerRect_->pivot = {0.5f, 0.0f};
    auto* strip = banner_->AddComponent<Image>();
    strip->color = {0.12f, 0.11f, 0.2f, 0.95f};
    GameObject* bannerLabel = MakeRect("Label", banner_->transform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    auto* label = bannerLabel->AddComponent<Text>();
    bannerLabel_ = label;
    label->fontSize = 36.0f;
    label->color = {1.0f, 1.0f, 1.0f, 0.8f};
    label->raycastTarget = false;

    // Hidden only after the children are built; Update switches each part on once the network
    // reports something to show.
    video_->SetActive(false);
    banner_->SetActive(false);
}

void AdOverlayView::Update() {
    ShowVideo();
    ShowBanner();
}

std::string AdOverlayView::CaptionOf(const AdOverlay& overlay) const {
    if (overlay.watched()) return EarnedCaption;
    std::string caption = CountdownCaption;
    // With "Reward in {}" and 5 seconds left, the marker is found at index 10 and its two
    // characters give way to "5". A caption without the marker gets the number appended after a
    // space, and only the first marker is replaced.
    const size_t seconds = caption.find("{}");
    const std::string count = std::to_string(overlay.countdown());
    return seconds == std::string::npos ? caption + " " + count : caption.replace(seconds, 2, count);
}

void AdOverlayView::ShowVideo() {
    AdOverlay* overlay = PlatformServices::Ads().overlay();
    video_->SetActive(overlay != nullptr);
    if (!overlay) return;
    // The press is read straight from Input, in screen pixels, and handed over before the caption
    // and progress are read, so both show the overlay's state after the press.
    if (Input::GetMouseButtonDown(0))
        overlay->PointerDown(Input::mousePosition(), Screen::width, Screen::height);
    caption_->text = CaptionOf(*overlay);
    progress_->SetFillAmount(overlay->progress());
    const Canvas* canvas = gameObject()->GetComponent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const OverlayRect button = AdOverlay::CloseButton(Screen::width, Screen::height);
    // The button's rectangle is in pixels while the layout works in canvas units. At a scale of
    // 0.5, a button 60 pixels wide needs a sizeDelta of 120.
    closeButton_->anchoredPosition = Vector2(button.x, button.y) / scale;
    closeButton_->sizeDelta = Vector2(button.width, button.height) / scale;
}

void AdOverlayView::ShowBanner() {
    const BannerState& banner = PlatformServices::Ads().banner();
    banner_->SetActive(banner.visible);
    if (!banner.visible) return;
    bannerLabel_->text = BannerCaption;
    const Canvas* canvas = gameObject()->GetComponent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Only top or bottom matters, because the strip spans the full width: left, centre and right
    // look the same, and any position not listed here goes to the bottom.
    const bool top = banner.position == BannerPosition::TopLeft ||
                     banner.position == BannerPosition::TopCenter ||
                     banner.position == BannerPosition::TopRight;
    bannerRect_->anchorMin = {0.0f, top ? 1.0f : 0.0f};
    bannerRect_->anchorMax = {1.0f, top ? 1.0f : 0.0f};
    // The pivot sits on the same edge as the anchors, so the strip grows inwards from that edge
    // and stays on screen whatever its height.
    bannerRect_->pivot = {0.5f, top ? 1.0f : 0.0f};
    bannerRect_->sizeDelta = {0.0f, static_cast<float>(banner.heightPixels) / scale};
}
