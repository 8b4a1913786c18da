#pragma once
// The full-screen "video" of the simulated ad network while it shows: a countdown of the video's
// seconds and a close button. The UI draws it from this state (the whole screen dimmed, the caption
// in the middle, the close button in the top-right corner) and hands it the pointer presses; the
// network reads how it ended on its next Tick.

#include <string>

#include "platform/core/Math.h"

/// A rectangle in drawable pixels, origin bottom-left like the pointer positions of Input.
struct OverlayRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(Vector2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
};

class AdOverlay {
public:
    AdOverlay(std::string placement, float seconds);

    const std::string& placement() const { return placement_; }
    float totalSeconds() const { return total_; }
    float remainingSeconds() const { return remaining_; }
    /// 0 when the video starts, 1 at its end.
    float progress() const;
    /// Whole seconds left, rounded up, as the countdown shows them.
    int countdown() const;
    /// The video has run to its end.
    bool watched() const { return remaining_ <= 0.0f; }

    /// The player pressed the close button: before the end that skips the ad.
    void Close() { closeRequested_ = true; }
    bool closeRequested() const { return closeRequested_; }
    /// The close button, a square in the top-right corner sized from the screen's smaller side.
    static OverlayRect CloseButton(int screenWidth, int screenHeight);
    /// A press while the overlay shows; it covers the whole screen, so every press is its own.
    /// A press on the close button closes it.
    void PointerDown(Vector2 position, int screenWidth, int screenHeight);

    /// Runs the countdown on by `realSeconds`.
    void Advance(float realSeconds);

private:
    std::string placement_;
    float total_;
    float remaining_;
    bool closeRequested_ = false;
};
