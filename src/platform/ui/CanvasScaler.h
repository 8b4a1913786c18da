#pragma once
// Scales a canvas with the screen: the UI is laid out for a reference resolution and
// stretched by a factor that blends, in log space, between fitting the screen's width
// (match 0) and its height (match 1), as classic engines do. Portrait phones fit the
// width; tablets, relatively wider, fit the height so nothing runs off the bottom.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class CanvasScaler : public Component {
public:
    static constexpr float DefaultReferenceWidth = 1080.0f;
    static constexpr float DefaultReferenceHeight = 1920.0f;

    /// The resolution the UI is designed for, pixels; default 1080 x 1920 (portrait phone).
    Vector2 referenceResolution{DefaultReferenceWidth, DefaultReferenceHeight};
    /// 0 fits the width, 1 the height, in between blends the two; default 0.
    float matchWidthOrHeight = 0.0f;

    /// Pixels per canvas unit on a screen of `screenSize` pixels.
    float ScaleFactor(Vector2 screenSize) const;
    /// Reference pixels per screen pixel across the width, on a screen `screenWidth` pixels wide: a
    /// motion over the same share of the width measures the same on every screen and pixel density
    /// (unlike the layout's factor, which also weighs the height).
    float WidthUnitsPerPixel(float screenWidth) const;
};
