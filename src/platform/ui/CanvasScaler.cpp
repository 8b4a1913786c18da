/*
 * Turns a screen size into the canvas's scale factor, and a screen width into a
 * density-independent measure for pointer motion.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"

REGISTER_COMPONENT(CanvasScaler, Field("referenceResolution", &CanvasScaler::referenceResolution),
                   Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight));

float CanvasScaler::ScaleFactor(Vector2 screenSize) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    // Averaging logarithms makes opposite ratios cancel: at match 0.5, a screen twice as wide and
    // half as high as the reference gives 1, where a plain average would give 1.25.
    const float logWidth = std::log(screenSize.x / referenceResolution.x);
    const float logHeight = std::log(screenSize.y / referenceResolution.y);
    return std::exp(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

float CanvasScaler::WidthUnitsPerPixel(float screenWidth) const {
    const float reference = referenceResolution.x > 0.0f ? referenceResolution.x : DefaultReferenceWidth;
    return screenWidth > 0.0f ? reference / screenWidth : 1.0f;
}
